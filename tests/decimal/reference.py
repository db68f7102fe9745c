"""Prints random decimal operations with the results of Python's decimal module, one a line:
operation, a, b, result. The result is "none" for an overflow or a division by zero."""
import decimal
import random
from decimal import ROUND_DOWN, ROUND_HALF_UP, Decimal

DIGITS = PLACES = 30
decimal.getcontext().prec = 200
random.seed(1)


def operand():
    alphabet = random.choice(["0123456789", "0123456789", "9", "09", "05", "49"])
    digits = random.choices(alphabet, k=random.choice([1, 2, 5, 15, 16, 29, 30, random.randint(1, DIGITS)]))
    return Decimal(random.choice("+-") + "".join(digits)).scaleb(-random.choice([0, 2, random.randint(0, PLACES)]))


def to_places(value, places, rounding):
    return value.quantize(Decimal(1).scaleb(-places), rounding)


def fitted(value):
    places = min(PLACES, DIGITS - 1 - value.adjusted()) if value else 0
    value = to_places(value, places, ROUND_HALF_UP)
    return "none" if abs(value) >= 10**DIGITS else f"{value:f}"


for _ in range(1500):
    a, b, places = operand(), operand(), random.randint(-3, PLACES)
    results = {"add": a + b, "sub": a - b, "mul": a * b, "compare": a.compare(b)}
    if b:
        results |= {"div": a / b, "mod": a % b}
    for name, result in results.items():
        print(name, f"{a:f}", f"{b:f}", fitted(result))
    for name, rounding in ("round", ROUND_HALF_UP), ("truncate", ROUND_DOWN):
        print(name, f"{a:f}", places, fitted(to_places(a, places, rounding)))
    print("read", f"{a * b:E}", 0, fitted(a * b))
