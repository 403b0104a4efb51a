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

// Error numbers that are not operating-system codes.
inline constexpr int kReadBeyondEndOfFile = 100;
inline constexpr int kDiskFull = 101;

std::string IoErrorMessage(int errorCode);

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
};

}  // namespace tarnel
