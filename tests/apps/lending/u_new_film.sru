global type u_new_film from u_film
end type

forward prototypes
public function int loan_days ()
end prototypes

public function int loan_days ();return super::loan_days() / 2
end function

on u_new_film.destroy;say("withdrawn " + title)
end on
