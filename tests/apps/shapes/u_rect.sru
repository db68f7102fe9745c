global type u_rect from u_shape
end type

forward prototypes
public function double area ()
end prototypes

public function double area ();return side * (side + 1)
end function

on u_rect.create;call super::create
name = "rect"
end on
