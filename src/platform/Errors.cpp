/*
 * Turns error numbers and POSIX errnos into exceptions with a fixed set of messages. An errno is
 * first mapped to the program's own numbering, and the number then picks the text; one without a
 * mapping is shown by its value.
 */
#include "platform/Errors.h"

#include <cerrno>
#include <exception>

namespace tarnel {

EInOutError::EInOutError(int errorCode)
    : std::runtime_error(IoErrorMessage(errorCode)), ErrorCode(errorCode) {}

// Takes the text from the caller, for a code that must not be looked up in IoErrorMessage.
EInOutError::EInOutError(int errorCode, const std::string& message)
    : std::runtime_error(message), ErrorCode(errorCode) {}

EInOutError EInOutError::FromErrno(int err) {
    const int number = ErrorNumberFromErrno(err);
    // errno values overlap the message numbers (EIO is 5), so an unmapped one keeps its own text.
    return number != 0 ? EInOutError(number) : EInOutError(err, "I/O error " + std::to_string(err));
}

ERegistryException ERegistryException::InvalidDataType(const std::string& valueName) {
    return ERegistryException("Invalid data type for '" + valueName + "'");
}

void ThrowInOutError(int errorCode, const std::string& reason) {
    try {
        // throw_with_nested captures the exception being handled, so the reason is thrown and
        // caught first just to become that one. Called outside a handler, it would nest nothing.
        throw std::runtime_error(reason);
    } catch (const std::runtime_error&) {
        std::throw_with_nested(EInOutError(errorCode));
    }
}

std::string IoErrorMessage(int errorCode) {
    switch (errorCode) {
        case kFileNotFound:
            return "File not found";
        case kInvalidFilename:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kFileAccessDenied:
            return "File access denied";
        case kReadBeyondEndOfFile:
            return "Read beyond end of file";
        case kDiskFull:
            return "Disk full";
        default:
            return "I/O error " + std::to_string(errorCode);
    }
}

int ErrorNumberFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
#ifdef EROFS
        case EROFS:
#endif
        case EISDIR:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return kFileAccessDenied;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return kDiskFull;
        default:
            // None of the message numbers is 0, so FromErrno can take it as "no mapping".
            return 0;
    }
}

}  // namespace tarnel
