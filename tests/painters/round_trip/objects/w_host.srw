forward
global type w_host from window
end type
type uo_1 from u_panel within w_host
end type
type cb_go from u_button within w_host
end type
end forward

global type w_host from window
int X=201
int Y=102
int Width=2001
int Height=1203
boolean TitleBar=true
string Title="Host"
string Tag="host tag"
uo_1 uo_1
cb_go cb_go
end type
global w_host w_host

on w_host.create
this.uo_1=create uo_1
this.cb_go=create cb_go
this.Control[]={this.uo_1,&
this.cb_go}
end on

on w_host.destroy
destroy(this.uo_1)
destroy(this.cb_go)
end on

type uo_1 from u_panel within w_host
int X=102
int Y=203
int Width=1203
int Height=402
end type

on uo_1.destroy
call u_panel::destroy
end on

type cb_go from u_button within w_host
int X=1402
int Y=203
string Text="Start"
end type
