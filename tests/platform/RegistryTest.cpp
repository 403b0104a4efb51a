#include <gtest/gtest.h>

#include "Registry.h"

namespace tarnel::registry {
namespace {

#ifndef _WIN32
TEST(RegistryTest, WithoutARegistryNoKeyOpens) {
    std::string value = "stale";
    EXPECT_FALSE(ReadLocalMachineString("SOFTWARE\\Any", "Path", value));
    EXPECT_EQ(value, "");
}
#endif

}  // namespace
}  // namespace tarnel::registry
