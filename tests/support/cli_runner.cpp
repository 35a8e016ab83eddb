/*
 * Runs the velnor-cli binary in a forked child through execv and collects what it prints. RunCli
 * makes a fresh temporary folder holding the captured standard output, the captured standard error
 * and a settings folder. It waits for the child, reads both files back and removes the folder.
 * StartCli only launches the binary and returns the process id. CliResult::Rows splits the
 * captured output into tab-separated cells.
 */
#include "support/cli_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velnor::test {

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// execv's view of the arguments; they must outlive it.
std::vector<char*> ExecArgs(std::vector<std::string>& argv) {
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  return cargs;
}

}  // namespace

std::string CliPath() {
  const char* cli = std::getenv("VELNOR_CLI");
  // An empty VELNOR_CLI counts as unset, so the path fixed at build time is used.
  return cli && *cli ? cli : VELNOR_CLI_PATH;
}

std::vector<std::vector<std::string>> CliResult::Rows() const {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(out);
  std::string line;
  // Only lines before the first "--" become rows; a trailing tab gives an empty last cell, so
  // "a\tb\t" yields three cells.
  while (std::getline(in, line) && line != "--") {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = line.find('\t', start);
      // When no tab is left, tab - start wraps to a huge count and substr takes the rest of the
      // line.
      cells.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(cells);
  }
  return rows;
}

CliResult RunCli(const std::vector<std::string>& args) {
  CliResult result;
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "velnor-cli-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; if it fails, the result keeps status -1 and empty
  // output.
  if (!mkdtemp(tmpl.data())) return result;
  std::string outPath = tmpl + "/out", errPath = tmpl + "/err", config = tmpl + "/config";
  fs::create_directory(config);

  std::vector<std::string> argv{CliPath()};
  bool hasConfig = false;
  // Only an exact "--config" argument counts; otherwise the fresh folder is passed first, ahead of
  // the caller's arguments.
  for (const std::string& a : args) hasConfig = hasConfig || a == "--config";
  if (!hasConfig) {
    argv.push_back("--config");
    argv.push_back(config);
  }
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs = ExecArgs(argv);

  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    setenv("VELNOR_CONFIG_DIR", config.c_str(), 1);
    execv(cargs[0], cargs.data());
    // Reached only when execv fails, so a binary that cannot be started shows up as status 127.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = Slurp(outPath);
  result.err = Slurp(errPath);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return result;
}

int StartCli(const std::vector<std::string>& args) {
  std::vector<std::string> argv{CliPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs = ExecArgs(argv);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  return pid;
}

}  // namespace velnor::test
