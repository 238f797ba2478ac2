// Runs a check with the permission bits in force even when the tests run
// as root. The check runs in a child process that keeps its user but gives
// up every capability, so root's own files answer to their owner bits while
// every folder on the way to them stays reachable, wherever the test folder
// lives and however closed its parents are to other users.
#pragma once

#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zvtest {

// Runs `check` in a child process once `enter` has set the child up. The
// child's exit code: 0 when `check` holds, 1 when it does not, 2 when
// `enter` failed, -1 when no child ran.
inline int RunInChild(const std::function<bool()>& enter, const std::function<bool()>& check)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (!enter())
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs `check` in a child that has given up every capability; the result
// as for RunInChild.
inline int RunWithoutPrivileges(const std::function<bool()>& check)
{
    return RunInChild(
        [] {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
            return ::syscall(SYS_capset, &header, none) == 0;
        },
        check);
}

} // namespace zvtest
