// Parts of the file layer that are the same on every platform.

#include <utility>

#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/FileRead.h"
#include "platform/FileSearch.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "text/Ascii.h"

namespace tarnel::files {

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

std::size_t NamePartStart(const std::string& path) {
    std::size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) {
        --i;
    }
    return i;
}

std::string& ProgramPathOverride() {
    static std::string path;
    return path;
}

}  // namespace

std::string testing::SetProgramPath(std::string path) {
    return std::exchange(ProgramPathOverride(), std::move(path));
}

std::function<void()>& testing::CopyChunkHook() {
    static std::function<void()> hook;
    return hook;
}

void ThrowFileReplaced() {
    ThrowInOutError(kFileAccessDenied, kFileReplacedReason);
}

void ThrowFileMoved() {
    ThrowInOutError(kFileAccessDenied, kFileMovedReason);
}

std::string ProgramPath() {
    return ProgramPathOverride().empty() ? SystemProgramPath() : ProgramPathOverride();
}

char PathDelimiter() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: linear for the patterns the editor uses and never
    // worse than quadratic.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || ascii::Lower(pattern[p]) == ascii::Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::size_t start = NamePartStart(path);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) {
        return path + ext;
    }
    return path.substr(0, dot) + ext;
}

std::string ExtractFileName(const std::string& path) {
    return path.substr(NamePartStart(path));
}

std::string ExtractFilePath(const std::string& path) {
    return path.substr(0, NamePartStart(path));
}

}  // namespace tarnel::files
