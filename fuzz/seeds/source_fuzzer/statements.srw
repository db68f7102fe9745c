type e enumerated
one! = 1
end type
shared variables
dec{2} price = -1.5 * 2, list[] = {1, 2.5e0}
external long total
blob{9} bytes
end variables
global type w_fuzz from window
event ping kvm_custom01
end type
type prototypes
function int beep (ref point p, readonly vartype v[], ...) library "x"
end prototypes
type variables
private:
char cs[0 to 3] = "ab"
point p
end variables
forward prototypes
public function long f (ref int a[], string s)
end prototypes
public function long f (ref int a[], string s);date d = 1996-02-29
time t = 12:00:00.5
for a[1] = 9 to twice(total) step -2
    if s > 'a~h41' and not d = d then continue else exit
next
choose case p.y[2] ^ 2
case 1 to 2, is >= 3
    goto done
case else
    do while this <> w_fuzz::parentwindow(); a[2] /= 2; loop
end choose
done: return -len(s + cs) / 2
end function
on ping;menu m; m = create menu; destroy m
call super::open
do
    total++
loop until one! = one!
halt close
end on
