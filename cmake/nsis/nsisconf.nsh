; Read by makensis before every script it builds for Tarnel (NSISCONFDIR names this folder).
; CPack's script leaves the target at makensis's default, a 32-bit installer; Tarnel is a
; 64-bit program, and a 32-bit installer does not run where Windows (or Wine) has no 32-bit side.
Target amd64-unicode
