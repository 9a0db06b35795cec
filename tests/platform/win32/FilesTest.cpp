/*
 * Tests the file helpers in win32 against a real file system. The helpers cover atomic whole-file
 * writes (the mode of a new or replaced file, replacement by a new file, failure under a size
 * limit or with a missing folder), whole-file reads that tell missing from empty and from
 * unreadable, keeping damaged files under numbered names with or without the kernel's no-replace
 * rename, folder creation, and case-insensitive lookup. Each test works in a TempDir of its own.
 * ScopedUmask and FileSizeLimit change state for the whole process only while they live, and
 * WithoutNoReplaceRename confines its seccomp filter to a thread that ends before it returns.
 */
#include "platform/win32/Files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Holds the process's umask at Mask while it lives.
class ScopedUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back; copying is deleted
    // because each copy would restore the saved mask again when it died.
    explicit ScopedUmask(mode_t Mask) : saved_(::umask(Mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

// Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits; a
// failed stat fails the test and yields 0.
mode_t ModeOf(const std::string& Path) {
    struct stat st = {};
    EXPECT_EQ(::stat(Path.c_str(), &st), 0) << Path;
    return st.st_mode & 07777;
}

// The new-file cases follow 0666 & ~umask, for example 0666 & ~027 = 0640.
struct ModeCase {
    const char* name;
    mode_t umask;
    int existing; // the mode of the file replaced; -1: there is none
    mode_t expected;
};

class WrittenMode : public ::testing::TestWithParam<ModeCase> {};

// A new stored file gets the permissions any new file of the user gets (0666 less the umask); a file that is
// replaced keeps the permissions it had, whatever the umask.
TEST_P(WrittenMode, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode) {
    const ModeCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("HistoryList");
    // The old contents are longer than "new", so a write that did not truncate would leave
    // trailing bytes that ReadFile would show.
    if (c.existing >= 0) {
        WriteFile(file, "old contents that are longer");
        // The chmod comes after the write so the mode is exact whatever umask WriteFile ran under.
        ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    {
        // The inner block limits the test's umask to the one write and restores the process's mask
        // before anything else runs.
        ScopedUmask mask(c.umask);
        ASSERT_TRUE(win32::WriteFileAtomically(file, "new"));
    }
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(ModeOf(file), c.expected) << std::oct << ModeOf(file);
}

// The last case starts from 06750 and expects 0750: the setuid and setgid bits are dropped and the
// permission bits are kept.
INSTANTIATE_TEST_SUITE_P(Cases, WrittenMode,
                         ::testing::Values(ModeCase{"NewUnderTheUsualUmask", 022, -1, 0644},
                                           ModeCase{"NewUnderAPrivateUmask", 077, -1, 0600},
                                           ModeCase{"NewUnderAGroupUmask", 027, -1, 0640},
                                           ModeCase{"PrivateFileStaysPrivate", 022, 0600, 0600},
                                           ModeCase{"SharedFileStaysShared", 077, 0664, 0664},
                                           ModeCase{"ReadOnlyFileStaysReadOnly", 022, 0444, 0444},
                                           ModeCase{"SetIdBitsAreNotCarried", 022, 06750, 0750}),
                         testing_support::CaseName());

TEST(WriteFileAtomically, NewFileReplacesTheOldOneInsteadOfRewritingIt) {
    TempDir dir;
    WriteFile(dir.File("list"), "old");
    // A second name of the old file: a write in place would show through it.
    std::filesystem::create_hard_link(dir.File("list"), dir.File("second-name"));
    ASSERT_TRUE(win32::WriteFileAtomically(dir.File("list"), "new"));
    EXPECT_EQ(ReadFile(dir.File("list")), "new");
    // The second name still reads "old", so the old file's data was never touched; "list" now
    // names a different file.
    EXPECT_EQ(ReadFile(dir.File("second-name")), "old");
}

// Holds the process's file size limit at Bytes while it lives: writes past it fail with EFBIG, for root too.
class FileSizeLimit {
public:
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with the
    // signal ignored, the write fails with EFBIG instead. Only the soft limit is lowered, so the
    // saved limit can be set again later.
    explicit FileSizeLimit(rlim_t Bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the old SIGXFSZ handler, so no write between the two steps can
    // meet the low limit with the signal live.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_ = {};
    void (*oldHandler_)(int) = nullptr;
};

TEST(WriteFileAtomically, WriteThatCannotFinishLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string old = "[PlayControl]\r\nLastPos=12\r\n";
    WriteFile(dir.File("Default.ini"), old);
    {
        // A 1024-byte limit against 4096 bytes of content makes the write of the temporary fail,
        // reported as file_too_large.
        FileSizeLimit limit(1024);
        std::error_code error;
        EXPECT_FALSE(win32::WriteFileAtomically(dir.File("Default.ini"), std::string(4096, 'x'), error));
        EXPECT_EQ(error, std::errc::file_too_large) << error.message();
    }
    EXPECT_EQ(ReadFile(dir.File("Default.ini")), old);
    // Only Default.ini may remain; a leftover temporary would make the count 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1) << "the temporary file is removed";
}

TEST(WriteFileAtomically, MissingFolderFailsWithoutCreatingAnything) {
    TempDir dir;
    std::error_code error;
    // The missing parent folder yields ENOENT, and the write does not create "none" to get past
    // it.
    EXPECT_FALSE(win32::WriteFileAtomically(dir.File("none/list"), "x", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
    EXPECT_FALSE(win32::DirectoryExists(dir.File("none")));
}

TEST(ReadWholeFile, MissingFileIsNotEmptyFile) {
    TempDir dir;
    WriteFile(dir.File("empty"), "");
    // The empty file reads as an empty string and the missing one as nullopt, so callers can tell
    // the two apart.
    EXPECT_EQ(win32::ReadWholeFile(dir.File("empty")), std::string());
    EXPECT_EQ(win32::ReadWholeFile(dir.File("missing")), std::nullopt);
}

TEST(ReadWholeFile, ReadsMoreThanOneBufferWhole) {
    TempDir dir;
    std::string text;
    // The numbers and CR LF pairs come to 128,890 bytes: 30 + 360 + 4,500 + 54,000 + 70,000.
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + "\r\n";
    WriteFile(dir.File("big"), text);
    EXPECT_EQ(win32::ReadWholeFile(dir.File("big")), text);
}

TEST(ReadWholeFile, ReadErrorIsAResultTellingUnreadableFromMissing) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    std::error_code error;
    // The folder opens but its read fails: that must come back, not escape as an exception.
    EXPECT_EQ(win32::ReadWholeFile(dir.File("folder"), error), std::nullopt);
    EXPECT_EQ(error, std::errc::is_a_directory);
    // The overload without an error code reports the same failure only as nullopt.
    EXPECT_EQ(win32::ReadWholeFile(dir.File("folder")), std::nullopt);
    EXPECT_EQ(win32::ReadWholeFile(dir.File("missing"), error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    WriteFile(dir.File("file"), "x");
    // A successful read clears the error left set by the call before it, which the next line
    // checks.
    EXPECT_EQ(win32::ReadWholeFile(dir.File("file"), error), "x");
    EXPECT_FALSE(error);
}

// Runs Steps on a thread of its own on which the no-replace rename (renameat2) fails with EINVAL, as on a
// file system that does not offer it; the filter stays with that thread. False when the kernel refuses the
// filter.
bool WithoutNoReplaceRename(const std::function<void()>& Steps) {
    // The thread sets filtered and the caller reads it only after join, so the read sees the
    // thread's write.
    bool filtered = false;
    std::thread thread([&] {
        // The filter loads the syscall number; on renameat2 the jump falls through to return
        // EINVAL, and any other call skips one instruction to ALLOW.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        // An unprivileged process may install a filter only after setting no_new_privs; without
        // the thread-sync flag the filter binds the calling thread only, which is why it runs on a
        // thread of its own. Steps runs only when both calls succeed.
        filtered = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                   ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        if (filtered)
            Steps();
    });
    thread.join();
    return filtered;
}

struct RenameCase {
    const char* name;
    bool withoutNoReplace;
};

class KeepDamagedFile : public ::testing::TestWithParam<RenameCase> {};

// Each damaged file is kept under a name of its own, in order (".bad", ".bad.2" .. ".bad.5"), never over one
// kept before; the sixth replaces the oldest kept. Only a regular file is moved. The same where the file
// system has no no-replace rename.
TEST_P(KeepDamagedFile, KeepsEachUnderANumberedNameFiveAtMost) {
    TempDir dir;
    const std::string path = dir.File("registry");
    const auto aged = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const char* expected[] = {"registry.bad", "registry.bad.2", "registry.bad.3", "registry.bad.4",
                              "registry.bad.5"};
    // The five files are written moments apart, and registry.bad.3 is then set an hour back so
    // that it is the oldest; the sixth damaged file must therefore take the name registry.bad.3.
    const auto steps = [&] {
        for (int i = 0; i < 5; ++i) {
            WriteFile(path, "damage " + std::to_string(i));
            EXPECT_EQ(win32::KeepDamagedFile(path), dir.File(expected[i]));
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        std::error_code error;
        std::filesystem::last_write_time(dir.File("registry.bad.3"), aged, error);
        EXPECT_FALSE(error) << error.message();
        WriteFile(path, "damage 5");
        EXPECT_EQ(win32::KeepDamagedFile(path), dir.File("registry.bad.3")) << "the oldest goes";

        // A missing path and a folder both give nullopt, and the folder stays where it is (checked
        // below).
        EXPECT_EQ(win32::KeepDamagedFile(dir.File("missing")), std::nullopt);
        std::filesystem::create_directory(dir.File("folder"));
        EXPECT_EQ(win32::KeepDamagedFile(dir.File("folder")), std::nullopt);
    };
    // Under the filter, renameat2 on "a" and "b" must first fail with EINVAL to prove the filter
    // is active; a failed ASSERT there only leaves the lambda, skipping steps. GTEST_SKIP applies
    // only when the kernel refuses the filter.
    if (!GetParam().withoutNoReplace) {
        steps();
    } else if (!WithoutNoReplaceRename([&] {
                   ASSERT_EQ(::renameat2(AT_FDCWD, "a", AT_FDCWD, "b", RENAME_NOREPLACE), -1);
                   ASSERT_EQ(errno, EINVAL);
                   steps();
               })) {
        GTEST_SKIP() << "the kernel refuses a seccomp filter here";
    }
    // Index 2 is left out of the loop because registry.bad.3 now holds the sixth damage.
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(ReadFile(dir.File(expected[i])), "damage " + std::to_string(i));
    EXPECT_EQ(ReadFile(dir.File("registry.bad.3")), "damage 5");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KeepDamagedFile,
                         ::testing::Values(RenameCase{"WithTheNoReplaceRename", false},
                                           RenameCase{"WithoutIt", true}),
                         testing_support::CaseName());

// FileExists is false for the created folder, so it reports regular files and not folders.
TEST(ForceDirectories, CreatesParents) {
    TempDir dir;
    EXPECT_TRUE(win32::ForceDirectories(dir.File("a/b/c")));
    EXPECT_TRUE(win32::DirectoryExists(dir.File("a/b/c")));
    EXPECT_FALSE(win32::FileExists(dir.File("a/b/c")));
}

// max_normal_btn.bmp is found exactly even though Max_Normal_Btn.bmp also matches in any case, so
// an exact match comes first. A name with no match, even one in a missing folder, comes back
// unchanged.
TEST(FindFileNoCase, ExactNameFirstThenAnyCaseThenUnchanged) {
    TempDir dir;
    WriteFile(dir.File("Sound_Normal_btn.bmp"), "a");
    WriteFile(dir.File("Max_Normal_Btn.bmp"), "b");
    WriteFile(dir.File("max_normal_btn.bmp"), "c");
    EXPECT_EQ(win32::FindFileNoCase(dir.File("Sound_normal_btn.bmp")), dir.File("Sound_Normal_btn.bmp"));
    EXPECT_EQ(win32::FindFileNoCase(dir.File("max_normal_btn.bmp")), dir.File("max_normal_btn.bmp"));
    EXPECT_EQ(win32::FindFileNoCase(dir.File("Missing.bmp")), dir.File("Missing.bmp"));
    EXPECT_EQ(win32::FindFileNoCase(dir.File("none/x.bmp")), dir.File("none/x.bmp"));
}

} // namespace
