forward
global type w_report from w_sheet
end type
type gf_report from gridform within w_report
end type
end forward

global type w_report from w_sheet
string Title="Sales Report"
string Tag="retrieve export preview print"
gf_report gf_report
end type
global w_report w_report

public subroutine lay_out ();
stretch(gf_report, 32, 32)
end subroutine

on open
gf_report.SetTransObject(sqlca)
gf_report.Retrieve()
end on

on ue_retrieve
gf_report.Retrieve()
end on

on ue_export
gf_report.SaveAs()
end on

on ue_preview
if gf_report.gfDescribe("gridform.print.preview") = "yes" then
    gf_report.gfModify("gridform.print.preview=no")
else
    gf_report.gfModify("gridform.print.preview=yes")
end if
w_frame.check_command("preview", gf_report.gfDescribe("gridform.print.preview") = "yes")
end on

on activate
call super::activate
w_frame.check_command("preview", gf_report.gfDescribe("gridform.print.preview") = "yes")
end on

on ue_print
if gf_report.Print() = 1 then w_frame.SetMicroHelp("The report is printed")
end on

on w_report.create
this.gf_report=create gf_report
this.Control[]={gf_report}
end on

on w_report.destroy
destroy(this.gf_report)
end on

type gf_report from gridform within w_report
int X=32
int Y=32
int Width=3480
int Height=1880
int TabOrder=10
string DataObject="d_sales"
BorderStyle BorderStyle=StyleLowered!
boolean VScrollBar=true
boolean LiveScroll=true
boolean HScrollBar=true
end type
