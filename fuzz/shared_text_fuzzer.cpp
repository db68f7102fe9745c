// Feeds one text to every small language of the shared routines, and checks what must round-trip.
#include <cstdlib>

#include "decimal/decimal.h"
#include "shared/byte_stream.h"
#include "shared/date_time.h"
#include "shared/display_format.h"
#include "shared/match_pattern.h"
#include "shared/number_text.h"
#include "shared/tokenizer.h"

// Reads the same input as text, as a double, as a stored date and time and as a day count, and
// passes these to each routine in turn. Most results are dropped, so there only a crash or a hang
// counts. The two checks at the end compare values after a trip through text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kv;
    const ByteSpan bytes(data, size);
    const std::string_view text = text_of(bytes);
    const double number = ByteReader(bytes).f64();
    ByteReader record(bytes);
    ShrDateTime moment = read_date_time(record);

    DisplayFormat format;
    SHR_FMT_COMPILE_NUMBER(format, text);
    SHR_FMT_NUMBER(format, number);
    SHR_FMT_COMPILE_DATETIME(format, text);
    SHR_FMT_DATETIME(format, moment);
    SHR_FMT_COMPILE_STRING(format, text);
    SHR_FMT_STRING(format, text);

    MatchPattern pattern;
    SHR_PATTERN_COMPILE(pattern, text.substr(0, 64));
    SHR_PATTERN_MATCH(text, pattern);
    for (Tokenizer tokenizer(text); tokenizer.take().kind != TokenKind::end;) {}
    SHR_DATE_ADD_DAYS(moment, ByteReader(bytes).i32());
    static_cast<void>(SHR_DATETIME_PARSE(moment, text, DateTimeKind::datetime));
    SHR_NUM_TEXT_NORMALIZE(text);

    // A text that parse_double refuses passes here; only a different value aborts.
    if (const auto back = parse_double(double_to_text(number)); back && *back != number)
        std::abort();
    // Stricter than the check above: a refused second parse is an empty optional, which differs
    // from `decimal` and aborts too.
    if (const auto decimal = DEC_FROM_STRING(text); decimal && DEC_FROM_STRING(DEC_TO_STRING(*decimal)) != decimal)
        std::abort();
    return 0;
}
