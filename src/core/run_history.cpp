#include "core/run_history.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/run_journal.h"
#include "platform/fs.h"
#include "tabs/catalogue.h"

namespace velnor {

namespace {

constexpr const char* kInfoName = "run_info";
constexpr const char* kHistoryName = "run_history";
constexpr const char* kKeptName = "run_journal.d";

std::string In(const std::string& folder, const std::string& name) {
  return WithTrailingSeparator(folder) + name;
}

std::string HistoryFolder(const std::string& journalFolder) {
  return In(journalFolder, kHistoryName);
}

// The archived runs' folders by number, oldest first; only names of digits are ours.
std::vector<std::pair<long, std::string>> ArchivedRuns(const std::string& journalFolder) {
  std::vector<std::pair<long, std::string>> runs;
  std::vector<DirEntry> entries;
  if (!ListDirectory(HistoryFolder(journalFolder), entries)) return runs;
  for (const DirEntry& e : entries) {
    if (e.name.empty() || e.name.find_first_not_of("0123456789") != std::string::npos) continue;
    runs.push_back({std::atol(e.name.c_str()), In(HistoryFolder(journalFolder), e.name)});
  }
  std::sort(runs.begin(), runs.end());
  return runs;
}

bool Undoable(const JournalState& s) {
  if (!s.found || s.legacy || !s.complete || s.undone || s.kind != JournalKind::Run) return false;
  return std::any_of(s.steps.begin(), s.steps.end(),
                     [](const JournalState::DoneStep& d) { return d.from != d.to; }) ||
         std::any_of(s.changes.begin(), s.changes.end(), [](const JournalChange& c) { return c.done; });
}

bool IsUnder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == kPathSeparator;
}

// What a journal folder holds of a run, when undo can act on it.
bool ReadPastRun(const std::string& folder, PastRun& run) {
  if (JournalUnfinished(folder)) RecoverJournal(folder);
  JournalState s = ReadJournal(folder);
  if (!Undoable(s)) return false;
  run.journalFolder = folder;
  // An entry whose name stayed as it was was stepped over, not renamed.
  for (std::size_t i = 0; i < s.plan.size(); ++i)
    if (s.status[i] == 1 && s.location[i] != s.plan[i].from) run.left.push_back(s.location[i]);
  for (const JournalState::DoneStep& step : s.steps)
    if (step.from != step.to) run.touched.push_back(step.from);
  for (const JournalChange& c : s.changes) {
    if (!c.done || c.fields.empty()) continue;
    run.left.push_back(ChangedPathOf(c.kind, c.fields));
    run.touched.push_back(c.fields[0]);
  }
  run.changed = run.left.size();
  const std::string& first = !run.touched.empty() ? run.touched.front() : s.plan[0].from;
  run.folder = WithTrailingSeparator(FolderOfPath(first));
  std::string info;
  if (ReadWholeFile(In(folder, kInfoName), info)) {
    long long tab = -1, time = 0;
    int used = 0;
    if (std::sscanf(info.c_str(), "%lld\t%lld%n", &tab, &time, &used) == 2) {
      run.tab = static_cast<int>(tab);
      run.time = time;
      // An optional label follows a TAB, up to the end of the line.
      if (static_cast<std::size_t>(used) < info.size() && info[used] == '\t')
        run.label = info.substr(used + 1, info.find('\n', used) - used - 1);
    }
  }
  if (run.time == 0) run.time = StampOf(RunJournal::PathIn(folder)).modifiedNs / 1000000000;
  std::sort(run.left.begin(), run.left.end());
  return true;
}

}  // namespace

void ArchiveLastRun(const std::string& journalFolder) {
  if (journalFolder.empty()) return;
  std::vector<std::pair<long, std::string>> archived = ArchivedRuns(journalFolder);
  // The journal's last line tells whether undo can act on it; reading the whole journal of a
  // large run here would delay the start of every run. One that turns out to hold only rows
  // whose name stayed is passed over when the history is listed.
  if (JournalUndoable(journalFolder)) {
    const long number = archived.empty() ? 1 : archived.back().first + 1;
    char name[24];
    std::snprintf(name, sizeof name, "%08ld", number);
    const std::string target = In(HistoryFolder(journalFolder), name);
    bool moved = (IsDirectory(HistoryFolder(journalFolder)) ||
                  CreateFolder(HistoryFolder(journalFolder))) &&
                 CreateFolder(target) &&
                 RenamePath(RunJournal::PathIn(journalFolder), RunJournal::PathIn(target));
    if (moved) {
      // Its kept bytes and its note go with it; without them its undo of those changes fails,
      // as it would have.
      if (IsDirectory(In(journalFolder, kKeptName)))
        RenamePath(In(journalFolder, kKeptName), In(target, kKeptName));
      if (PathExists(In(journalFolder, kInfoName)))
        RenamePath(In(journalFolder, kInfoName), In(target, kInfoName));
      archived.push_back({number, target});
    }
  }
  // What could not be archived is no longer the last run: its undo ends here, as it always did.
  DiscardJournal(journalFolder);
  // The oldest go first; with the last run's journal there are kKeptRuns in all.
  while (archived.size() > kKeptRuns - 1) {
    RemoveFolderTree(archived.front().second);
    archived.erase(archived.begin());
  }
  DeletePath(In(journalFolder, kInfoName));
}

void NoteRunStart(const std::string& journalFolder, int tab, std::int64_t now,
                  const std::string& label) {
  if (journalFolder.empty()) return;
  std::string line = std::to_string(tab) + "\t" + std::to_string(now);
  if (!label.empty()) line += "\t" + label.substr(0, label.find_first_of("\r\n"));
  WriteFileReplacing(In(journalFolder, kInfoName), line + "\n");
}

std::string PastRunTitle(const PastRun& run) {
  if (!run.label.empty()) return run.label;
  return run.tab >= 0 && run.tab < kPanelTabCount ? Tab(run.tab).caption : std::string();
}

std::vector<PastRun> RunHistory(const std::string& journalFolder) {
  std::vector<PastRun> runs;
  if (journalFolder.empty()) return runs;
  PastRun run;
  if (ReadPastRun(journalFolder, run)) runs.push_back(std::move(run));
  std::vector<std::pair<long, std::string>> archived = ArchivedRuns(journalFolder);
  for (auto it = archived.rbegin(); it != archived.rend(); ++it) {
    PastRun past;
    if (ReadPastRun(it->second, past)) runs.push_back(std::move(past));
  }
  return runs;
}

int RunInTheWay(const std::vector<PastRun>& runs, std::size_t i) {
  const std::vector<std::string>& left = runs[i].left;
  auto leftAt = [&left](const std::string& path) {
    auto it = std::lower_bound(left.begin(), left.end(), path);
    // The path itself, or a file left under the folder it names.
    return it != left.end() && (*it == path || IsUnder(*it, path));
  };
  // The nearest later run in the way is the one to undo first.
  for (std::size_t later = i; later-- > 0;)
    for (const std::string& path : runs[later].touched)
      if (leftAt(path)) return static_cast<int>(later);
  return -1;
}

std::string PastRunTimeText(const PastRun& run) {
  if (run.time <= 0) return {};
  const CalendarTime t = LocalCalendarTime(run.time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

void ForgetPastRun(const std::string& journalFolder, const PastRun& run) {
  if (run.journalFolder == journalFolder)
    DiscardJournal(journalFolder);
  else if (IsUnder(run.journalFolder, HistoryFolder(journalFolder)))
    RemoveFolderTree(run.journalFolder);
}

}  // namespace velnor
