#include "input/fill_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/beside.h"
#include "core/rename_run.h"
#include "core/run_history.h"
#include "core/run_journal.h"
#include "input/input_filter.h"
#include "platform/folder_handles.h"
#include "platform/fs.h"
#include "platform/name_order.h"
#include "platform/raw_names.h"
#include "platform/text.h"

namespace velnor {
namespace {

// The file system hands out entries in no useful order; the list shows them in the order
// names are read (platform/name_order.h).
void SortByName(std::vector<DirEntry>& entries) {
  const std::vector<std::uint32_t> order = OrderByName(
      entries.size(), [&entries](std::size_t i) -> std::string_view { return entries[i].name; });
  std::vector<DirEntry> sorted;
  sorted.reserve(entries.size());
  for (std::uint32_t i : order) sorted.push_back(std::move(entries[i]));
  entries = std::move(sorted);
}

// Makes the rows of a batch of paths, in their order. Most of the work is the system's look at
// each file, which a second thread halves on a machine with cores to spare.
class RowMaker {
 public:
  static constexpr std::size_t kBatch = 2048;

  RowMaker(FileList& list, const ColumnsShown& columns) : list_(list), columns_(columns) {}

  void Make(const std::vector<std::string>& paths, std::vector<FileRow>& rows) {
    rows.clear();
    rows.resize(paths.size());
    const std::size_t half = paths.size() >= kSplitFrom ? paths.size() / 2 : 0;
    Beside second;
    if (half > 0)
      second = Beside([&] { MakeRange(paths, half, paths.size(), rows, helperFolders_); });
    MakeRange(paths, 0, half > 0 ? half : paths.size(), rows, folders_);
    second.Wait();
  }

 private:
  static constexpr std::size_t kSplitFrom = 256;

  void MakeRange(const std::vector<std::string>& paths, std::size_t from, std::size_t to,
                 std::vector<FileRow>& rows, FolderHandles& folders) {
    for (std::size_t i = from; i < to; ++i) rows[i] = list_.MakeFileRow(paths[i], columns_, &folders);
  }

