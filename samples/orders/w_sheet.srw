forward
global type w_sheet from window
end type
end forward

global type w_sheet from window
int X=0
int Y=0
int Width=3600
int Height=2080
boolean TitleBar=true
boolean ControlMenu=true
boolean MinBox=true
boolean MaxBox=true
boolean Resizable=true
long BackColor=12632256
event ue_retrieve kvm_custom01
event ue_save kvm_custom02
event ue_new kvm_custom03
event ue_remove kvm_custom04
event ue_query kvm_custom05
event ue_sort kvm_custom06
event ue_filter kvm_custom07
event ue_export kvm_custom08
event ue_preview kvm_custom09
event ue_print kvm_custom10
end type
global w_sheet w_sheet

type variables
// The least outer size, in units, at which the sheet's controls still do their work. A descendant
// with more to show asks for more in its constructor or declarations.
int least_width = 800
int least_height = 640
boolean was_maximized
end variables

// The ancestor of all sheets. A descendant lists its commands in its Tag, and one that can be
// edited overrides the first two functions.

public function boolean has_changes ();
return false
end function

public function boolean save ();
return true
end function

// Offers to save. False when the user wants to stay, or saving fails.
public function boolean may_leave_changes ();
if not this.has_changes() then return true
choose case MessageBox(Title, "Save the changes?", IconQuestion!, YesNoCancel!)
case 1
    return this.save()
case 2
    return true
end choose
return false
end function

// Ends the transaction. True when it was committed.
public function boolean commit_if (boolean succeeded);
if succeeded then
    commit;
    if sqlca.SqlCode = 0 then return true
    MessageBox(Title, sqlca.ErrorText, IconStop!)
end if
rollback;
return false
end function

// Takes the text being typed. False, with the focus on it, when an item is wrong or missing.
public function boolean is_complete (gridform form);
long row = 1
int column = 1
string name
if form.AcceptText() < 0 then
    // The box has been shown; the user goes on in the item that it was about.
    form.SetFocus()
    return false
end if
form.gfFindRequired(PrimaryBuffer!, row, column, name, true)
if row = 0 then return true
MessageBox(Title, form.gfDescribe(name + ".tag") + " is needed.", IconExclamation!)
form.SetFocus()
form.ScrollToRow(row)
form.SetRow(row)
form.SetColumn(column)
return false
end function

// Places the controls in the workspace. A descendant with controls overrides it.
public subroutine lay_out ();
end subroutine

// Stretches a control to the sheet's right and bottom edges, less the margins.
public subroutine stretch (draggablecontrol target, int right_margin, int bottom_margin);
target.Resize(Max(WorkSpaceWidth() - target.X - right_margin, 200), &
    Max(WorkSpaceHeight() - target.Y - bottom_margin, 200))
end subroutine

// A sheet made smaller than its least size grows back to it, and the frame scrolls to what no longer
// fits. A tile is the exception: the sheet lays itself out in it, so that tiles stay apart. A minimized
// sheet has no workspace to lay out. A sheet restored from maximized gets the size that it had before,
// which the frame may since have outgrown, so it takes its place among the others.
on resize
if WindowState = Normal! and w_frame.arrangement <> ArrangeTile! and &
        (Width < least_width or Height < least_height) then
    Resize(Max(Width, least_width), Max(Height, least_height))
elseif WindowState <> Minimized! then
    lay_out()
end if
if WindowState = Normal! and was_maximized then w_frame.PostEvent("ue_keep_arrangement")
was_maximized = WindowState = Maximized!
end on

on activate
w_frame.offer_commands(Tag + " close arrange")
w_frame.SetMicroHelp("Ready")
end on

on deactivate
w_frame.offer_commands("")
end on

on closequery
if not may_leave_changes() then Message.ReturnValue = 1
end on
