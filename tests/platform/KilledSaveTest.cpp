// Saves and backup copies that die half-way, on the real file system: a child process saves in
// a loop and is killed at a random moment, and copies meet a backup that another program makes
// while ours is being written, or bytes that come out wrong. POSIX only: it needs fork and the
// system-call seam.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "WriteFaults.h"
#include "platform/FileSearch.h"
#include "platform/SafeWrite.h"

namespace tarnel::files {
namespace {

using test::Bytes;
using test::TempDir;

// Entries of folder other than the names given.
std::vector<std::string> Others(const std::string& folder, const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const std::string& name : test::FolderEntries(folder)) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            others.push_back(name);
        }
    }
    return others;
}

// The name the safe write and the copy give their temporary files.
bool IsOurTemporary(const std::string& name) {
    return name.size() == 14 && name.rfind(".tarnel-", 0) == 0;
}

struct Loop {
    const char* what;
    int rounds;
    // Runs in the child until it is killed: save i writes images[i % 2].
    void (*run)(const std::string& path, const std::string& backup, const Bytes* images);
};

const Loop kLoops[] = {
    {"saves", 200,
     [](const std::string& path, const std::string&, const Bytes* images) {
         for (unsigned i = 1;; ++i) {
             SafeWriteFile(path, images[i % 2]);
         }
     }},
    {"backup copies between saves", 100,
     [](const std::string& path, const std::string& backup, const Bytes* images) {
         // A file written just now is waited for; dated back, each copy starts at once.
         const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
         for (unsigned i = 1;; ++i) {
             ::unlink(backup.c_str());
             CopyFileNew(path, backup);
             SafeWriteFile(path, images[i % 2]);
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         }
     }},
};

// The saving child process, killed and reaped however a round ends, so that no saver outlives
// a failed check.
struct Saver {
    explicit Saver(pid_t id) : pid(id) {}
    ~Saver() {
        if (pid > 0) {
            Kill();
        }
    }
    // Returns the wait status.
    int Kill() {
        int status = 0;
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return status;
    }
    pid_t pid;
};

// A child saves in a loop; the parent reads the file while it runs, kills it at a random moment
// and looks at what is left. Each round may leave the one temporary the killed call had made.
TEST(KilledSaveTest, TheFileIsAlwaysTheOldOrTheNewImageAndTheBackupIsNeverPartial) {
    const Bytes images[2] = {test::SeededImage(0x11), test::SeededImage(0x22)};
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to several saves long, so kills land before, in and between saves.
    std::uniform_int_distribution<int> waitMicroseconds(0, 30000);

    for (const Loop& loop : kLoops) {
        SCOPED_TRACE(loop.what);
        TempDir dir;
        const std::string path = dir.File("Bob_alpha.opt");
        const std::string backup = dir.File("Bob_alpha.bak");
        test::WriteBytes(path, images[0]);
        std::size_t strays = 0;
        for (int round = 0; round < loop.rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            Saver saver(::fork());
            ASSERT_GE(saver.pid, 0) << "fork: " << errno;
            if (saver.pid == 0) {
                try {
                    loop.run(path, backup, images);
                } catch (...) {
                }
                ::_exit(3);  // a save failed: the parent sees no kill
            }
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::microseconds(waitMicroseconds(random));
            do {
                const Bytes seen = test::ReadBytes(path);
                ASSERT_TRUE(seen == images[0] || seen == images[1])
                    << "a reader saw " << seen.size() << " bytes of neither image";
            } while (std::chrono::steady_clock::now() < until);
            const int status = saver.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the saving child stopped by itself, status " << status;

            const Bytes left = test::ReadBytes(path);
            ASSERT_TRUE(left == images[0] || left == images[1])
                << left.size() << " bytes of neither image";
            if (FileExists(backup)) {
                const Bytes copy = test::ReadBytes(backup);
                ASSERT_TRUE(copy == images[0] || copy == images[1])
                    << "a backup of " << copy.size() << " bytes of neither image";
            }
            const std::vector<std::string> others =
                Others(dir.Path(), {"Bob_alpha.opt", "Bob_alpha.bak"});
            for (const std::string& name : others) {
                ASSERT_TRUE(IsOurTemporary(name)) << name;
            }
            ASSERT_LE(others.size(), strays + 1) << "more than one temporary from one killed call";
            strays = others.size();
        }
        // What interrupted calls leave behind: hidden temporaries nothing removes later.
        ::testing::Test::RecordProperty(
            std::string("strays after killed ") + loop.what,
            std::to_string(strays) + " of " + std::to_string(loop.rounds));
    }
}

TEST(KilledSaveTest, ACopyThatFailsLeavesNoBackupAndNoTemporary) {
    const test::faults::Case cases[] = {
        {"disk full", test::faults::DiskFull, "Disk full"},
        {"disk full half-way", test::faults::DiskFullHalfWay, "Disk full"},
        {"sync fails", test::faults::SyncFails, "I/O error " + std::to_string(EIO)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::WriteBytes(dir.File("Bob_alpha.opt"), test::SeededImage(0x44));
        test::SeamGuard fault(&testing::SetOps, test::faults::Faulty(c.install));
        const CopyResult result = CopyFileNew(dir.File("Bob_alpha.opt"), dir.File("Bob_alpha.bak"));
        fault.Restore();
        EXPECT_EQ(result.Status, CopyStatus::Failed);
        EXPECT_EQ(result.Reason, c.message);
        EXPECT_EQ(test::FolderEntries(dir.Path()), std::vector<std::string>{"Bob_alpha.opt"});
        EXPECT_EQ(test::ReadBytes(dir.File("Bob_alpha.opt")), test::SeededImage(0x44));
    }
}

}  // namespace
}  // namespace tarnel::files
