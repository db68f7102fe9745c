#include "support/sandbox.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const kv::test::Sandbox sandbox;
    return RUN_ALL_TESTS();
}
