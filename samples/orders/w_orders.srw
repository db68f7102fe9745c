forward
global type w_orders from w_sheet
end type
type gf_list from gridform within w_orders
end type
type gf_order from gridform within w_orders
end type
type gf_lines from gridform within w_orders
end type
type cb_add_line from commandbutton within w_orders
end type
type cb_drop_line from commandbutton within w_orders
end type
type gf_invoice from gridform within w_orders
end type
end forward

global type w_orders from w_sheet
string Title="Order Entry"
string Tag="retrieve save new remove print"
event ue_follow_list kvm_custom20
gf_list gf_list
gf_order gf_order
gf_lines gf_lines
cb_add_line cb_add_line
cb_drop_line cb_drop_line
gf_invoice gf_invoice
end type
global w_orders w_orders

type variables
long order_id // of the order that the form shows
long list_row // the list's current row at the time

// In units: the room around and between the controls, and the widths at which the list and the
// order show all their columns.
int margin = 32
int gap = 32
int list_width = 1120
int order_width = 1808
int order_height = 552
// The least that the list and the order's lines are given before each scrolls what it cannot show.
int least_list_width = 800
int least_order_width = 1280
int least_list_height = 280
int least_lines_height = 424
end variables

private subroutine mark_in_list ();
long row
row = gf_list.gfFind("id = " + String(order_id), 1, gf_list.RowCount())
gf_list.SelectRow(0, false)
if row > 0 then
    gf_list.ScrollToRow(row)
    gf_list.SetRow(row)
    gf_list.SelectRow(row, true)
end if
list_row = gf_list.GetRow()
end subroutine

// Once the order changes, what the MicroHelp said of it being saved, printed or deleted is no longer true.
public subroutine forget_news ();
w_frame.SetMicroHelp("Ready")
end subroutine

// What the MicroHelp said about the order shown before is no longer news.
private subroutine show_order (long id);
order_id = id
gf_order.Retrieve(id)
gf_lines.Retrieve(id)
mark_in_list()
w_frame.SetMicroHelp("Ready")
end subroutine

// Shows the order with that id, or else the newest.
private subroutine list_orders (long id);
if gf_list.Retrieve() > 0 then
    if gf_list.gfFind("id = " + String(id), 1, gf_list.RowCount()) < 1 then id = gf_list.GetItemNumber(1, "id")
end if
show_order(id)
end subroutine

private subroutine add_line ();
long row
if gf_order.RowCount() = 0 or gf_lines.AcceptText() < 0 then return
row = gf_lines.InsertRow(0)
gf_lines.SetItem(row, "order_id", order_id)
if row = 1 then
    gf_lines.SetItem(row, "line_no", 1)
else
    gf_lines.SetItem(row, "line_no", gf_lines.GetItemNumber(row - 1, "line_no") + 1)
end if
gf_lines.ScrollToRow(row)
gf_lines.SetRow(row)
gf_lines.SetColumn("product_id")
gf_lines.SetFocus()
end subroutine

// The order's header, its buttons and its lines, from the top of that room down. The lines keep their
// least height while the header can give way; in less room than that the two share it.
private subroutine place_order (int x, int y, int width, int height);
int lines_y, spare
spare = Max(height - 2 * gap - cb_add_line.Height, 0)
gf_order.Move(x, y)
gf_order.Resize(width, Min(order_height, Max(spare - least_lines_height, Min(200, spare / 2))))
cb_add_line.Move(x, gf_order.Y + gf_order.Height + gap)
cb_drop_line.Move(x + cb_add_line.Width + 24, cb_add_line.Y)
lines_y = cb_add_line.Y + cb_add_line.Height + gap
gf_lines.Move(x, lines_y)
gf_lines.Resize(width, Max(y + height - lines_y, 0))
end subroutine

// The list beside the order while both have room, else above it. A sheet too short for that, as a
// tile among four, keeps the list beside the order and gives it a third of the width.
public subroutine lay_out ();
int width, height, list_width_now, list_height
width = WorkSpaceWidth() - 2 * margin
height = WorkSpaceHeight() - 2 * margin
gf_list.Move(margin, margin)
if width >= least_list_width + gap + least_order_width then
    list_width_now = Max(Min(list_width, width - gap - order_width), least_list_width)
elseif height >= least_list_height + 3 * gap + cb_add_line.Height + 200 + least_lines_height then
    list_height = Max(least_list_height, height * 3 / 10)
    gf_list.Resize(width, list_height)
    place_order(margin, margin + list_height + gap, width, height - list_height - gap)
    return
else
    list_width_now = (width - gap) / 3
end if
gf_list.Resize(list_width_now, height)
place_order(margin + list_width_now + gap, margin, width - list_width_now - gap, height)
end subroutine

private function long changed_rows ();
return gf_order.ModifiedCount() + gf_lines.ModifiedCount() + gf_lines.DeletedCount()
end function

// Only what is being typed is taken, and only when nothing else has changed, so that a new order
// not yet filled in is offered for saving without first being checked.
public function boolean has_changes ();
if changed_rows() > 0 then return true
if gf_order.AcceptText() < 0 then return true
if gf_lines.AcceptText() < 0 then return true
return changed_rows() > 0
end function

