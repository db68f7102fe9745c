forward
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward

global type orders from application
boolean ToolBarText=true
string FrameBarTitle="Orders"
string DefaultMicroHelp="Ready"
string GridformMessageTitle="Orders"
end type
global orders orders

on orders.create
appname = "orders"
sqlca = create transaction
sqlda = create dynamicdescriptionarea
sqlsa = create dynamicstagingarea
error = create error
message = create message
end on

on orders.destroy
destroy( sqlca )
destroy( sqlda )
destroy( sqlsa )
destroy( error )
destroy( message )
end on

on open
string source
source = ProfileString("orders.ini", "database", "ConnectString", &
    "Driver=SQLite3;Database=orders.db;NoCreat=1;FKSupport=1;Timeout=2000")
sqlca.DBMS = "ODBC"
sqlca.DBParm = "ConnectString='" + source + "'"
connect;
if sqlca.SqlCode <> 0 then
    MessageBox("Orders", "The database cannot be opened. Orders looks for orders.db in the folder that " &
        + "it starts in, unless orders.ini there names another.~r~n~r~n" + sqlca.ErrorText, IconStop!)
    return
end if
Open(w_frame)
OpenSheet(w_orders, w_frame, 0, SheetLayered!)
end on

on close
disconnect;
end on
