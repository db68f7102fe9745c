global type u_square from u_rect
end type

forward prototypes
public function double area ()
end prototypes

public function double area ();return side * side
end function

on u_square.create;call super::create
name = "square"
end on

on grown;call u_shape::grown
say("square grew")
end on
