forward
global type w_child from w_host
end type
type sle_name from singlelineedit within w_child
end type
end forward

global type w_child from w_host
int X=301
string Title="Child"
sle_name sle_name
end type
global w_child w_child

on w_child.create
int iCurrent
call w_host::create
this.sle_name=create sle_name
iCurrent=UpperBound(this.Control)
this.Control[iCurrent+1]=sle_name
end on

on w_child.destroy
call w_host::destroy
destroy(this.sle_name)
end on

type uo_1 from w_host`uo_1 within w_child
int Y=305
end type

type cb_go from w_host`cb_go within w_child
string Text="Begin"
end type

type sle_name from singlelineedit within w_child
int X=102
int Y=705
int Width=803
int Height=93
int TabOrder=30
end type
