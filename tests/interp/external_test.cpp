// Calls into real shared libraries.
#include "interp/script_run.h"

#include <gtest/gtest.h>

namespace kv::test {

TEST(ExternalFunctions, PassAndReturnNativeData)
{
    // A char before a double and an array of structures inside another make padding matter: script
    // and library must agree on each offset for points[2].weight to arrive.
    const std::vector<ObjectSource> types = {
        structure("s_point", "char tag\ndouble weight\nint x"),
        structure("s_parcel", "int count\ns_point points[2]\nstring label\nchar code[3]\nreal ratio"),
    };
    // The last four prototypes cannot be called, yet they do no harm to the other cases, because a
    // bad declaration is reported only by the call that uses it.
    const char* const prototypes = R"(type prototypes
function double MixNumbers (int a, uint b, long c, real d, decimal e) library "kvsample.dll"
function long StampParcel (ref s_parcel parcel) library "kvsample.dll"
subroutine FillIn (ref int n, ref decimal d, ref string s, ref long a[]) library "kvsample.dll"
function boolean Truthy () library "kvsample.dll"
function date Nothing () library "kvsample.dll"
function long atoi (string s) library "libc.so.6"
function string strchr (string s, long letter) library "libc.so.6"
function long sprintf (ref string s, string format, ...) library "libc.so.6"
function int absent () library "kvsample.dll"
function int lost () library "nowhere.dll"
function int abs (transaction t) library "libc.so.6"
function blob getenv (string name) library "libc.so.6"
end prototypes)";
    // In the FillIn case, twin shares its value with s before the call, and the expected newspace
    // is new from s and space from twin, so the library's write must not reach twin. The dots give
    // sprintf a buffer long enough for its output, since it is not told the size. A null pointer
    // from strchr becomes an empty string. R0015 is a missing function, R0014 a missing library,
    // R0010 a type that cannot be passed or returned.
    const ScriptCase cases[] = {
        {"double result", "result = MixNumbers(-1, 65535, 100000, 0.5, 0.25)", "165534.75"},
        {"string result",
            "s_parcel p; p.count = 1; p.points[2].x = 4; p.points[2].weight = 1.5; p.label = 'four'; p.code = 'ab'\n"
            "if StampParcel(p) = 4 and p.count = 5 and p.points[2].weight = 3 and p.ratio = 0.5 then result = p.label + p.code",
            "stampedaba"},
        {"string result",
            "int n; decimal d = 1; string s = 'space', twin; long a[2] = {7, 0}; twin = s; FillIn(n, d, s, a)\n"
            "if n = -3 and d = 1.25 and a[2] = 8 then result = s + twin",
            "newspace"},
        {"int result", "do; result++; loop until Truthy()", "1"},
        {"date result", "result = Nothing()", "null"},
        {"long result", "result = atoi('-12')", "-12"},
        {"string result[]", "result = {strchr('a=b', 61), strchr('ab', 61)}", "{=b, }"},
        {"string result", "int i = -2; result = '................'; sprintf(result, '%d %s %.1f', i, 'x', 1.5)",
            "-2 x 1.5"},
        {"int result", "result = absent()", "R0015"},
        {"int result", "result = lost()", "R0014"},
        {"int result", "result = abs(sqlca)", "R0010"},
        {"blob result", "result = getenv('PATH')", "R0010"},
    };
    expect_outcomes(cases, types, prototypes);
}

} // namespace kv::test
