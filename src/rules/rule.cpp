#include "rules/rule.h"

namespace velnor {

void TabRule::BeginRows(const Workspace& ws, const std::vector<RowId>& rows, RunMode mode) {
  // An execute may rename a folder on the way; its rows' times are read where the rows lead.
  if (!ExpandsMetaVariables() || mode != RunMode::Preview || rows.size() < kReadAheadFrom) return;
  list_ = &ws.list;
  rows_ = &rows;
}

FileTimes TabRule::FileTimesOf(RowId id, const std::string& folder, const std::string& name,
                               FolderHandles& folders) {
  if (!times_ && list_) {
    // Started by the first row that asks: most placeholder texts ask for no file time.
    times_ = std::make_unique<RowReadAhead<FileTimes>>(
        *list_, *rows_,
        [](const std::string& f, const std::string& n, FolderHandles& h) { return h.ReadTimes(f, n); });
  }
  return times_ ? times_->Take(id, folder, name, folders) : folders.ReadTimes(folder, name);
}

MediaFactsRead TabRule::MediaFactsOf(RowId id, const std::string& folder, const std::string& name,
                                     unsigned kinds, FolderHandles& folders) {
  if (!media_ && list_) {
    media_ = std::make_unique<RowReadAhead<MediaFactsRead>>(
        *list_, *rows_, [kinds](const std::string& f, const std::string& n, FolderHandles& h) {
          return ReadPlaceholderFacts(f + n, kinds, &h);
        });
  }
  if (media_) {
    MediaFactsRead read = media_->Take(id, folder, name, folders);
    if ((kinds & ~read.kinds) == 0) return read;
  }
  return ReadPlaceholderFacts(folder + name, kinds, &folders);
}

}  // namespace velnor
