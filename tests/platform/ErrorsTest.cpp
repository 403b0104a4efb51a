/*
 * Checks the message and number an EInOutError carries, first for numbers given directly and then,
 * outside Windows, for errnos converted by FromErrno. Numbers that have no text of their own fall
 * back to "I/O error" and the number.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/Errors.h"

namespace tarnel {
namespace {

TEST(ErrorsTest, MessagesFollowTheErrorNumber) {
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},     {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {103, "I/O error 103"},    {112, "I/O error 112"},
    };
    for (const auto& c : cases) {
        // EXPECT_STREQ compares the characters; EXPECT_EQ on what() would compare two pointers.
        EXPECT_STREQ(EInOutError(c.code).what(), c.message);
        EXPECT_EQ(EInOutError(c.code).ErrorCode, c.code);
    }
}

// Windows reports its own error numbers, never errnos.
#ifndef _WIN32
TEST(ErrorsTest, PosixErrorsShowTheMessagesOfTheirWindowsCounterparts) {
    const struct {
        int err;
        const char* message;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EROFS, "File access denied"},
        {EISDIR, "File access denied"},
        {ETXTBSY, "File access denied"},
        {ENOSPC, "Disk full"},
        {EDQUOT, "Disk full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_STREQ(EInOutError::FromErrno(c.err).what(), c.message);
    }
    // Other errnos keep their own number, even where it collides with a mapped one (EIO is 5).
    EXPECT_EQ(std::string(EInOutError::FromErrno(EIO).what()), "I/O error " + std::to_string(EIO));
    // On Linux ENETUNREACH is 101, the number that reads "Disk full" when given to the
    // constructor, so the converted error has to stay apart from it and read "I/O error 101".
    EXPECT_EQ(std::string(EInOutError::FromErrno(ENETUNREACH).what()),
              "I/O error " + std::to_string(ENETUNREACH));
}
#endif

}  // namespace
}  // namespace tarnel
