forward
global type u_panel from userobject
end type
type st_caption from statictext within u_panel
end type
type ln_rule from line within u_panel
end type
end forward

global type u_panel from userobject
int Width=1203
int Height=402
boolean Border=true
long BackColor=12632256
string Tag="panel tag"
st_caption st_caption
ln_rule ln_rule
end type
global u_panel u_panel

type variables
int ii_count = 3
end variables

on u_panel.create
this.st_caption=create st_caption
this.ln_rule=create ln_rule
this.Control[]={this.st_caption,&
this.ln_rule}
end on

on u_panel.destroy
destroy(this.st_caption)
destroy(this.ln_rule)
end on

type st_caption from statictext within u_panel
int X=33
int Y=18
int Width=601
int Height=74
string Text="Caption"
string Tag="caption tag"
end type

type ln_rule from line within u_panel
int BeginX=33
int BeginY=110
int EndX=1102
int EndY=110
int LineThickness=6
end type
