// What the last execute run changed, for undo. Entries name their rows by RowId, so sorting the
// list cannot misdirect an undo and a removed row takes its entries with it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/file_list.h"
#include "platform/fs.h"
#include "tags/id3_tag.h"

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
struct Id3v1Change {
  RowId row;
  Id3v1Tag oldTag;
};
struct Id3v2Change {
  RowId row;
  Id3v2Tag oldTag;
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
  void RecordAttributeChange(RowId row, int oldBits);
  void RecordTimeChange(RowId row, const FileTimes& oldTimes);
  void RecordId3v1Change(RowId row, const Id3v1Tag& oldTag);
  void RecordId3v2Change(RowId row, const Id3v2Tag& oldTag);
  void ClearRenameRecord();
  bool IsRenameRecordEmpty() const;
  // A copy of all five lists.
  RenameRecordData Snapshot() const;

 private:
  mutable std::mutex mutex_;
  RenameRecordData data_;
};

}  // namespace velnor
