forward
global type shapes from application
end type
global error error
global message message
end forward

global variables
int made = 3
end variables

global type shapes from application
end type
global shapes shapes

type prototypes
function long atoi (string text) library "libc.so.6"
end prototypes

on shapes.create
error = create error
message = create message
end on

on open;int i, j, n, grid[2, 3], none[]
long total
double ratio
decimal{2} money
string text
char letters[3]
boolean flag
s_pair pair, copy
u_shape all[3]

for i = 1 to 2
    for j = 1 to 3
        grid[i, j] = i * 10 + j
    next
next
say("grid " + String(grid[2, 3]) + " " + String(grid[1, 2]))

i = 0
do while i < 3
    i++
loop
do until i >= 6
    i += 2
loop
say("do " + String(i))

do
    n++
    if n = 2 then continue
    if n > 4 then exit
loop while n < 10
say("loop " + String(n))

for i = 1 to 7 step 3
    choose case i
    case 1
        text = text + "one,"
    case 2 to 5
        text = text + "few,"
    case is > 5
        text = text + "many"
    end choose
next
say(text)

n = 0
again:
n++
if n < 3 then goto again
say("goto " + String(n))

i = 32767
i++
total = 70000
j = total
ratio = 7 / 2
money = 1.236
say("wrap " + String(i) + " " + String(j) + " " + String(ratio) + " " + String(money))

SetNull(n)
total = n + 1
if IsNull(total) then say("null spreads")
flag = n = 1 or true
if flag then say("null or true is true")
flag = n = 1 and false
if IsNull(flag) then say("null and false is null")

letters = "abc"
text = letters
say(text + " " + String(Len(text)))

pair.left = 1
pair.right = 2
copy = pair
swap(pair.left, pair.right)
say("swap " + String(pair.left) + String(pair.right) + " copy " + String(copy.left) + String(copy.right))

say("fib " + String(fib(20)))
say("atoi " + String(atoi("42") + 1))

all[1] = create u_shape
all[2] = create u_rect
all[3] = create u_square
for i = 1 to 3
    all[i].TriggerEvent("grown")
    say(all[i].label())
next
say("made " + String(made))

// The handler lets an assignment from past the end of an unbounded array go on, but not a division.
n = none[1]
say("went on")
i = 0
ratio = 1 / i
say("not reached")
end on

on systemerror;say("error " + String(error.number) + " at line " + String(error.line) + ": " + error.text)
end on

on close;say("closed")
end on
