#include "decimal/decimal.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sstream>

#include "support/sandbox.h"

namespace kv {
namespace {

using Result = std::optional<Decimal>;
using Operation = Result (*)(const Decimal&, const Decimal&);

Decimal dec(std::string_view text)
{
    return DEC_FROM_STRING(text).value();
}

std::string text_of(const Result& result)
{
    return result ? DEC_TO_STRING(*result) : "none";
}

Result compute(const std::string& name, const std::string& a, const std::string& b)
{
    static const std::map<std::string, Operation> operations{
        {"add", DEC_ADD},
        {"sub", DEC_SUB},
        {"mul", DEC_MUL},
        {"div", DEC_DIV},
        {"mod", DEC_MOD},
        {"power", DEC_POWER},
        {"compare", [](const Decimal& x, const Decimal& y) -> Result { return DEC_FROM_LONG(DEC_COMPARE(x, y)); }},
        {"round", [](const Decimal& x, const Decimal& y) { return DEC_ROUND(x, DEC_TO_INT(y)); }},
        {"truncate", [](const Decimal& x, const Decimal& y) { return DEC_TRUNCATE(x, DEC_TO_INT(y)); }},
    };
    return name == "read" ? DEC_FROM_STRING(a) : operations.at(name)(dec(a), dec(b));
}

// Compares as text, so that a fault in reading cannot hide one in computing.
std::string without_padding(std::string number)
{
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.ends_with('.'))
            number.pop_back();
    }
    return number == "-0" ? "0" : number;
}

TEST(Decimal, AgreesWithPythonOnRandomOperands)
{
    const auto reference = test::run_command("python3 " + test::source_path("tests/decimal/reference.py"));
    ASSERT_EQ(reference.status, 0);
    std::istringstream lines(reference.output);
    int cases = 0;
    for (std::string name, a, b, expected; lines >> name >> a >> b >> expected; ++cases)
        ASSERT_EQ(without_padding(text_of(compute(name, a, b))), without_padding(expected))
            << name << ' ' << a << ' ' << b;
    EXPECT_GT(cases, 10000);
}

TEST(Decimal, ResultsHaveThePlacesAUserExpects)
{
    const char* const cases[][4] = {
        {"add", "1.50", "2", "3.50"},
        {"sub", "0.5", "0.5", "0.0"},
        {"mul", "1.10", "3", "3.30"},
        {"div", "10", "4", "2.5"},
        {"div", "100", "0.5", "200"},
        {"div", "2", "3", "0.666666666666666666666666666667"},
        {"div", "1", "0", "none"},
        {"mod", "1", "0", "none"},
        {"round", "1.5", "2", "1.50"},
        {"round", "-0.004", "2", "0.00"},
        {"round", "1250", "-2", "1300"},
        {"round", "5", "-32000", "0"},
        {"power", "1.1", "2", "1.21"},
        {"power", "2", "-2", "0.25"},
        {"power", "0.1", "-29", "100000000000000000000000000000"},
        {"power", "9", "0.5", "3"},
        {"power", "10", "30", "none"},
        {"power", "-8", "0.5", "none"},
        {"read", " +1.25e2 ", "", "125"},
        {"read", ".5", "", "0.5"},
        {"read", "1e99999999999", "", "none"},
        {"read", "1,5", "", "none"},
        {"read", "1e", "", "none"},
        {"read", "-", "", "none"},
    };
    for (const auto& [name, a, b, expected] : cases)
        EXPECT_EQ(text_of(compute(name, a, b)), expected) << name << ' ' << a << ' ' << b;
}

// A text of plain digits is read on a short path; a blank after it sends the same digits through the general one.
TEST(Decimal, PlainDigitsReadAsTheGeneralReadingReadsThem)
{
    const char* const cases[] = {"0", "-0", "-0.00", "1.", ".5", "-.5", "00012.3400", "0.25", "-250000",
        "9999999999999999999", "-999999999999999999.9", "0.000000000000000001", "12345678901234567890"};
    for (const std::string text : cases) {
        const Result plain = DEC_FROM_STRING(text);
        const Result general = DEC_FROM_STRING(text + " ");
        ASSERT_TRUE(plain && general) << text;
        EXPECT_EQ(plain->stored, general->stored) << text;
    }
    EXPECT_EQ(text_of(DEC_FROM_STRING("00012.3400")), "12.3400");
    EXPECT_EQ(text_of(DEC_FROM_STRING("-0.00")), "0.00");
    EXPECT_EQ(text_of(DEC_FROM_STRING("-.5")), "-0.5");
    for (const char* text : {"", "-", ".", "-.", "1.2.3", "1-", "--1", "1e"})
        EXPECT_EQ(text_of(DEC_FROM_STRING(text)), "none") << text;
}

TEST(Decimal, ConvertsToAndFromMachineNumbers)
{
    EXPECT_EQ(text_of(DEC_FROM_DOUBLE(0.1)), "0.1");
    EXPECT_EQ(text_of(DEC_FROM_FLOAT(0.1F)), "0.1");
    EXPECT_EQ(text_of(DEC_FROM_DOUBLE(1e30)), "none");
    EXPECT_EQ(text_of(decimal_from_int64(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(DEC_TO_DOUBLE(dec("-1234.5678")), -1234.5678);
    EXPECT_EQ(DEC_TO_INT(dec("-2.9")), -2);
    EXPECT_EQ(DEC_TO_INT(dec("32768")), -32768);
    EXPECT_EQ(DEC_TO_ULONG(dec("4294967295.5")), 4294967295U);
}

TEST(Decimal, BytesThatAreNoDecimalAreRefusedOrCountAsZero)
{
    Decimal damaged;
    damaged.stored.fill(0xFF);
    EXPECT_FALSE(decimal_from_stored(damaged.stored));
    EXPECT_EQ(text_of(DEC_ADD(damaged, dec("1"))), "1");
    EXPECT_EQ(text_of(decimal_from_stored(dec("-12.340").stored)), "-12.340");
}

} // namespace
} // namespace kv
