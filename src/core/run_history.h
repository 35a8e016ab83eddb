// The runs undo can still reach. The journal folder holds the last run's journal; when the next
// execute run starts, that journal moves into the folder "run_history" beside it, one folder per
// run laid out as a journal folder of its own, so every journal function works on it. The last
// kKeptRuns runs are kept; a run once undone is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velnor {

inline constexpr std::size_t kKeptRuns = 50;

struct PastRun {
  std::string journalFolder;  // the journal folder that holds it
  std::int64_t time = 0;      // when it started, in seconds; 0 when unknown
  int tab = -1;               // the tab it ran; -1 when unknown
  std::string label;          // what ran when it was not a tab alone (a list, a chain)
  std::size_t changed = 0;    // the files it renamed or changed
  std::string folder;         // the folder of its first file
  // Where its files stand as it left them, and where later runs took or changed files.
  std::vector<std::string> left, touched;
};

// The last run's journal moves into the history when undo can still act on it (else it is
// marked undone, as before), and the oldest past kKeptRuns go: an execute run starts, or the
// list is read anew. "Undo the last run" no longer reaches it; the history does.
void ArchiveLastRun(const std::string& journalFolder);
// The tab (or label) and start of the execute run about to journal, shown in the history.
void NoteRunStart(const std::string& journalFolder, int tab, std::int64_t now,
                  const std::string& label = {});

// The runs undo can act on, newest first: the last run's (when not undone) and the archived
// ones. Journals a kill cut off are finished first; the caller holds the journal lock.
std::vector<PastRun> RunHistory(const std::string& journalFolder);

// The position (in `runs`) of the newest run after runs[i] that took or changed a file where
// runs[i] left one, or under a folder it left: that one must be undone first. -1 when none.
int RunInTheWay(const std::vector<PastRun>& runs, std::size_t i);

// What ran: the label, else the tab's caption; empty when unknown.
std::string PastRunTitle(const PastRun& run);

// When it started, as "2026-12-14 09:05" in local time; empty when unknown.
std::string PastRunTimeText(const PastRun& run);

// Removes an archived run's folder once it has been undone; the last run's journal is only
// marked undone, as undo always did.
void ForgetPastRun(const std::string& journalFolder, const PastRun& run);

}  // namespace velnor
