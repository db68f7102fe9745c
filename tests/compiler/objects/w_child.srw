forward
global type w_child from w_main
end type
type sle_x from singlelineedit within w_child
end type
end forward

global type w_child from w_main
boolean TitleBar=true
string Title="Child"
sle_x sle_x
end type
global w_child w_child

on w_child.create
int iCurrent
call w_main::create
this.sle_x=create sle_x
iCurrent=UpperBound(this.Control)
this.Control[iCurrent+1]=sle_x
end on

on w_child.destroy
call w_main::destroy
destroy(this.sle_x)
end on

type cb_ok from w_main`cb_ok within w_child
string Text="Close"
end type

type sle_x from singlelineedit within w_child
int X=74
int Y=200
int Width=650
int Height=93
int TabOrder=30
end type
