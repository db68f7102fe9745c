forward
global type w_analysis from w_sheet
end type
type gf_crosstab from gridform within w_analysis
end type
type gr_sales from graph within w_analysis
end type
type gf_sales_graph from gridform within w_analysis
end type
end forward

global type w_analysis from w_sheet
string Title="Analysis"
string Tag="retrieve export print"
gf_crosstab gf_crosstab
gr_sales gr_sales
gf_sales_graph gf_sales_graph
end type
global w_analysis w_analysis

// The crosstab keeps its height while the graph has as much room; below that they share the sheet. In
// a graph that is narrow, and tall enough, the category names stand upright so that each has room.
public subroutine lay_out ();
gf_crosstab.Resize(gf_crosstab.Width, Max(Min(600, (WorkSpaceHeight() - 104) / 2), 200))
gr_sales.Move(gr_sales.X, gf_crosstab.Y + gf_crosstab.Height + 40)
stretch(gr_sales, 32, 32)
gf_crosstab.Resize(gr_sales.Width, gf_crosstab.Height)
if gr_sales.Width < 1800 and gr_sales.Height >= 600 then
    gr_sales.Category.DispAttr.Escapement = 900
else
    gr_sales.Category.DispAttr.Escapement = 0
end if
end subroutine

on open
// Room for a row of the crosstab and a graph whose axis labels stay apart.
least_height = 960
gf_crosstab.SetTransObject(sqlca)
gf_sales_graph.SetTransObject(sqlca)
TriggerEvent("ue_retrieve")
end on

on ue_retrieve
string region, category
double amount
declare totals cursor for
    select c.region, p.category, sum(l.quantity * l.price)
    from customers c, orders o, order_lines l, products p
    where o.customer_id = c.id and l.order_id = o.id and p.id = l.product_id
    group by c.region, p.category
    order by c.region, p.category;

gf_crosstab.Retrieve()
gf_sales_graph.Retrieve()
gr_sales.SetRedraw(false)
gr_sales.grReset(ResetAll!)
open totals;
fetch totals into :region, :category, :amount;
do while sqlca.SqlCode = 0
    gr_sales.grAddData(gr_sales.grAddSeries(region), amount, category)
    fetch totals into :region, :category, :amount;
loop
close totals;
gr_sales.SetRedraw(true)
end on

on ue_export
gf_crosstab.SaveAs()
end on

// One document: the crosstab, then the same sales as a graph on a page of its own. The graph on the
// sheet is drawn from the cursor, so a hidden Gridform of the graph style stands in for it on paper.
on ue_print
int job
job = PrintOpen("Analysis")
if job < 1 then return
if PrintGridform(job, gf_crosstab) < 0 then
    PrintCancel(job)
    return
end if
if PrintGridform(job, gf_sales_graph) < 0 then
    PrintCancel(job)
    return
end if
PrintClose(job)
end on

on w_analysis.create
this.gf_crosstab=create gf_crosstab
this.gr_sales=create gr_sales
this.gf_sales_graph=create gf_sales_graph
this.Control[]={gf_crosstab, gr_sales, gf_sales_graph}
end on

on w_analysis.destroy
destroy(this.gf_crosstab)
destroy(this.gr_sales)
destroy(this.gf_sales_graph)
end on

type gf_crosstab from gridform within w_analysis
int X=32
int Y=32
int Width=3480
int Height=600
int TabOrder=10
string DataObject="d_crosstab"
BorderStyle BorderStyle=StyleLowered!
boolean VScrollBar=true
boolean LiveScroll=true
boolean HScrollBar=true
end type

type gf_sales_graph from gridform within w_analysis
int X=32
int Y=32
int Width=800
int Height=600
boolean Visible=false
string DataObject="d_sales_graph"
end type

type gr_sales from graph within w_analysis
int X=32
int Y=672
int Width=3480
int Height=1240
grGraphType GraphType=ColGraph!
grLegendType Legend=AtRight!
string Title="Sales by category and region"
boolean Border=true
BorderStyle BorderStyle=StyleLowered!
int Spacing=100
long BackColor=16777215
end type

on gr_sales.create
TitleDispAttr=create grDispAttr
LegendDispAttr=create grDispAttr
Series=create grAxis
Series.DispAttr=create grDispAttr
Series.LabelDispAttr=create grDispAttr
Series.AutoScale=true
Category=create grAxis
Category.DispAttr=create grDispAttr
Category.LabelDispAttr=create grDispAttr
Category.AutoScale=true
Values=create grAxis
Values.DispAttr=create grDispAttr
Values.LabelDispAttr=create grDispAttr
Values.AutoScale=true
TitleDispAttr.FaceName="Arial"
TitleDispAttr.TextSize=-11
TitleDispAttr.Weight=700
TitleDispAttr.Alignment=Center!
LegendDispAttr.FaceName="Arial"
LegendDispAttr.TextSize=-9
LegendDispAttr.Weight=400
LegendDispAttr.Alignment=Center!
Category.DispAttr.FaceName="Arial"
Category.DispAttr.TextSize=-9
Category.DispAttr.Weight=400
Category.DispAttr.Alignment=Center!
Values.DispAttr.FaceName="Arial"
Values.DispAttr.TextSize=-9
Values.DispAttr.Weight=400
Values.DispAttr.Alignment=Right!
Values.DispAttr.Format="#,##0"
Values.MajorGridLine=Dot!
Category.MajorGridLine=Transparent!
Category.MinorGridLine=Transparent!
Category.DropLines=Transparent!
Values.MinorGridLine=Transparent!
Values.DropLines=Transparent!
end on

on gr_sales.destroy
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