  FileList& list_;
  const ColumnsShown& columns_;
  FolderHandles folders_, helperFolders_;  // one per thread: they are not shared
};

}  // namespace

bool CollectPaths(Workspace& ws, const std::string& folder, std::vector<std::string>& out,
                  const CollectOptions& options) {
  const std::string prefix = WithTrailingSeparator(folder);
  const bool wantFolders = !options.ignoreFolders || options.recurse;
  if (options.ignoreFiles && !wantFolders) return true;
  std::vector<DirEntry> entries;
  ListDirectory(folder, entries);
  SortByName(entries);
  if (!options.ignoreFiles) {
    for (const DirEntry& e : entries) {
      if (e.isDirectory) continue;
      if (!ws.task.CheckPause("计算", ws.notices)) return false;
      out.push_back(prefix + e.name);
    }
  }
  if (!wantFolders) return true;
  std::vector<std::string> folders;
  for (const DirEntry& e : entries) {
    if (!e.isDirectory) continue;
    if (!ws.task.CheckPause("计算", ws.notices)) return false;
    folders.push_back(prefix + e.name);
  }
  if (!options.ignoreFolders) out.insert(out.end(), folders.begin(), folders.end());
  if (options.recurse)
    for (const std::string& sub : folders)
      if (!CollectPaths(ws, sub, out, options)) return false;
  return true;
}

std::string FillStatisticsText(int rows, double elapsedMs, std::int64_t guessed) {
  // A filling that left no row has no average; it reads as no time at all.
  double average = rows > 0 ? elapsedMs / rows : 0;
  std::string text = "共载入 " + std::to_string(rows) + " 个文件\r\n总消耗 " +
                     DurationText(elapsedMs) + "\r\n平均每条 " + DurationText(average);
  if (guessed > 0)
    text += "\r\n其中 " + std::to_string(guessed) + " 个名称不是 UTF-8 编码，按推测的编码显示";
  return text;
}

void FillList(Workspace& ws, std::vector<std::string> paths, FillSource source) {
  if (paths.empty()) {
    ws.notices.TrayBalloon("不存在子目录数据", "您选择的目录下不存在子目录数据！",
                           BalloonIcon::Information);
    ws.task.set_control(TaskControl::Idle);
    return;
  }
  ws.task.SetProgressMaximum(static_cast<int>(paths.size()));
  ws.task.SetProgress(0);

  const char* clearItem = source == FillSource::Drop      ? "拖放列表前清空"
                          : source == FillSource::Reading ? "读入列表前清空"
                                                          : "导入列表前清空";
  if (ws.panel.Flag(clearItem)) ws.list.ClearFileList();
  std::unique_ptr<InputFilter> filter;
  if (source != FillSource::Drop) {
    filter = CompileInputFilter(ws.panel);
    // A popup, because the statistics balloon at the end would replace a balloon.
    if (filter && !filter->problem().empty())
      ws.notices.ShowTipsPopup("正则元文本无效",
                               "无法使用该正则表达式，按正则过滤时将不读入任何文件：\r\n\r\n" +
                                   filter->problem(),
                               "", {});
  }
  const ColumnsShown columns = ws.panel.Columns();
  ws.list.Reserve(ws.list.RowCount() + paths.size());

  const std::int64_t start = TaskState::NowMs();
  // Rows are made (the disk read) outside the list's lock and appended in batches, so a view
  // following the list gets a few large notices instead of one per row. Each path is let go
  // once its row is made, so the paths and the rows are not all held at once: the list is
  // turned round and taken from its end, and its storage shrinks as it empties.
  const std::size_t total = paths.size();
  std::reverse(paths.begin(), paths.end());
  RowMaker maker(ws.list, columns);
  // A pause or a stop is seen between batches; a small list, made in no time, goes row by row.
  const std::size_t batchSize = total >= RowMaker::kBatch ? RowMaker::kBatch : 1;
  std::vector<std::string> taken;
  std::int64_t guessed = 0;
  constexpr std::size_t kAppendBatch = 512;
  std::vector<FileRow> made, batch;
  while (!paths.empty()) {
    if (!ws.task.CheckPause("读入", ws.notices)) break;
    taken.clear();
    while (taken.size() < batchSize && !paths.empty()) {
      if (PassesInputFilter(filter.get(), paths.back())) {
        const std::string_view path = paths.back();
        guessed += HoldsRawBytes(path.substr(path.rfind(kPathSeparator) + 1));
        taken.push_back(std::move(paths.back()));
      }
      paths.pop_back();
    }
    if (paths.size() < paths.capacity() / 2 && paths.capacity() > 2 * RowMaker::kBatch)
      paths.shrink_to_fit();
    maker.Make(taken, made);
    std::move(made.begin(), made.end(), std::back_inserter(batch));
    if (batch.size() >= kAppendBatch) ws.list.AppendRows(batch);
    ws.task.SetProgress(static_cast<int>(total - paths.size()));
  }
  ws.list.AppendRows(batch);

  ws.task.SetProgress(static_cast<int>(total));
  ws.task.set_control(TaskControl::Idle);
  ws.list.SetAllChecks(1);
  paths.clear();
  paths.shrink_to_fit();
  const double elapsed = static_cast<double>(TaskState::NowMs() - start);
  ws.status.Set(FillStatisticsText(ws.list.RowCount(), elapsed, guessed));
  ws.notices.TrayBalloon("载入列表完毕", ws.status.Get(), BalloonIcon::Information);
  ws.Finished(FinishedTask::Filling);
}

void ReadTreeFolder(Workspace& ws, const std::string& folder) {
  if (ws.task.IsBusy(ws.notices)) return;
  if (folder.find("::{") != std::string::npos) return;
  // What the question says is what happens: reading on ends the last run's undo (a list cleared
  // or filled otherwise keeps it).
  const std::string journalFolder = ws.JournalFolder();
  if (JournalUndoable(journalFolder)) {
    MessageAnswer answer = ws.notices.ShowMessageBox(
        "您之前已经执行过一次更名操作，撤销记录已存在。\r\n您若现在读入文件列表的话，就会删除撤销记录，"
        "这将导致无法撤销上次更名操作！确定要读入吗？",
        {MessageButtons::OkCancel, MessageIcon::Question}, "更名记录已存在！");
    if (answer != MessageAnswer::Ok) return;
    // A journal another instance is writing is its own. The run stays in the undo history.
    JournalLock lock;
    if (lock.Acquire(journalFolder)) ArchiveLastRun(journalFolder);
  }
  // The busy test above only tells the user; the claim is what keeps two tasks apart.
  if (!ws.task.TryBegin(TaskKind::Filling)) {
    ws.task.IsBusy(ws.notices);
    return;
  }
  CollectOptions options;
  if (ws.panel.Flag("选择框拖放_应用到目录树输入")) {
    options.recurse = ws.panel.Flag("选择框拖放_遍历子目录");
    options.ignoreFolders = ws.panel.Flag("选择框拖放_忽略目录");
    options.ignoreFiles = ws.panel.Flag("选择框拖放_忽略文件");
    if (options.recurse)
      ws.notices.TrayBalloon(
          "正在计算子目录",
          "由于您选择了读取子目录，因此程序正在计算子目录的具体下级数据...\r\n"
          "如果您选择的是一个包含有很多层级子目录的顶级目录，那么计算过程可能需要一段时间，请稍等...",
          BalloonIcon::Information);
  }
  std::vector<std::string> paths;
  if (CollectPaths(ws, folder, paths, options))
    FillList(ws, std::move(paths), FillSource::Reading);
  ws.task.End();
}

}  // namespace velnor
