#pragma once

#include <map>
#include <optional>
#include <string>

// The process environment, read through one place so that tests can give a home folder and
// variables of their own.
namespace tarnel::environment {

// The variable's value; nullopt when it is not set. An empty value is returned as "".
std::optional<std::string> Get(const std::string& name);

// The user's home folder (HOME), without a trailing separator; nullopt when HOME is unset or
// empty.
std::optional<std::string> Home();

namespace testing {
using Variables = std::optional<std::map<std::string, std::string>>;
// Replaces the whole environment with these variables; nullopt restores the process's own.
// Returns the variables it replaces.
Variables SetVariables(Variables variables);
}  // namespace testing

}  // namespace tarnel::environment
