/*
 * Looks variables up in the process environment, or in a replacement map while one is set; Home
 * builds on the same lookup, so a replacement governs it too.
 */
#include "platform/Environment.h"

#include <cstdlib>
#include <utility>

namespace tarnel::environment {

namespace {
testing::Variables replacement;
}  // namespace

testing::Variables testing::SetVariables(Variables variables) {
    return std::exchange(replacement, std::move(variables));
}

std::optional<std::string> Get(const std::string& name) {
    if (replacement) {
        const auto found = replacement->find(name);
        // No fallback to getenv: a name the map lacks counts as unset.
        if (found == replacement->end()) {
            return std::nullopt;
        }
        return found->second;
    }
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> Home() {
    std::optional<std::string> home = Get("HOME");
    if (!home || home->empty()) {
        return std::nullopt;
    }
    // Stops at one character so that the root folder stays "/"; "/home/x//" becomes "/home/x".
    while (home->size() > 1 && home->back() == '/') {
        home->pop_back();
    }
    return home;
}

}  // namespace tarnel::environment
