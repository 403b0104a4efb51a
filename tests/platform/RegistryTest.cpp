/*
 * Reads a machine-wide registry string off Windows, under a scoped environment, and expects
 * nullopt instead of an error.
 */
#include <gtest/gtest.h>

#include "platform/Registry.h"
#ifndef _WIN32
#include "WinePrefix.h"
#endif

namespace tarnel::registry {
namespace {

#ifndef _WIN32
TEST(RegistryTest, WithoutAWinePrefixNoKeyOpens) {
    const test::ScopedEnvironment nothing;
    EXPECT_EQ(ReadLocalMachineString("SOFTWARE\\Any", "Path"), std::nullopt);
}
#endif

}  // namespace
}  // namespace tarnel::registry
