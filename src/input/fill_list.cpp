#include "input/fill_list.h"

#include "core/rename_run.h"
#include "input/input_filter.h"
#include "platform/fs.h"

namespace velnor {

bool CollectPaths(Workspace& ws, const std::string& folder, std::vector<std::string>& out,
                  const CollectOptions& options) {
  std::string prefix = WithTrailingSeparator(folder);
  std::vector<DirEntry> entries;
  ListDirectory(folder, entries);
  if (!options.ignoreFiles) {
    for (const DirEntry& e : entries) {
      if (!ws.task.CheckPause("计算", ws.notices)) return false;
      if (!e.isDirectory) out.push_back(prefix + e.name);
    }
  }
  if (options.ignoreFolders && !options.recurse) return true;
  std::vector<std::string> folders;
  for (const DirEntry& e : entries) {
    if (!ws.task.CheckPause("计算", ws.notices)) return false;
    if (e.isDirectory) folders.push_back(prefix + e.name);
  }
  if (!options.ignoreFolders) out.insert(out.end(), folders.begin(), folders.end());
  if (options.recurse)
    for (const std::string& sub : folders)
      if (!CollectPaths(ws, sub, out, options)) return false;
  return true;
}

std::string FillStatisticsText(int rows, double elapsedMs) {
  double average = rows > 0 ? elapsedMs / rows : 0;
  return "共载入 " + std::to_string(rows) + " 个文件\r\n总消耗 " + DurationText(elapsedMs) +
         "\r\n平均每条 " + DurationText(average);
}

void FillList(Workspace& ws, std::vector<std::string> paths, FillSource source) {
  if (paths.empty()) {
    ws.notices.TrayBalloon("不存在子目录数据", "您选择的目录下不存在子目录数据！",
                           BalloonIcon::Information);
    ws.task.set_control(kFillStop);
    return;
  }
  ws.record.ClearRenameRecord();
  ws.task.SetProgressMaximum(static_cast<int>(paths.size()));
  ws.task.SetProgress(0);
  ws.task.set_control(kFillRunning);

  const char* clearItem = source == FillSource::Drop      ? "拖放列表前清空"
                          : source == FillSource::Reading ? "读入列表前清空"
                                                          : "导入列表前清空";
  if (ws.panel.Flag(clearItem)) ws.list.ClearFileList();
  std::unique_ptr<InputFilter> filter;
  if (source != FillSource::Drop) filter = CompileInputFilter(ws.panel);
  ColumnsShown columns = ws.panel.Columns();

  std::int64_t start = TaskState::NowMs();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!ws.task.CheckPause("读入", ws.notices)) break;
    if (PassesInputFilter(filter.get(), paths[i])) ws.list.AddFileRow(paths[i], columns);
    ws.task.SetProgress(static_cast<int>(i + 1));
  }
  AutoFitColumns(ws);
  ws.task.SetProgress(static_cast<int>(paths.size()));
  ws.task.set_control(kFillStop);
  ws.list.SetAllChecks(1);
  paths.clear();
  paths.shrink_to_fit();
  double elapsed = static_cast<double>(TaskState::NowMs() - start);
  ws.status.Set(FillStatisticsText(ws.list.RowCount(), elapsed));
  ws.notices.TrayBalloon("载入列表完毕", ws.status.Get(), BalloonIcon::Information);
}

void ReadTreeFolder(Workspace& ws, const std::string& folder) {
  if (ws.task.IsBusy(ws.notices)) return;
  if (folder.find("::{") != std::string::npos) return;
  if (!ws.record.IsRenameRecordEmpty()) {
    int answer = ws.notices.ShowMessageBox(
        "您之前已经执行过一次更名操作，撤销记录已存在。\r\n您若现在读入文件列表的话，就会删除撤销记录，"
        "这将导致无法撤销上次更名操作！确定要读入吗？",
        kButtonsOkCancel | kIconQuestion, "更名记录已存在！");
    if (answer == kAnswerCancel) return;
  }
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
  if (CollectPaths(ws, folder, paths, options)) FillList(ws, std::move(paths), FillSource::Reading);
  ws.task.End();
}

}  // namespace velnor
