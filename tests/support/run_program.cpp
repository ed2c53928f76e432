/*
 * Starts a program in a forked child with its output redirected and its surroundings adjusted,
 * then collects its exit status and error text. startProgram creates a temporary folder for
 * standard error and hands it on with the process id; finishProgram waits, reads the file and
 * deletes the folder, so it is called once per start.
 */
#include "tests/support/run_program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/paths.h"

namespace quorest::test {

std::string quorestProgram() { return binaryDir() + "/app/quorest"; }

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const ProgramSetup& setup) {
    return finishProgram(startProgram(program, args, setup));
}

StartedProgram startProgram(const std::string& program, const std::vector<std::string>& args,
                            const ProgramSetup& setup) {
    const std::string errDir = tempDir("program-stderr"), errFile = errDir + "/stderr";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    cargv.reserve(argv.size() + 1);
    // These pointers refer into argv's strings, which must stay untouched until execv; the null
    // after them ends the list.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(setup.stdoutTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Setup failures have their own statuses: 120 for the output files, 122 for the change of
        // user, 121 when execv returns. _exit keeps the child from running the test's exit
        // handlers.
        if (out < 0 || err < 0) ::_exit(120);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // Removal comes first, so a variable named in both lists ends up set.
        for (const auto& v : setup.unsetEnv) ::unsetenv(v.c_str());
        for (const auto& [k, v] : setup.setEnv) ::setenv(k.c_str(), v.c_str(), 1);
        if (setup.fileSizeLimit >= 0) {
            // Writes beyond the limit fail with EFBIG instead of killing the program.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        // The user id goes last, since giving up root also gives up the right to change groups.
        if (setup.user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(setup.user)) != 0 ||
                                ::setuid(static_cast<uid_t>(setup.user)) != 0))
            ::_exit(122);
        ::alarm(60);  // survives exec: a program that hangs is killed
        ::execv(program.c_str(), cargv.data());
        ::_exit(121);
    }
    return {static_cast<int>(child), errDir};
}

ProgramRun finishProgram(const StartedProgram& started) {
    const pid_t child = started.pid;
    const std::string errFile = started.errDir + "/stderr";
    ProgramRun run;
    int status = 0;
    // A failed fork leaves the status at -1. A program ended by the alarm, signal 14, gives 128 +
    // 14 = 142.
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    run.err = ss.str();
    std::filesystem::remove_all(started.errDir);
    return run;
}

}  // namespace quorest::test
