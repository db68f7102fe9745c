forward
global type w_graph from Window
end type
type gr_1 from graph within w_graph
end type
end forward

global type w_graph from Window
string MenuName="m_main"
gr_1 gr_1
end type
global w_graph w_graph

on w_graph.create
if this.MenuName = "m_main" then this.MenuID = create m_main
this.gr_1=create gr_1
this.Control[]={ this.gr_1}
end on

on w_graph.destroy
if IsValid(MenuID) then destroy(MenuID)
destroy(this.gr_1)
end on

type gr_1 from graph within w_graph
end type

on gr_1.create
TitleDispAttr = create grDispAttr
LegendDispAttr = create grDispAttr
Series = create grAxis
Series.DispAttr = create grDispAttr
Series.LabelDispAttr = create grDispAttr
Category = create grAxis
Category.DispAttr = create grDispAttr
Category.LabelDispAttr = create grDispAttr
Values = create grAxis
Values.DispAttr = create grDispAttr
Values.LabelDispAttr = create grDispAttr
Series.DispAttr.Weight=400
end on

on gr_1.destroy
destroy TitleDispAttr
destroy LegendDispAttr
destroy Series.DispAttr
destroy Series.LabelDispAttr
destroy Series
destroy Category.DispAttr
destroy Category.LabelDispAttr
destroy Category
destroy Values.DispAttr
destroy Values.LabelDispAttr
destroy Values
end on
