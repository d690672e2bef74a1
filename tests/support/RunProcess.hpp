#pragma once
// Runs a program with an argument vector (no shell) and collects what it prints.
#include <string>
#include <vector>

namespace brevo::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when it could not start or was killed by a signal
  std::string output;  // standard output and standard error together
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

}  // namespace brevo::test
