forward
global type ledger from application
end type
global transaction sqlca
end forward

global variables
declare all_accounts cursor for select name, balance from accounts order by balance desc;
end variables

global type ledger from application
end type
global ledger ledger

on ledger.create
sqlca = create transaction
end on

on open;sqlca.DBMS = "ODBC"
sqlca.DBParm = ProfileString("./database.ini", "database", "DBParm", "")
connect;
if sqlca.SqlCode <> 0 then say(sqlca.ErrorText)

say(transfer("cash", "rent", 60.5))
say(transfer("cash", "rent", 60.5))
say(transfer("cash", "Joe's bar", 4.25))
print_balances()
disconnect;
end on
