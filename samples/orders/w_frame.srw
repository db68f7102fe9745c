forward
global type w_frame from window
end type
type mdi_1 from mdiclient within w_frame
end type
end forward

global type w_frame from window
int X=40
int Y=40
int Width=3120
int Height=2200
boolean TitleBar=true
boolean ControlMenu=true
boolean MinBox=true
boolean MaxBox=true
boolean Resizable=true
boolean HScrollBar=true
boolean VScrollBar=true
string Title="Orders"
string MenuName="m_main"
WindowType WindowType=MDIHelp!
event ue_keep_arrangement kvm_custom01
mdi_1 mdi_1
end type
global w_frame w_frame

type variables
// What the Window menu last did. Sheets opened since are layered, like the first. A tile is a sheet's
// share of the client, however small, so tiled sheets lay themselves out in it.
SheetArrangement arrangement = ArrangeLayer!
end variables

// Tiled or layered sheets stay so when the frame changes size; cascaded ones keep their places.
public subroutine arrange (SheetArrangement wanted);
arrangement = wanted
ArrangeSheets(wanted)
end subroutine

// A menu item with a Tag is a command for the active sheet, which has an event of that name.
public subroutine run_command (string command);
window sheet
sheet = GetActiveSheet()
if not IsValid(sheet) then return
if command = "close" then
    Close(sheet)
else
    sheet.TriggerEvent("ue_" + command)
end if
end subroutine

// Enables the commands in the list and greys the others. A command is a menu item's Tag: an event
// of the active sheet, or "arrange" for the Window menu's arrangements, which need a sheet too.
public subroutine offer_commands (string commands);
int drop_down, place
menu entry
for drop_down = 1 to UpperBound(MenuID.Item)
    for place = 1 to UpperBound(MenuID.Item[drop_down].Item)
        entry = MenuID.Item[drop_down].Item[place]
        if entry.Tag <> "" then entry.Enabled = Pos(commands, entry.Tag) > 0
        if not entry.Enabled then entry.Checked = false
    next
next
end subroutine

// Checks the menu item of a command that is on, such as "preview".
public subroutine check_command (string command, boolean checked);
int drop_down, place
menu entry
for drop_down = 1 to UpperBound(MenuID.Item)
    for place = 1 to UpperBound(MenuID.Item[drop_down].Item)
        entry = MenuID.Item[drop_down].Item[place]
        if entry.Tag = command then entry.Checked = checked
    next
next
end subroutine

on open
offer_commands("")
end on

// Smaller than this, three sheets tiled side by side would each have less room than a sheet needs.
// The sheets are arranged again once the frame has placed its client, which it does after this event.
on resize
if WindowState = Normal! and (Width < 2880 or Height < 1920) then
    Resize(Max(Width, 2880), Max(Height, 1920))
elseif WindowState <> Minimized! then
    PostEvent("ue_keep_arrangement")
end if
end on

// A maximized sheet fills the client already, and is left so.
on ue_keep_arrangement
window sheet
if arrangement = ArrangeCascade! then return
sheet = GetActiveSheet()
if not IsValid(sheet) then return
if sheet.WindowState <> Maximized! then ArrangeSheets(arrangement)
end on

on w_frame.create
this.MenuID=create m_main
this.mdi_1=create mdi_1
this.Control[]={mdi_1}
end on

on w_frame.destroy
if IsValid(MenuID) then destroy(MenuID)
destroy(this.mdi_1)
end on

type mdi_1 from mdiclient within w_frame
long BackColor=268435456
end type
