global type u_button from commandbutton
int Width=247
int Height=109
string Text="&Go"
string Tag="go"
end type
global u_button u_button
