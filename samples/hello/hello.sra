global type hello from application
end type
global hello hello

on open
date new_year
new_year = Date(Year(Today()) + 1, 1, 1)
MessageBox("Hello", String(DaysAfter(Today(), new_year)) + " days are left of this year.")
end on
