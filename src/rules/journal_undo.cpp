#include "rules/journal_undo.h"

#include <unordered_map>

#include "core/change_journal.h"
#include "core/file_operations.h"
#include "platform/file_text.h"
#include "tags/id3v1.h"
#include "tags/tag_bytes.h"

namespace velnor {

namespace {

using Fields = std::vector<std::string>;

struct UndoContext {
  Workspace& ws;
  std::string journalFolder;
  std::unordered_map<std::string, RowId> rowAt;  // rows by full path
  // What this undo left of a file it put back: an earlier change of the same file was made to
  // the file as it was then, which is the one this undo left.
  std::unordered_map<std::string, FileStamp> putBack{};
  RowId RowAt(const std::string& path) const {
    auto it = rowAt.find(path);
    return it == rowAt.end() ? 0 : it->second;
  }
};

// True when the file under `path` is the one the change left: the same file for a change in
// place, the same content as well for a rewrite. A change with no stamp of what it left (one from
// a journal that is not what a run wrote) proves nothing and is left alone.
bool IsWhatTheRunLeft(const UndoContext& c, const std::string& path, const JournalChange& change,
                      bool rewrite) {
  if (!change.left) return false;
  const FileStamp now = StampOf(path);
  if (!now.id.known()) return false;
  auto same = [&](const FileStamp& s) { return rewrite ? now == s : now.id == s.id; };
  if (same(*change.left)) return true;
  auto it = c.putBack.find(path);
  return it != c.putBack.end() && same(it->second);
}

bool UndoAttributes(UndoContext& c, const Fields& f) {
  return PutBackAttributes(c.ws, c.RowAt(f[0]), f[0], std::atoi(f[1].c_str()));
}

bool UndoTimes(UndoContext& c, const Fields& f) {
  FileTimes old;
  return TimesOfField(f[1], old) && PutBackTimes(c.ws, c.RowAt(f[0]), f[0], old);
}

bool UndoId3v1(UndoContext&, const Fields& f) {
  Id3v1Block block;
  block.valid = BytesOfHex(f[2], block.tail);
  block.size = std::atoll(f[1].c_str());
  return block.valid && RestoreId3v1Block(f[0], block);
}

bool UndoId3v2(UndoContext& c, const Fields& f) {
  std::string bytes;
  if (f[1] != "-" && !ReadKeptBytes(c.journalFolder, f[1], bytes)) return false;
  return RestoreId3v2Bytes(f[0], bytes);
}

bool UndoInsert(UndoContext&, const Fields& f) {
  std::string inserted, content;
  if (!BytesOfHex(f[2], inserted) || !ReadWholeFile(f[0], content)) return false;
  const std::size_t at = std::strtoull(f[1].c_str(), nullptr, 10);
  const std::size_t newSize = std::strtoull(f[3].c_str(), nullptr, 10);
  // Only the text the run put there is taken out; a file changed since is left alone.
  if (content.size() != newSize || at > content.size() ||
      content.compare(at, inserted.size(), inserted) != 0)
    return false;
  content.erase(at, inserted.size());
  return WriteFileReplacing(f[0], content);
}

bool UndoClear(UndoContext& c, const Fields& f) {
  std::string old, content;
  if (!ReadKeptBytes(c.journalFolder, f[1], old) || !ReadWholeFile(f[0], content)) return false;
  if (content == old) return true;
  // A file written since it was cleared is not overwritten.
  return content.empty() && WriteFileReplacing(f[0], old);
}

bool UndoMove(UndoContext& c, const Fields& f) {
  const std::string& from = f[0];
  const std::string& to = f[1];
  // Back only into the folder it came from, never made anew for it.
  if (!IsDirectory(FolderOfPath(from))) return false;
  if (!MovePath(to, from)) return false;
  if (RowId row = c.RowAt(to)) {
    FollowMovedRow(c.ws, row, to, WithTrailingSeparator(FolderOfPath(from)));
    c.ws.list.SetIdentityOfRow(row, IdentityOf(from));
    c.rowAt.emplace(from, row);
  }
  return true;
}

bool UndoLink(UndoContext&, const Fields& f) {
  PathInfo info = ExaminePath(f[0]);
  // Only the link the run made goes, never a file made there since.
  return info.isLink && ReadLinkTarget(f[0]) == f[1] && DeletePath(f[0]);
}

struct KindUndo {
  const char* kind;
  std::size_t fields;
  bool rewrite;  // the change rewrites the file: its content must be as the run left it
  bool (*undo)(UndoContext&, const Fields&);
};

constexpr KindUndo kKinds[] = {
    {change_kind::kAttributes, 2, false, UndoAttributes},
    {change_kind::kTimes, 2, false, UndoTimes},
    {change_kind::kId3v1, 3, true, UndoId3v1},
    {change_kind::kId3v2, 2, true, UndoId3v2},
    {change_kind::kInsert, 4, true, UndoInsert},
    {change_kind::kClear, 2, true, UndoClear},
    {change_kind::kMove, 2, false, UndoMove},
    {change_kind::kLink, 2, false, UndoLink},
};

}  // namespace

bool PutBackAttributes(Workspace& ws, RowId row, const std::string& path, int bits) {
  if (!SetAttributes(path, bits)) return false;
  ws.list.SetCellOfRow(row, kColAttributes, AttributeText(bits));
  return true;
}

bool PutBackTimes(Workspace& ws, RowId row, const std::string& path, const FileTimes& old) {
  // A run never changes the creation time (this system cannot set it), so there is none to put
  // back; where it is the change time, the run itself moved it.
  FileTimes restore = old;
  restore.created = ReadFileTimes(path).created;
  if (!WriteFileTimes(path, restore)) return false;
  ws.list.SetCellOfRow(row, kColCreated, FileTimeText(old.created));
  ws.list.SetCellOfRow(row, kColAccessed, FileTimeText(old.accessed));
  ws.list.SetCellOfRow(row, kColModified, FileTimeText(old.modified));
  return true;
}

void UndoJournalChanges(Workspace& ws, const std::vector<JournalChange>& changes,
                        const std::string& journalFolder) {
  UndoContext c{ws, journalFolder, {}};
  for (int i = 0, n = ws.list.RowCount(); i < n; ++i)
    c.rowAt.emplace(ws.list.FullPath(i), ws.list.IdOfRow(i));
  for (const JournalChange& change : changes) {
    bool ok = false;
    for (const KindUndo& k : kKinds) {
      if (change.kind != k.kind || change.fields.size() != k.fields) continue;
      // A move left its file under the new path; every other change under the first field.
      const std::string& left = change.kind == change_kind::kMove ? change.fields[1] : change.fields[0];
      ok = IsWhatTheRunLeft(c, left, change, k.rewrite) && k.undo(c, change.fields);
      if (ok && change.kind != change_kind::kMove && change.kind != change_kind::kLink)
        c.putBack[left] = StampOf(left);
    }
    if (!ok) {
      std::string name = change.fields.empty() ? change.kind : FileNameOfPath(change.fields[0]);
      ws.task.AddFailure("【" + name + "】");
    }
  }
}

}  // namespace velnor
