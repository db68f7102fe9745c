global type u_film from u_item
end type

forward prototypes
public function int loan_days ()
end prototypes

public function int loan_days ();return 7
end function

on u_film.create;call u_item::create
daily_fine = 1 / 3
end on

on lent;call super::lent
say("  please rewind")
end on
