forward
global type w_about from window
end type
type st_name from statictext within w_about
end type
type st_what from statictext within w_about
end type
type cb_ok from commandbutton within w_about
end type
end forward

global type w_about from window
int X=1320
int Y=960
int Width=1360
int Height=720
boolean TitleBar=true
boolean ControlMenu=true
string Title="About Orders"
WindowType WindowType=Response!
long BackColor=12632256
st_name st_name
st_what st_what
cb_ok cb_ok
end type
global w_about w_about

on w_about.create
this.st_name=create st_name
this.st_what=create st_what
this.cb_ok=create cb_ok
this.Control[]={st_name, st_what, cb_ok}
end on

on w_about.destroy
destroy(this.st_name)
destroy(this.st_what)
destroy(this.cb_ok)
end on

type st_name from statictext within w_about
int X=64
int Y=64
int Width=1200
int Height=112
string Text="Orders"
Alignment Alignment=Center!
boolean FocusRectangle=false
long BackColor=12632256
int TextSize=-14
int Weight=700
string FaceName="Arial"
end type

type st_what from statictext within w_about
int X=64
int Y=208
int Width=1200
int Height=160
string Text="A sample application for Korvane.~r~nIts customers and orders are made up."
Alignment Alignment=Center!
boolean FocusRectangle=false
long BackColor=12632256
int TextSize=-9
int Weight=400
string FaceName="Arial"
end type

type cb_ok from commandbutton within w_about
int X=488
int Y=424
int Width=352
int Height=100
int TabOrder=10
string Text="OK"
boolean Default=true
boolean Cancel=true
int TextSize=-9
int Weight=400
string FaceName="Arial"
end type

on clicked
Close(parent)
end on
