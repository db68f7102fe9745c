// Texts that a careless writer of SQL would let change a statement, or that a DBMS would read as something else.
// Each must come back byte for byte from wherever it was stored; none holds a zero byte, which SQL text cannot carry.
#pragma once

#include <string>
#include <vector>

namespace kv::test {

inline const std::vector<std::string> hostile_texts = {
    "O'Brien",
    "''",
    "\\",
    "q\\\\",
    "x\\'; delete from victim where id <> 999; --",
    "x\\'))) ; delete from victim where id < 3; --",
    "zzz\\' or 1=1 --",
    "a\\'b\\\\'c",
    "'\\",
    "-- not a comment",
    "/* nor this */",
    "one; two",
    "what?",
    "{fn ucase('a')}",
    "$$ dollars $$",
    "$q$quoted$q$",
    ":name and :other",
    "tab\there",
    "cr\rand\nlf",
    "\x80 caf\xe9 \xfc\xdf \xc0\xff",
    "\"double\"",
    "\\n\\t\\x41\\101",
};

} // namespace kv::test
