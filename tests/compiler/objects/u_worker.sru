forward
global type u_worker from nonvisualobject
end type
end forward

global type u_worker from nonvisualobject
end type
global u_worker u_worker

on u_worker.create
TriggerEvent( this, "constructor" )
end on

on u_worker.destroy
TriggerEvent( this, "destructor" )
end on
