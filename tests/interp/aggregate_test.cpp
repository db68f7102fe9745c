// Arrays and structures.
#include "interp/script_run.h"

#include <gtest/gtest.h>

namespace kv::test {

// Checks how script arrays, sized blobs and structures are indexed, grown, copied and compared.
// Most tests are tables whose entries give the declaration of result, a script and the expected
// text of result, or the number of the error that ends the run. expect_outcomes runs them, with
// extra functions or structures where the scripts need them. The blob test drives a ScriptRun by
// hand, because native code has to fill its source between load and run.
TEST(Arrays, SubscriptsAndGrowth)
{
    // The first subscript varies fastest: in [1 to 3, 0 to 1], element [2, 1] is stored fifth and
    // [3, 0] third. Writing past the end grows an unbounded array and fills the gap with zeros,
    // but a fixed one fails with R0003. Reading element 2 of an empty local array fails too, while
    // the same read of the global result grows it to {0, 0}. A null subscript is R0008, a
    // different error from one out of range.
    const ScriptCase cases[] = {
        {"int result[]", "result[3] = 7", "{0, 0, 7}"},
        {"int result[1 to 3, 0 to 1]", "result[2, 1] = 5; result[3, 0] = 4", "{0, 0, 4, 0, 5, 0}"},
        {"int result", "int a[-2 to 2]; a[-2] = 3; a[2] = 4; result = a[-2] * a[2]", "12"},
        {"int result[]", "result[1.9] = 1", "{1}"},
        {"int result[5]", "result[6] = 1", "R0003"},
        {"int result[]", "result[0] = 1", "R0003"},
        {"int result[]", "result[-1] = 1", "R0003"},
        {"int result[]", "result[65537] = 1", "R0003"},
        {"int result[2, 2]", "result[1, 3] = 1", "R0003"},
        {"long result", "int a[]; result = a[2]", "R0003"},
        {"string result", "string a[]; result = a[2]", "R0003"},
        {"long result[]", "long n; n = result[2] + 1", "{0, 0}"},
        {"int result[]", "result[1] = 8; result[1] /= 2; result[2]++", "{4, 1}"},
        {"int result", "int a[2 to 4]; result = a[5]", "R0003"},
        {"int result", "int a[2 to 4]; a[1] = 1", "R0003"},
        {"int result", "int a[2 to 4]; a = {1, 2, 3, 4, 5}; result = a[4] * 10 + a[2]", "31"},
        {"int result", "int a[3]; result = a[null_int]", "R0008"},
        {"int result", "long a[]; a[null_long] = 1", "R0008"},
        {"long result", "long a[], i; a[1] = 1; for i = 2 to 5; a[i] = a[i - 1] * i; next; result = a[5] + a[2]",
            "122"},
        {"long result[]", "long a[], i; for i = 1 to 3; a[i] = i * 10 - 1; next; result = a", "{9, 19, 29}"},
        {"int result[]", "int a[], i = 1; a[i + 1] = -i + 3; result = a", "{0, 2}"},
        {"long result[]", "long a[], i = 2; a[i] = -i; a[1] = a[i] * 3; result = a", "{-6, -2}"},
        {"long result[]", "long a[], n; n = null_long; a[2] = n + 1; result = a", "{0, null}"},
        {"int result", "long a[3], i = 4; a[i] = i + 1", "R0003"},
        {"int result", "long a[], k; k = null_long; a[k] = k * 3", "R0008"},
        {"string result", "string a[]; int k = 2; a[k] = 'x'; result = a[k] + a[1]; a[k] = 'y'", "x"},
        {"long result", "long a[]; int k; a[1] = 1; result = a[k]", "R0003"},
        {"long result", "long a[], k = 3; a[k] = 1; k++; result = a[k]", "R0003"},
        {"long result", "long a[3], k = 3; a[k] = 4; result = a[k] * a[k - 2]", "0"},
        {"long result", "long a[2 to 3], k = 3; a[k] = 4; k--; a[k] = 2; result = a[k] * a[k + 1]", "8"},
        {"long result[]", "long a[], n, k = 1; a[2] = 7; n = null_long; a[k] = n + 1; result = a", "{null, 7}"},
        {"long result[]", "long k = 3; result[k] = k * 2; k = 1; result[k] = result[3] - k", "{5, 0, 6}"},
        {"long result", "long a[] = {30, 40}, k = 2; result = 100 - a[k] + (a[k - 1] - 1)", "89"},
        {"long result", "long a[], n, k = 2; n = null_long; a[k] = n; result = a[k] + 1", "null"},
        {"long result", "long a[2], k = 3; result = k + a[k]", "R0003"},
        {"long result[]", "long n, k = 2; n = result[k] + n", "{0, 0}"},
        {"int result", "int a[] = {7, 9}, i, k = 1; for i = 1 to 2; result = result * 10 + a[i] - a[k]; next", "2"},
    };
    expect_outcomes(cases);

    // A local array's bounds travel with it, not with its routine's constants.
    const ScriptCase in_a_function[] = {
        {"int result", "result = bounded(-1) + bounded(1)", "10"},
        {"int result", "result = bounded(2)", "R0003"},
    };
    expect_outcomes(in_a_function, {global_function("int bounded (int k)", "int a[-1 to 1]; a[k] = 5; return a[k]")});
}

TEST(Arrays, AssignmentCopiesConvertsAndKeepsTheShape)
{
    // Whole numbers drop the fraction, while decimal{1} rounds, 1.26 to 1.3. A fixed array ignores
    // surplus values and resets those not given, whereas an unbounded one takes on the size of its
    // source, even an empty one.
    const ScriptCase cases[] = {
        {"int result[]", "int a[] = {1, 2}; result = a; a[1] = 9; result = result", "{1, 2}"},
        {"long result[3]", "result = {1.9, 2.9, 3.9, 4.9}", "{1, 2, 3}"},
        {"int result[0 to 2]", "result = {7}; result[2] = 1", "{7, 0, 1}"},
        {"decimal{1} result[]", "result = {1.26, 2}; result[3] = 0.04", "{1.3, 2.0, 0.0}"},
        {"int result[]", "int none[]; result = {1, 2}; result = none", "{}"},
        {"long result[]", "result = {1, null_long}", "{1, null}"},
    };
    expect_outcomes(cases);
}

TEST(Blobs, AFixedSizeSurvivesEveryAssignment)
{
    ScriptRun app;
    // Null comes first to show that it does not make padded forget its size: abc is then filled up
    // to five bytes, and abcabc is cut to abcab.
    app.load("blob{5} padded, cut; padded = null_blob; padded = source; cut = source + source; result = padded + cut",
        "blob result, source");
    app.global("source")->take_contents(OtValue::of_blob("abc"));
    app.global("source")->set_storage(storage_owned);
    // The length of 10 is given because the text holds zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(app.outcome(), std::string("abc\0\0abcab", 10));
}

TEST(Structures, AreValues)
{
    // s_shape nests a structure and an unbounded array of structures, so a copy has to reach every
    // level.
    const std::vector<ObjectSource> types = {
        structure("s_point", "int x\nint y"),
        structure("s_shape", "string name\ns_point origin\ns_point corners[]"),
        global_function("s_point make (int x, int y)", "s_point p; p.x = x; p.y = y; return p"),
        global_function("spoil (s_point p)", "p.x = 99"),
    };
    // Changing a after b = a must leave b alone, even in corners and origin, and spoil changes
    // just its own copy. Assigning an untouched structure resets the fields. Comparison goes field
    // by field, and a null field makes the answer null, not false. Here make(3, 4).x * make(5,
    // 6).y is 3 * 6.
    const ScriptCase cases[] = {
        {"int result[]", "s_point a, b; a.x = 1; b = a; b.x = 2; spoil(a); result = {a.x, b.x}", "{1, 2}"},
        {"int result[]",
            "s_shape a, b; a.corners[2].y = 5; a.origin = make(1, 2); b = a; a.corners[2].y = 6; a.origin.x = 0\n"
            "result = {b.corners[2].y, b.corners[1].y, b.origin.x}",
            "{5, 0, 1}"},
        {"int result", "result = make(3, 4).x * make(5, 6).y", "18"},
        {"int result", "s_point a, untouched; a.x = 1; a = untouched; result = a.x", "0"},
        {"int result", "s_point a; a.x = 1; a = create s_point; a.y = 2; destroy a; result = a.x + a.y", "2"},
        {"int result", "s_point a[]; result = a[1].x", "R0003"},
        {"long result", "s_point a[]; long i; for i = 1 to 4000; a[i].x = i; next; result = a[4000].x", "4000"},
        {"boolean result[]", "s_point a, b, c; b.x = 0; c.y = 1; result = {a = b, a = c, a <> c}",
            "{true, false, true}"},
        {"boolean result", "s_point a, b; a.x = null_int; result = a = b", "null"},
        {"int result", "s_point a, b; a.x = 4; message.objectparm = a; a.x = 5; b = message.objectparm; result = b.x",
            "4"},
    };
    expect_outcomes(cases, types);
}

} // namespace kv::test
