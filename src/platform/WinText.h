#pragma once
#ifdef _WIN32

#include <string>

// UTF-8 text to and from the UTF-16 the Windows API takes.
namespace tarnel::wintext {
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
}  // namespace tarnel::wintext

#endif
