#pragma once
// The level compiler (tools/velmor_compile_level) run as a user runs it, in a data folder of the
// test's own. A test program that uses it depends on the compiler's target, whose path the build
// writes to TestPaths.h (tests/CMakeLists.txt).

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace velmor::test {

// Runs the level compiler in `folder` with `args`, its output (both streams) into `log`, its
// scratch folder under `folder`; its exit code, -1 when it did not run to an end.
inline int RunLevelCompiler(const std::string& folder, const std::vector<std::string>& args,
                            const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || chdir(folder.c_str()) != 0) _exit(126);
    setenv("TMPDIR", folder.c_str(), 1);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv{const_cast<char*>(VELMOR_COMPILE_LEVEL)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VELMOR_COMPILE_LEVEL, argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace velmor::test
