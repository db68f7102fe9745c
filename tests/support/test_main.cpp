/*
 * Runs the Google tests inside one sandbox, reporting support faults as test failures.
 */
#include "support/sandbox.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const kv::test::Sandbox sandbox;
    kv::test::set_fault_reporter([](std::string_view text) { ADD_FAILURE() << text; });
    return RUN_ALL_TESTS();
}
