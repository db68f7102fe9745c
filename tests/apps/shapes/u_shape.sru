global type u_shape from nonvisualobject
event grown kvm_custom01
end type

type variables
string name = "shape"
double side = 1
end variables

forward prototypes
public function double area ()
public function string label ()
end prototypes

public function double area ();return 0
end function

public function string label ();return name + " " + String(area())
end function

on u_shape.create;made++
end on

on grown;side = side * 2
end on
