// Checks that must run in a process of their own: as another user, or with
// an environment the test process must keep.
#pragma once

#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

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

// A user id without a password entry: a user whose home nobody knows.
inline uid_t UserWithoutPasswordEntry() {
    uid_t uid = 40000;
    while (getpwuid(uid)) ++uid;
    return uid;
}

}  // namespace quorin::test
