// Prints the title of every visible top-level window, one a line, in UTF-8. tools/test-windows
// runs it beside an installed Tarnel, in the same Wine prefix, to read what the program shows.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK PrintTitle(HWND window, LPARAM) {
    wchar_t title[512];
    const int length = IsWindowVisible(window) ? GetWindowTextW(window, title, 512) : 0;
    if (length > 0) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, title, length, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, title, length, utf8.data(), size, nullptr, nullptr);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fputc('\n', stdout);
    }
    return TRUE;
}

}  // namespace

int main() {
    return EnumWindows(PrintTitle, 0) ? 0 : 1;
}
