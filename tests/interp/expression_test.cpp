// Operators, conversions and the rules of null.
#include "interp/script_run.h"

#include <gtest/gtest.h>

namespace kv::test {

// An int is 16 bits wide and a long 32. The sum of two ints is not cut to 16 bits on its way to a
// long, so 32767 + 1 stays 32768, while ++ on a stored int wraps to -32768. For the long,
// 2147483647 * 2 + 3 is 4294967297, which leaves 1 past 2^32; for the uint, 300 * 300 is 90000,
// less 65536 is 24464.
TEST(Expressions, Arithmetic)
{
    // Unary minus binds tighter than ^, hence 4 and not -4. Division keeps its fraction until the
    // store: an int takes 7 / 2 as 3, whose square less 1 is 8. A decimal{2} rounds on every
    // store, so 1.005 becomes 1.01.
    const ScriptCase cases[] = {
        {"long result", "int a = 32767, b = 1; result = a + b", "32768"},
        {"int result", "result = 32767; result++", "-32768"},
        {"long result", "long a = 2147483647; result = a * 2 + 3", "1"},
        {"uint result", "uint a = 300; a *= a; result = a", "24464"},
        {"uint result", "uint a = 1; result = -a", "65535"},
        {"ulong result", "result = 0; result--", "4294967295"},
        {"double result", "result = 7 / 2", "3.5"},
        {"long result", "result = -2 ^ 2", "4"},
        {"long result", "int e = -1; result = 2 ^ e", "0"},
        {"double result", "double b = -2; result = b ^ 3", "-8"},
        {"int result", "result = 7; result /= 2; result ^= 2; result -= 1", "8"},
        {"decimal result", "result = 0.1 + 0.2", "0.3"},
        {"decimal result", "decimal a = 1.5; a++; result = -a * 2 - 0.25", "-5.25"},
        {"decimal{2} result", "result = 1.23456", "1.23"},
        {"decimal{2} result", "result = 1.00; result += 0.005", "1.01"},
        {"real result", "real a = 1.5; a--; result = a * 3", "1.5"},
    };
    expect_outcomes(cases);
}

// A null operand decides before the divisor is checked, so null_int / 0 is null and not an error.
// Overflow also depends on the type that takes the result: 1e30 * 1e30 is 1e60, which a double
// holds but a real or a decimal cannot.
TEST(Expressions, ArithmeticErrors)
{
    // The last two cases close in on the length limit of a string. There b takes a before each
    // append, so after 30000 passes it is one character behind, and a + b makes 59999, which is
    // accepted; doubling 30000 makes 60000, which is R0016. The 59999 stored in result is a
    // literal and shows only that the script got that far.
    const ScriptCase cases[] = {
        {"double result", "int zero; result = 1 / zero", "R0001"},
        {"decimal result", "decimal zero; result = 1.5 / zero", "R0001"},
        {"double result", "result = null_int / 0", "null"},
        {"real result", "real a = 1e30; result = a * a", "R0025"},
        {"real result", "result = -3e38; result -= 3e38", "R0025"},
        {"double result", "double a = -1e30; result = a ^ 9 * a ^ 8", "R0025"},
        {"real result", "double a = 1e30; result = a * a", "R0025"},
        {"decimal result", "double a = 1e30; result = a * a", "R0025"},
        {"double result", "double b = -8; result = b ^ 0.5", "R0027"},
        {"string result", "result = 'x'; do while true; result = result + result; loop", "R0016"},
        {"long result", "string a, b; long i; for i = 1 to 30000; b = a; a = a + 'x'; next; a = a + b; result = 59999",
            "59999"},
        {"string result", "long i; for i = 1 to 30000; result = result + 'x'; next; result = result + result", "R0016"},
    };
    expect_outcomes(cases);
}

TEST(Expressions, EveryNumericTypeConvertsToEveryOther)
{
    std::string script;
    const std::string types[] = {"int", "uint", "long", "ulong", "decimal", "real", "double"};
    for (const std::string& type : types)
        script += type + " from_" + type + " = 41, to_" + type + "\n";
    for (const std::string& from : types) {
        // The target is set to 0 first because it still holds 41 from the previous source type;
        // without that, a conversion that stored nothing would be counted. Seven sources times
        // seven targets give the 49 expected below.
        for (const std::string& to : types)
            script += "to_" + to + " = 0; to_" + to + " = from_" + from + "; if to_" + to + " = 41 then result++\n";
    }
    // Whole numbers too wide for the target lose their high bits: 70000 - 65536 is 4464. Fractions
    // are cut toward zero. A char array read as a string ends at its first unset element, so the z
    // in c[5] is not seen.
    const ScriptCase cases[] = {
        {"int result", script, "49"},
        {"int result", "result = 70000", "4464"},
        {"int result", "double d = -2.7; result = d", "-2"},
        {"long result", "double d = 4294967298.0; result = d", "2"},
        {"ulong result", "int i = -1; result = i", "4294967295"},
        {"long result", "uint u = 65535; result = u", "65535"},
        {"char result", "result = 'xyz'", "x"},
        {"string result", "char c; result = '<' + c + '>'", "<>"},
        {"string result", "char c[5]; c = 'abc'; c[5] = 'z'; result = c + '!'", "abc!"},
        {"char result[]", "result = 'ab'", "{a, b}"},
    };
    expect_outcomes(cases);
}

// A null condition counts as not true: if takes the else branch, and loop until goes round again
// until the exit at 3.
TEST(Expressions, NullSpreads)
{
    // The logic is not that of SQL: null and false is null, while null or false is false. Compound
    // assignment has its own rule too: a long keeps its value through += null, 10 + 5 = 15, but
    // the decimal loses its 1.5 and ends at 2. With ++, a null long stays null.
    const ScriptCase cases[] = {
        {"long result", "result = null_int + 1", "null"},
        {"double result", "result = -null_dec", "null"},
        {"long result", "long local = 5; local = null_long * 2; result = local", "null"},
        {"string result", "result = 'a' + null_string", "null"},
        {"string result", "result = null_string; result = 'back'", "back"},
        {"boolean result[]", "result = {null_int = 1, null_int <> 1, null_string < 'a'}", "{null, null, null}"},
        {"boolean result[]", "result = {null_bool and false, null_bool or false, null_bool or true}",
            "{null, false, true}"},
        {"boolean result[]", "result = {null_bool or null_bool, not null_bool}", "{null, null}"},
        {"int result", "if null_int = 1 then result = 1 else result = 2", "2"},
        {"int result", "do; result++; if result = 3 then exit; loop until null_bool", "3"},
        {"long result", "result = 10; result += null_long; result += 5", "15"},
        {"long result", "result = null_long; result++", "null"},
        {"decimal result", "result = 1.5; result += null_dec; result += 2", "2"},
        {"int result", "int a[3]; result = a[null_int]", "R0008"},
    };
    expect_outcomes(cases);
}

TEST(Expressions, Comparisons)
{
    // Characters compare as unsigned bytes, or 0xE9 would sort below z. Times compare without
    // their fraction of a second. Arrays are equal when length and elements match, whether the
    // bounds are fixed or not, and there a null string element equals one that was never assigned.
    const ScriptCase cases[] = {
        {"boolean result[]", "result = {'ABC' < 'abc', 'ab' < 'abc', 'abc' = 'ABC', '\xe9' > 'z'}",
            "{true, true, false, true}"},
        {"boolean result[]", "uint u = 65535, v = 1; int i = -1, j = 1; result = {u > v, i > j}", "{true, false}"},
        {"boolean result[]", "result = {1.50 = 1.5, 2 >= 2, 2 <= 1, 1e0 <> 1}", "{true, true, false, false}"},
        {"boolean result[]", "result = {1996-02-29 < 1996-03-01, 10:00:00.1 = 10:00:00.9, 09:59:59 < 10:00:00}",
            "{true, true, true}"},
        {"boolean result", "date d; result = d = 1900-01-01", "true"},
        {"boolean result", "alignment a = right!; result = a = right! and a <> left!", "true"},
        {"boolean result[]", "int a[] = {1, 2}, b[2] = {1, 2}, c[] = {1, 2, 0}; result = {a = b, a = c, a <> c}",
            "{true, false, true}"},
        {"boolean result", "string a[1], b[1]; a[1] = null_string; result = a = b", "true"},
        {"boolean result", "alignment a[] = {left!}, b[] = {right!}; result = a = b", "false"},
    };
    expect_outcomes(cases);
}

TEST(Expressions, StringsAreValuesThoughTheyShareBytes)
{
    // Each script would show an append made in place on bytes that another value still uses. In
    // the second, writing y behind the literal would give a longer string on each pass; in the
    // sixth, ab + x and ab + y must not share one tail.
    const ScriptCase cases[] = {
        {"string result", "string a = 'x', b; b = a; a = a + 'y'; a = a + a; result = a + '/' + b", "xyxy/x"},
        {"string result", "string a; int i; for i = 1 to 3; a = 'x'; a = a + 'y'; next; result = a", "xy"},
        {"string result", "string a = 'a', b = 'b'; a = b + a; result = a + b", "bab"},
        {"string result", "string a[1]; a[1] = 'x'; result = '<' + a[1]; result = result + '/' + a[1]", "<x/x"},
        {"string result", "string a = 'a'; result = a + ('b' + 'c') + a", "abca"},
        {"string result", "string a = 'ab'; result = (a + 'x') + (a + 'y') + a", "abxabyab"},
        {"string result", "result = 'x' + (null_string + 'z') + 'y'", "null"},
    };
    expect_outcomes(cases);
}

TEST(Statements, ControlFlow)
{
    // The limit of a for loop is read again on each pass, so n = 5 set in the first pass gives 5
    // passes. The counter ends one step past the limit, hence the final 5 in 12345, and a null
    // counter ends the loop. In do ... loop until true, continue goes back to the top without
    // testing the condition; otherwise the result would be 1, not 3.
    const ScriptCase cases[] = {
        {"long result", "int i; for i = 1 to 10; result += i; next", "55"},
        {"long result", "int i; for i = 10 to 1 step -3; result = result * 100 + i; end for", "10070401"},
        {"decimal result", "decimal d; for d = 0 to 1 step 0.25; result += d; next", "2.50"},
        {"int result", "int i, n = 3; for i = 1 to n; if i = 1 then n = 5; result++; next", "5"},
        {"int result", "int i; for i = 1 to 9; if i = 3 then continue; if i = 6 then exit; result += i; next", "12"},
        {"long result", "long i, n = 4; for i = 1 to n; result = result * 10 + i; next; result = result * 10 + i",
            "12345"},
        {"long result", "long i; for i = 1 to 9; if i = 3 then i = null_long; result++; next", "3"},
        {"int result", "int i; for i = 3 to 2; result++; next", "0"},
        {"int result", "do while result < 5; result += 2; loop", "6"},
        {"int result", "do until result >= 5; result += 3; loop", "6"},
        {"int result", "do; result++; loop while result < 4", "4"},
        {"int result", "do; result++; if result < 3 then continue; loop until true", "3"},
        {"int result", "int i = 2\nif i = 1 then\nresult = 1\nelseif i = 2 then\nresult = 2\nelse\nresult = 3\nend if",
            "2"},
        {"string result",
            "int i\nfor i = 1 to 7\nchoose case i\ncase 1, 3\nresult = result + 'a'\ncase 4 to 5\nresult = result + 'b'\n"
            "case is > 6\nresult = result + 'c'\ncase else\nresult = result + '-'\nend choose\nnext",
            "a-abb-c"},
        {"int result", "again:\nresult++\nif result < 3 then goto again", "3"},
        {"int result", "result = 1; return; result = 2", "1"},
        {"int result", "result = 1; halt; result = 2", "1"},
    };
    expect_outcomes(cases);
}

} // namespace kv::test
