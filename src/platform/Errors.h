#pragma once

#include <stdexcept>
#include <string>

namespace tarnel {

// File I/O failure. The message is chosen by the error number, so the player sees the same
// texts whatever the operating system calls the failure.
class EInOutError : public std::runtime_error {
  public:
    explicit EInOutError(int errorCode);
    // From a POSIX errno: the ones with a message of their own take its number; any other
    // shows as "I/O error <errno>".
    static EInOutError FromErrno(int err);
    int ErrorCode;

  private:
    EInOutError(int errorCode, const std::string& message);
};

// The error numbers that have a message of their own. The first four are the Windows system's
// own codes, so a Windows error shows its message as it is; errnos are mapped onto them.
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
// Error numbers that are not operating-system codes.
inline constexpr int kReadBeyondEndOfFile = 100;
inline constexpr int kDiskFull = 101;

std::string IoErrorMessage(int errorCode);

// Throws EInOutError(errorCode) with reason nested in it, for the window to show below the
// message.
[[noreturn]] void ThrowInOutError(int errorCode, const std::string& reason);

// The error number, in the numbering the messages are keyed on, of a POSIX errno; 0 when the
// errno has no message of its own.
int ErrorNumberFromErrno(int err);

class EIniFileException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ERegistryException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // "Invalid data type for '<valueName>'": a value that holds no text.
    static ERegistryException InvalidDataType(const std::string& valueName);
};

}  // namespace tarnel
