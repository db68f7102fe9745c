global type n_counter from nonvisualobject
end type
global n_counter n_counter

type variables
long il_total = 10
end variables

forward prototypes
public function long of_add (long n)
end prototypes

public function long of_add (long n);il_total = il_total + n
return il_total
end function
