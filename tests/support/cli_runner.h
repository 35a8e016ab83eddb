// Runs the velnor-cli of this build (or the one VELNOR_CLI names) and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace velnor::test {

// UTF-8 text from a u8 literal (narrow literals are compiled to the internal encoding).
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct CliResult {
  int status = -1;
  std::string out;  // UTF-8
  std::string err;  // UTF-8
  // The row lines before "--", each split at TAB.
  std::vector<std::vector<std::string>> Rows() const;
};

// The velnor-cli the tests run: VELNOR_CLI, else the one of this build.
std::string CliPath();

// Arguments in UTF-8. The settings folder is a fresh temporary folder unless --config is given.
CliResult RunCli(const std::vector<std::string>& args);

// Starts velnor-cli with these arguments (output discarded) and returns its process id, for
// tests that stop or kill it midway; the caller waits for it.
int StartCli(const std::vector<std::string>& args);

}  // namespace velnor::test
