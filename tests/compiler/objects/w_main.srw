forward
global type w_main from Window
end type
type cb_ok from commandbutton within w_main
end type
type sle_name from singlelineedit within w_main
end type
end forward

global type w_main from Window
int X=108
int Y=47
int Width=1253
int Height=604
boolean TitleBar=true
string Title="Customer"
boolean ControlMenu=true
boolean MinBox=true
boolean MaxBox=true
boolean Resizable=true
cb_ok cb_ok
sle_name sle_name
end type
global w_main w_main

on w_main.create
this.cb_ok=create cb_ok
this.sle_name=create sle_name
this.Control[]={ this.cb_ok,&
this.sle_name}
end on

on w_main.destroy
destroy(this.cb_ok)
destroy(this.sle_name)
end on

type cb_ok from commandbutton within w_main
int X=841
int Y=425
int Width=247
int Height=109
int TabOrder=10
string Text="OK"
boolean Default=true
int TextSize=-10
int Weight=400
string FaceName="Arial"
FontFamily FontFamily=Swiss!
FontPitch FontPitch=Variable!
end type

type sle_name from singlelineedit within w_main
int X=74
int Y=57
int Width=650
int Height=93
int TabOrder=20
BorderStyle BorderStyle=StyleLowered!
long BackColor=16777215
int TextSize=-10
int Weight=400
string FaceName="Arial"
FontFamily FontFamily=Swiss!
FontPitch FontPitch=Variable!
end type
