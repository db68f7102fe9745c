shared variables
int stocked
end variables

global type u_item from nonvisualobject
event lent kvm_custom01
end type

type variables
string title
int number
protected decimal{2} daily_fine = 0.10
end variables

forward prototypes
public function int loan_days ()
public function string label ()
public function decimal fine (long days_late)
end prototypes

public function int loan_days ();return 28
end function

public function string label ();return "#" + String(number) + " " + title + " (" + ClassName() + ")"
end function

public function decimal fine (long days_late);if days_late <= 0 then return 0
return days_late * daily_fine
end function

on u_item.create;stocked++
number = stocked
end on

on lent;say("lent " + label() + " for " + String(loan_days()) + " days")
end on
