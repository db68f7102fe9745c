// Compiled Gridforms for tests.
#pragma once

#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kv::test {

inline GfHandle compile_gridform(const std::string& source)
{
    std::string error;
    GfHandle instance = GFCOMPILE(source, &error);
    if (!instance)
        throw std::runtime_error(error + "\n" + source);
    return instance;
}

// Two groups, every kind of object, edit style and column type, and two rows.
inline GfHandle every_clause()
{
    return compile_gridform(read_file(source_path("tests/gf/definition/every_clause.srd")));
}

// Pairs of a Describe request and its answer.
using Answers = std::initializer_list<std::pair<std::string_view, std::string_view>>;

inline void expect_answers(GfInstance& instance, Answers answers)
{
    for (const auto& [request, answer] : answers)
        EXPECT_EQ(gf_describe(instance, request), answer) << request;
}

} // namespace kv::test
