forward
global type w_customers from w_sheet
end type
type gf_list from gridform within w_customers
end type
end forward

global type w_customers from w_sheet
string Title="Customers"
string Tag="retrieve save new remove query sort filter export print"
gf_list gf_list
end type
global w_customers w_customers

type variables
boolean querying
long newest_id
end variables

private subroutine set_querying (boolean on_now);
querying = on_now
if querying then
    gf_list.gfModify("gridform.querymode=yes")
    Title = "Customers: query mode"
else
    gf_list.gfModify("gridform.querymode=no")
    Title = "Customers"
end if
end subroutine

private function long changed_rows ();
return gf_list.ModifiedCount() + gf_list.DeletedCount()
end function

// What is being typed is checked only when no row has changed yet; saving checks it in any case.
public function boolean has_changes ();
if querying then return false
if changed_rows() > 0 then return true
if gf_list.AcceptText() < 0 then return true
return changed_rows() > 0
end function

public function boolean save ();
if not is_complete(gf_list) then return false
if not commit_if(gf_list.Update(true, false) = 1) then return false
gf_list.gfResetUpdate()
w_frame.SetMicroHelp("The customers are saved")
return true
end function

public subroutine lay_out ();
stretch(gf_list, 32, 32)
end subroutine

on open
gf_list.SetTransObject(sqlca)
gf_list.Retrieve()
end on

// Criteria typed in query mode narrow every later retrieve, until a query without any; the sheet says so
// while they leave out any customer. A filter only hides rows that were retrieved, which are counted too.
on ue_retrieve
long found, matched, every
if querying then
    if gf_list.AcceptText() < 0 then return
    set_querying(false)
elseif not may_leave_changes() then
    return
end if
found = gf_list.Retrieve()
matched = found + gf_list.FilteredCount()
select count(*) into :every from customers;
if found >= 0 and matched < every then
    Title = "Customers: queried"
    w_frame.SetMicroHelp(String(matched) + " customers match the query; clear its criteria to see them all")
else
    Title = "Customers"
    w_frame.SetMicroHelp(String(found) + " customers")
end if
end on

on ue_query
if querying then
    TriggerEvent("ue_retrieve")
elseif may_leave_changes() then
    gf_list.Reset()
    set_querying(true)
    w_frame.SetMicroHelp("Type criteria, such as North or >= 5000, and press F5")
end if
end on

on ue_save
if not querying then save()
end on

on ue_new
long row, last_id
if querying or gf_list.AcceptText() < 0 then return
select coalesce(max(id), 0) into :last_id from customers;
newest_id = Max(newest_id, last_id) + 1
row = gf_list.InsertRow(0)
gf_list.SetItem(row, "id", newest_id)
gf_list.ScrollToRow(row)
gf_list.SetRow(row)
gf_list.SetColumn("name")
gf_list.SetFocus()
end on

on ue_remove
long row, customer, orders
string name
row = gf_list.GetRow()
if querying or row < 1 then return
customer = gf_list.GetItemNumber(row, "id")
name = gf_list.GetItemString(row, "name")
if IsNull(name) or name = "" then name = "this customer"
select count(*) into :orders from orders where customer_id = :customer;
if orders > 0 then
    MessageBox(Title, name + " has orders, and a customer with orders cannot be deleted. Delete the orders first.", IconExclamation!)
    return
end if
if MessageBox(Title, "Delete customer " + name + "?", IconQuestion!, YesNo!, 2) = 2 then return
gf_list.DeleteRow(0)
w_frame.SetMicroHelp("Customer " + String(customer) + " will be deleted when you save")
end on

on ue_sort
// Without criteria the Gridform asks for them.
string none
SetNull(none)
if gf_list.SetSort(none) = 1 then gf_list.Sort()
end on

on ue_filter
string none
SetNull(none)
if gf_list.SetFilter(none) = 1 then gf_list.Filter()
end on

on ue_export
gf_list.SaveAs()
end on

on ue_print
gf_list.Print()
end on

on w_customers.create
this.gf_list=create gf_list
this.Control[]={gf_list}
end on

on w_customers.destroy
destroy(this.gf_list)
end on

type gf_list from gridform within w_customers
int X=32
int Y=32
int Width=3480
int Height=1880
int TabOrder=10
string DataObject="d_customers"
BorderStyle BorderStyle=StyleLowered!
boolean VScrollBar=true
boolean LiveScroll=true
boolean HScrollBar=true
end type
