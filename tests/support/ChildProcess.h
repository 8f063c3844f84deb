// Checks that must run in a process of their own: as another user, or with
// an environment the test process must keep.
#pragma once

#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace quorin::test {

// Runs Check in a child process and answers its exit code, -1 when the child
// did not end normally. With Uid, the child first becomes that user in group
// nobody (65534); only root can, so callers skip otherwise. Exit code 90: the
// child could not change user.
inline int InChildProcess(const std::function<int()>& Check, std::optional<uid_t> Uid = std::nullopt) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (Uid && (setgid(65534) != 0 || setuid(*Uid) != 0)) _exit(90);
        _exit(Check());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The unprivileged user permission checks run as.
inline constexpr uid_t NobodyUid = 65534;

// Runs Check, which uses GoogleTest's assertions, as a user whom file
// permissions stop. As root (CI) that is a child process that becomes nobody
// after Folder and everything in it were handed to nobody; the child prints its
// own failures and its exit code counts here. Any other user runs Check in place.
inline void AsOrdinaryUser(const std::filesystem::path& Folder, const std::function<void()>& Check) {
    if (geteuid() != 0) {
        Check();
        return;
    }
    std::error_code ec;
    lchown(Folder.c_str(), NobodyUid, 65534);
    for (auto it = std::filesystem::recursive_directory_iterator(Folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        lchown(it->path().c_str(), NobodyUid, 65534);
    const int code = InChildProcess(
        [&] {
            Check();
            const int failed = ::testing::Test::HasFailure() ? 1 : 0;
            std::fflush(stdout);
            std::fflush(stderr);
            return failed;
        },
        NobodyUid);
    EXPECT_EQ(code, 0) << "the check as user nobody failed (90: could not become nobody); its messages are above";
}

// A user id without a password entry: a user whose home nobody knows.
inline uid_t UserWithoutPasswordEntry() {
    uid_t uid = 40000;
    while (getpwuid(uid)) ++uid;
    return uid;
}

}  // namespace quorin::test
