/*
 * Stores a file's current ID3v1 or ID3v2 tag bytes in the run's change journal before a tag write,
 * so undo can put them back. A disabled journal lets every write through without a record.
 */
#include "rules/tag_journal.h"

#include "tags/id3v1.h"
#include "tags/tag_bytes.h"

namespace velnor {

bool JournalId3v1Write(ChangeJournal& journal, const std::string& path) {
  if (!journal.enabled()) return true;
  Id3v1Block block = CaptureId3v1Block(path);
  // A file that cannot be read is not written either.
  return !block.valid ||
         journal.Before(change_kind::kId3v1, {path, std::to_string(block.size), HexOf(block.tail)});
}

bool JournalId3v2Write(ChangeJournal& journal, const std::string& path) {
  if (!journal.enabled()) return true;
  Id3v2Bytes old = CaptureId3v2Bytes(path);
  if (!old.valid) return true;
  // "-" records that the file had no ID3v2 bytes. An empty result from Keep means the bytes could
  // not be stored, so the write is refused.
  std::string kept = old.bytes.empty() ? "-" : journal.Keep(old.bytes);
  if (kept.empty()) return false;
  return journal.Before(change_kind::kId3v2, {path, kept});
}

}  // namespace velnor
