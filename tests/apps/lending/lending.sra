forward
global type lending from application
end type
global error error
global message message
end forward

global type lending from application
end type
global lending lending

on lending.create
error = create error
message = create message
end on

on open;string titles[] = {"Atlas", "Old Reel", "Premiere"}, readers[] = {"Ann", "Bob", "Cy"}
u_item items[3]
u_film film
s_loan loans[]
decimal{2} owed
long late
int i

items[1] = create u_item
items[2] = create u_film
items[3] = create u_new_film
for i = 1 to 3
    items[i].title = titles[i]
    items[i].TriggerEvent("lent")
    loans[i].reader = readers[i]
    loans[i].item = items[i]
    loans[i].due = RelativeDate(1996-02-20, items[i].loan_days())
next

sort_loans(loans)
for i = 1 to UpperBound(loans)
    late = DaysAfter(loans[i].due, 1996-03-01)
    owed = loans[i].item.fine(late)
    choose case late
    case is <= 0
        say(loans[i].reader + " has until " + String(loans[i].due, "yyyy-mm-dd"))
    case 1 to 5
        say(loans[i].reader + " owes " + String(owed, "0.00"))
    case else
        say(Upper(loans[i].reader) + " OWES " + String(owed, "0.00"))
    end choose
next

SetNull(late)
if IsNull(items[1].fine(late)) then say("an unknown delay has an unknown fine")

film = items[1]
if not IsValid(film) then say("an atlas is no film")

destroy items[3]
if not IsValid(loans[1].item) then say("the first loan has lost its item")
halt close
say("not reached")
end on

on systemerror;say("error " + String(error.number) + " at line " + String(error.line) + ": " + error.text)
end on

on close;say("closed")
end on
