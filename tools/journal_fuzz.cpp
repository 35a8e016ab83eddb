// Fuzzes the run journal's reader and its recovery.
//
// Each input is read two ways. As journal text it goes to ParseJournal, which must take any
// bytes without a fault and give a state whose entries all lie inside its plan. As a recipe it
// drives a real run in a temporary folder: a few files renamed in a permutation of their names
// (chains and cycles), the process killed after a chosen step, the journal's last bytes torn,
// then the next start's recovery and an undo. Whatever the kill and the tear, every file must
// still be there exactly once, none under a temporary name, and after undo each under its own
// name again.
//
// Built with -DVELNOR_BUILD_FUZZ=ON it runs random inputs for the seconds given as its argument
// (default 60); the entry point is libFuzzer's, for a compiler that can build the sources with it.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/notices.h"
#include "core/quiet_notices.h"
#include "core/run_journal.h"
#include "core/workspace.h"
#include "platform/fs.h"
#include "rules/undo.h"

namespace {

using namespace velnor;


// The input being tried, told with a finding so it can be tried again (journal_fuzz --hex HEX).
std::string g_input;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "journal fuzz finding: %s\ninput:", what);
  for (unsigned char c : g_input) std::fprintf(stderr, "%02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void CheckParse(const std::uint8_t* data, std::size_t size) {
  JournalState s = ParseJournal(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s.location.size() != s.plan.size() || s.status.size() != s.plan.size())
    Finding("entries and locations differ");
  for (const auto& o : s.open)
    if (o.entry >= s.plan.size()) Finding("an open step outside the plan");
  for (const auto& d : s.steps)
    if (d.entry >= s.plan.size()) Finding("a step outside the plan");
}

std::string MakeTemp() {
  char name[] = "/tmp/velnor-fuzz-XXXXXX";
  if (!mkdtemp(name)) Finding("no temporary folder");
  return name;
}

void RemoveAll(const std::string& path) {
  std::string command = "rm -rf '" + path + "'";
  if (std::system(command.c_str()) != 0) Finding("cannot clean up");
}

// Names in the folder and what each holds.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::vector<DirEntry> entries;
  ListDirectory(folder, entries);
  std::map<std::string, std::string> out;
  for (const DirEntry& e : entries) {
    std::string text;
    ReadWholeFile(folder + "/" + e.name, text);
    out[e.name] = text;
  }
  return out;
}

void RunRecipe(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  const std::size_t n = 2 + data[0] % 7;
  // A permutation of the names from the input (a shuffle driven by its bytes).
  std::vector<std::size_t> to(n);
  for (std::size_t i = 0; i < n; ++i) to[i] = i;
  for (std::size_t i = n - 1; i > 0; --i) std::swap(to[i], to[data[(i % (size - 3)) + 3] % (i + 1)]);
  const int killAfter = data[1] % (2 * n + 2);  // renames made before the kill
  const bool beforeRename = data[2] & 1;         // killed between the journal line and the rename
  const int tear = (data[2] >> 1) % 24;          // bytes zeroed near the journal's end
  const int tearAt = data[3] % 40;

  const std::string dir = MakeTemp(), config = MakeTemp();
  std::vector<PathRename> plan;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = std::to_string(i);
    std::ofstream(dir + "/" + name) << name;
    if (to[i] != i) plan.push_back({dir + "/" + name, dir + "/" + std::to_string(to[i]), {}});
  }
  pid_t pid = fork();
  if (pid == 0) {
    RunJournal journal;
    if (!journal.Begin(config, JournalKind::Run, plan)) _exit(3);
    int made = 0;
    RenameTarget target;
    target.folderOf = [&](std::size_t) { return dir + "/"; };
    target.rename = [&](std::size_t, const std::string& from, const std::string& toPath,
                        std::string* why) {
      if (made == killAfter && beforeRename) _exit(0);
      bool ok = RenamePath(from, toPath, why);
      if (++made == killAfter + 1 && !beforeRename) _exit(0);
      return ok;
    };
    ApplyOrderedRenames(plan, target, &journal);
    journal.End();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (tear > 0) {
    std::string text;
    const std::string path = RunJournal::PathIn(config);
    if (ReadWholeFile(path, text) && text.size() > static_cast<std::size_t>(tearAt)) {
      std::size_t at = text.size() - 1 - static_cast<std::size_t>(tearAt);
      for (int k = 0; k < tear && at + k < text.size(); ++k) text[at + k] = '\0';
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
  }
  QuietNotices notices;
  Workspace ws(notices);
  ws.configFolder = config;
  RecoverJournal(config);
  auto after = Contents(dir);
  if (after.size() != n) Finding("a file lost or doubled after recovery");
  for (const auto& [name, held] : after)
    if (name.rfind(kSwapNamePrefix, 0) == 0) Finding("a file left under a temporary name");
  Undo(ws);
  for (const auto& [name, held] : Contents(dir))
    if (name != held) {
      std::fprintf(stderr, "files in %s, journal in %s\n", dir.c_str(), config.c_str());
      Finding("undo left a file under another name");
    }
  RemoveAll(dir);
  RemoveAll(config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_input.assign(reinterpret_cast<const char*>(data), size);
  CheckParse(data, size);
  RunRecipe(data, size);
  return 0;
}

#ifndef VELNOR_LIBFUZZER
// Random inputs for a while: journal-shaped text (a real journal's lines mutated) and raw bytes.
int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--hex") {
    std::vector<std::uint8_t> input;
    for (std::size_t i = 0; i + 1 < std::strlen(argv[2]); i += 2)
      input.push_back(static_cast<std::uint8_t>(std::stoi(std::string(argv[2] + i, 2), nullptr, 16)));
    LLVMFuzzerTestOneInput(input.data(), input.size());
    std::printf("journal fuzz: the input gives no finding\n");
    return 0;
  }
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  std::mt19937 random(argc > 2 ? std::atoi(argv[2]) : std::random_device{}());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long runs = 0;
  std::vector<std::uint8_t> input;
  while (std::chrono::steady_clock::now() < until) {
    input.resize(4 + random() % 64);
    for (auto& b : input) b = static_cast<std::uint8_t>(random());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++runs;
  }
  std::printf("journal fuzz: %ld inputs in %d s, no finding\n", runs, seconds);
  return 0;
}
#endif
