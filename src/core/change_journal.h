// The changes rules make to files themselves in an execute run (attributes, times, tags,
// appended text, the path tab's moves and links), journalled before each is made so that undo
// works after a restart and a kill leaves nothing that cannot be put back. The journal is opened
// at the run's first change: a run that changes no file writes none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/run_journal.h"
#include "platform/fs.h"

namespace velnor {

// The kinds of change and their fields (the first field is always the file's path).
namespace change_kind {
inline constexpr const char* kAttributes = "attr";  // path, old bits
inline constexpr const char* kTimes = "time";       // path, old times (TimesField)
inline constexpr const char* kId3v1 = "id3v1";      // path, old length, old last 128 bytes (hex)
inline constexpr const char* kId3v2 = "id3v2";      // path, kept old tag bytes ("-": none)
inline constexpr const char* kInsert = "insert";    // path, offset, inserted bytes (hex), new length
inline constexpr const char* kClear = "clear";      // path, kept old content
inline constexpr const char* kMove = "move";        // old path, new path
inline constexpr const char* kLink = "link";        // link path, its target
}  // namespace change_kind

class ChangeJournal {
 public:
  // At the start of an execute run; the journal itself opens at the first change.
  void Start(const std::string& configFolder);
  // Journals a change about to be made (nothing without a settings folder). False when it
  // could not be journalled: the change must not be made, and the run stops (failed()).
  bool Before(const char* kind, const std::vector<std::string>& fields);
  // Whether the change journalled last was made (a file that changed in part counts as made);
  // what it left is journalled, so undo later knows the file as the run left it.
  void After(bool made);
  // Keeps bytes undo needs beside the journal; the field to journal, empty when they could not
  // be kept (the change should then not be made).
  std::string Keep(std::string_view bytes);
  // Whether changes are being journalled in this run.
  bool enabled() const { return started_ && !folder_.empty(); }
  // Marks the run's journal complete, when one was opened.
  void Finish();
  // The journal could not be written: the run must stop. error() says why.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  bool Open();

  std::string folder_;
  std::string error_;
  std::string changed_;  // the path the change journalled last leaves behind
  bool started_ = false;
  bool failed_ = false;
  RunJournal journal_;
  std::vector<PathRename> noPlan_;
};

std::string HexOf(std::string_view bytes);
// False when the text is not hex.
bool BytesOfHex(std::string_view hex, std::string& out);
std::string TimesField(const FileTimes& times);
bool TimesOfField(std::string_view field, FileTimes& times);

}  // namespace velnor
