forward
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward

global variables
string result
end variables

global type shop from application
 end type
global shop shop

on shop.create
appname = "shop"
sqlca = create transaction
sqlda = create dynamicdescriptionarea
sqlsa = create dynamicstagingarea
error = create error
message = create message
end on

on shop.destroy
destroy( sqlca )
destroy( sqlda )
destroy( sqlsa )
destroy( error )
destroy( message )
end on

on open;s_person person
person.full_name = "Ann"
w_main = create w_main
m_main = create m_main
sqlca.DBMS = "ODBC"
result = person.full_name + " " + w_main.title + " " + w_main.cb_ok.text + " " + m_main.item[1].item[2].text
end on