// The order and its lines are one transaction. The rows count as changed until it is committed, so
// nothing typed is lost when either fails.
public function boolean save ();
boolean written
if not is_complete(gf_order) then return false
if not is_complete(gf_lines) then return false
written = gf_order.Update(true, false) = 1
if written then written = gf_lines.Update(true, false) = 1
if not commit_if(written) then return false
gf_order.gfResetUpdate()
gf_lines.gfResetUpdate()
gf_list.Retrieve()
mark_in_list()
w_frame.SetMicroHelp("Order " + String(order_id) + " is saved")
return true
end function

on open
least_width = 920
least_height = 1320
gf_list.SetTransObject(sqlca)
gf_order.SetTransObject(sqlca)
gf_lines.SetTransObject(sqlca)
gf_invoice.SetTransObject(sqlca)
list_orders(0)
end on

on ue_follow_list
long wanted
if gf_list.GetRow() = 0 then return
wanted = gf_list.GetItemNumber(gf_list.GetRow(), "id")
if wanted = order_id or gf_list.GetRow() = list_row then return
if may_leave_changes() then
    show_order(wanted)
else
    mark_in_list()
end if
end on

on ue_retrieve
if may_leave_changes() then list_orders(order_id)
end on

on ue_save
save()
end on

on ue_new
if not may_leave_changes() then return
select coalesce(max(id), 1000) + 1 into :order_id from orders;
gf_order.Reset()
gf_lines.Reset()
w_frame.SetMicroHelp("Ready")
gf_order.InsertRow(0)
gf_order.SetItem(1, "id", order_id)
gf_order.SetItem(1, "order_date", Today())
mark_in_list()
add_line()
gf_order.SetFocus()
gf_order.SetColumn("customer_id")
end on

on ue_remove
long deleted
if gf_order.RowCount() = 0 then return
if MessageBox(Title, "Delete order " + String(order_id) + "?", IconQuestion!, YesNo!, 2) = 2 then return
deleted = order_id
delete from orders where id = :order_id;
if sqlca.SqlCode < 0 then MessageBox(Title, sqlca.ErrorText, IconStop!)
if not commit_if(sqlca.SqlCode >= 0) then return
list_orders(0)
w_frame.SetMicroHelp("Order " + String(deleted) + " is deleted")
end on

on ue_print
if not may_leave_changes() then return
if gf_invoice.Retrieve(order_id) < 1 then return
if gf_invoice.Print() = 1 then w_frame.SetMicroHelp("Order " + String(order_id) + " is printed")
end on

on w_orders.create
this.gf_list=create gf_list
this.gf_order=create gf_order
this.gf_lines=create gf_lines
this.cb_add_line=create cb_add_line
this.cb_drop_line=create cb_drop_line
this.gf_invoice=create gf_invoice
this.Control[]={gf_list, gf_order, gf_lines, cb_add_line, cb_drop_line, gf_invoice}
end on

on w_orders.destroy
destroy(this.gf_list)
destroy(this.gf_order)
destroy(this.gf_lines)
destroy(this.cb_add_line)
destroy(this.cb_drop_line)
destroy(this.gf_invoice)
end on

type gf_list from gridform within w_orders
int X=32
int Y=32
int Width=1120
int Height=1880
int TabOrder=10
string DataObject="d_order_list"
BorderStyle BorderStyle=StyleLowered!
boolean HScrollBar=true
boolean VScrollBar=true
boolean LiveScroll=true
end type

on rowchanged
// Later, because asking about changes must not happen in the middle of a click.
parent.PostEvent("ue_follow_list")
end on

type gf_order from gridform within w_orders
int X=1216
int Y=32
int Width=1808
int Height=552
int TabOrder=20
string DataObject="d_order"
BorderStyle BorderStyle=StyleLowered!
boolean HScrollBar=true
boolean VScrollBar=true
end type

on itemchanged
parent.forget_news()
end on

on editchanged
parent.forget_news()
end on

type gf_lines from gridform within w_orders
int X=1216
int Y=748
int Width=1808
int Height=1164
int TabOrder=50
string DataObject="d_order_lines"
BorderStyle BorderStyle=StyleLowered!
boolean HScrollBar=true
boolean VScrollBar=true
boolean LiveScroll=true
end type

on itemchanged
decimal list_price
long product
parent.forget_news()
if GetColumnName() <> "product_id" then return
product = Long(GetText())
select price into :list_price from products where id = :product;
if sqlca.SqlCode = 0 then SetItem(GetRow(), "price", list_price)
end on

on editchanged
parent.forget_news()
end on

type cb_add_line from commandbutton within w_orders
int X=1216
int Y=616
int Width=384
int Height=100
int TabOrder=30
string Text="Add &Line"
int TextSize=-9
int Weight=400
string FaceName="Arial"
end type

on clicked
add_line()
end on

type cb_drop_line from commandbutton within w_orders
int X=1624
int Y=616
int Width=384
int Height=100
int TabOrder=40
string Text="Re&move Line"
int TextSize=-9
int Weight=400
string FaceName="Arial"
end type

on clicked
if gf_lines.GetRow() > 0 then gf_lines.DeleteRow(0)
end on

type gf_invoice from gridform within w_orders
int X=0
int Y=0
int Width=160
int Height=160
boolean Visible=false
string DataObject="d_invoice"
end type
