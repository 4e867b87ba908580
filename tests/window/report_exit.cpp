// Runs a program as its child and records how it ended, from the wait status itself: the
// kernel's own note of whether it dumped a core, which holds wherever the machine sends cores.
//
//   report-exit FILE PROGRAM [ARGS...]
//
// Writes the child's pid as the first line of FILE as soon as it is started, and when the child
// has ended a second line: "exit N", or "signal N core" or "signal N no-core". Exits as the
// child did: N, or 128 + N for a signal. Signals sent to the child's pid reach the child alone;
// the child keeps every signal disposition this program was started with.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: report-exit FILE PROGRAM [ARGS...]\n");
        return 2;
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (!report) {
        std::fprintf(stderr, "report-exit: %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("report-exit: fork");
        return 2;
    }
    if (child == 0) {
        std::fclose(report);
        ::execvp(argv[2], argv + 2);
        std::fprintf(stderr, "report-exit: %s: %s\n", argv[2], std::strerror(errno));
        ::_exit(127);
    }
    std::fprintf(report, "%d\n", static_cast<int>(child));
    std::fflush(report);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("report-exit: waitpid");
            return 2;
        }
    }
    int code = 0;
    if (WIFSIGNALED(status)) {
        std::fprintf(report, "signal %d %s\n", WTERMSIG(status),
                     WCOREDUMP(status) ? "core" : "no-core");
        code = 128 + WTERMSIG(status);
    } else {
        std::fprintf(report, "exit %d\n", WEXITSTATUS(status));
        code = WEXITSTATUS(status);
    }
    std::fclose(report);
    return code;
}
