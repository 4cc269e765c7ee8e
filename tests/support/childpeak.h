#pragma once

#include <functional>

// Skips a memory-measuring test under AddressSanitizer, which keeps freed memory in quarantine.
#if defined(__SANITIZE_ADDRESS__)
#define QB_SKIP_UNDER_ADDRESS_SANITIZER() QSKIP("AddressSanitizer keeps freed memory in quarantine")
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_SKIP_UNDER_ADDRESS_SANITIZER() QSKIP("AddressSanitizer keeps freed memory in quarantine")
#endif
#endif
#ifndef QB_SKIP_UNDER_ADDRESS_SANITIZER
#define QB_SKIP_UNDER_ADDRESS_SANITIZER() static_cast<void>(0)
#endif

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Peak resident memory (KiB) of a child process that runs work, -1 when it failed; the child shares the
// parent's pages, so the difference between two children is what work itself took.
inline long childPeakKiB(const std::function<void()> &work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}
