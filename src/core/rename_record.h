// What the last execute run changed, for undo. Entries name their rows by RowId, so sorting the
// list cannot misdirect an undo and a removed row takes its entries with it.
#pragma once

#include <any>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/conflicts.h"
#include "core/file_list.h"
#include "platform/fs.h"

namespace velnor {

struct NameChange {
  RowId row;
  std::string oldName;
};
struct AttributeChange {
  RowId row;
  int oldBits;
};
struct TimeChange {
  RowId row;
  FileTimes oldTimes;
};
// A tag as the file held it before the run: the tag layer's Id3v1Tag or Id3v2Tag. The record
// only keeps it; undo, which knows the tag layer, writes it back.
struct Id3v1Change {
  RowId row;
  std::any oldTag;
};
struct Id3v2Change {
  RowId row;
  std::any oldTag;
};

struct RenameRecordData {
  std::vector<NameChange> names;
  std::vector<AttributeChange> attributes;
  std::vector<TimeChange> times;
  std::vector<Id3v1Change> id3v1;
  std::vector<Id3v2Change> id3v2;
};

class RenameRecord {
 public:
  void RecordNameChange(RowId row, std::string oldName);
  // Many at once, in their order, under one lock.
  void RecordNameChanges(std::vector<NameChange> changes);
  void RecordAttributeChange(RowId row, int oldBits);
  void RecordTimeChange(RowId row, const FileTimes& oldTimes);
  void RecordId3v1Change(RowId row, std::any oldTag);
  void RecordId3v2Change(RowId row, std::any oldTag);
  void ClearRenameRecord();
  bool IsRenameRecordEmpty() const;
  // A copy of all five lists.
  RenameRecordData Snapshot() const;

  // The rows whose new name the last preview found in conflict, with the reason; kept apart
  // from the lists above, which only an execute run fills.
  void SetConflicts(std::vector<NameConflict> conflicts);
  std::vector<NameConflict> Conflicts() const;
  // The reason of a row's conflict; empty when it has none.
  std::string ConflictOf(RowId row) const;
  std::size_t ConflictCount() const;

 private:
  mutable std::mutex mutex_;
  RenameRecordData data_;
  std::vector<NameConflict> conflicts_;
  std::unordered_map<RowId, std::size_t> conflictOf_;
};

}  // namespace velnor
