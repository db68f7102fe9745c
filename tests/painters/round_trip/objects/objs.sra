forward
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward

global type objs from application
end type
global objs objs

global variables
long g_count
string g_name
end variables

on objs.create
appname = "objs"
sqlca = create transaction
sqlda = create dynamicdescriptionarea
sqlsa = create dynamicstagingarea
error = create error
message = create message
end on

on objs.destroy
destroy( sqlca )
destroy( sqlda )
destroy( sqlsa )
destroy( error )
destroy( message )
end on

on open
g_count = 5
g_name = "start"
Open(w_child)
end on
