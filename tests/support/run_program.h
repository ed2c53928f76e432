#pragma once
// Runs a built program as a user would, from a test: its exit status and what
// it wrote to standard error. A run that hangs is killed after a minute.
#include <functional>
#include <string>
#include <vector>

namespace quorest::test {

struct ProgramRun {
    int status = -1;  // exit status; 128 + N when killed by signal N
    std::string err;  // standard error
};

struct ProgramSetup {
    std::string stdoutTo = "/dev/null";  // a file (or device) for standard output
    std::vector<std::string> unsetEnv;   // variables the program must not see
    std::vector<std::pair<std::string, std::string>> setEnv;
    long fileSizeLimit = -1;  // bytes: a disk that fills up (writes beyond fail)
    int user = -1;            // a user (and group) id to run as: another player (needs root)
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const ProgramSetup& setup = {});

// The same in two halves, for programs that run side by side: start each,
// then wait for each.
struct StartedProgram {
    int pid = -1;
    std::string errDir;
};
StartedProgram startProgram(const std::string& program, const std::vector<std::string>& args,
                            const ProgramSetup& setup = {});
ProgramRun finishProgram(const StartedProgram& started);
// The built `quorest` program.
std::string quorestProgram();

}  // namespace quorest::test
