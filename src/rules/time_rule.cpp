/*
 * Builds the time tab's rule. ReadTimeBlocks reads the panel's three blocks (created, accessed,
 * modified) once per run. ApplyTimeBlocks lays each enabled block over a file's current times.
 * TimeOperation either shows the result in the three time columns (preview) or journals the old
 * times, writes the new ones and counts failures. MakeTimeRule builds no rule while all three date
 * columns are hidden.
 */
#include "rules/time_rule.h"

#include <chrono>
#include <climits>

#include "core/file_operations.h"
#include "platform/file_text.h"
#include "platform/text.h"

namespace velnor {

namespace {

// Index order matches TimeBlocks (0 created, 1 accessed, 2 modified), and each name is spliced
// into the panel control keys.
constexpr const char* kBlockNames[3] = {"创建", "访问", "修改"};

class TimeRule : public TabRule {
 public:
  explicit TimeRule(const TimeBlocks& blocks) : blocks_(blocks) {}
  RuleOutcome Apply(RowContext& row) override {
    return RuleOutcome::Handled(TimeOperation(row, blocks_));
  }

 private:
  TimeBlocks blocks_;
};

// "YYYY-MM-DD" of a date box; false for anything else.
bool ParseDate(const std::string& text, int& year, int& month, int& day) {
  // Only the year is checked; month and day are not range-checked here, and DayOfWeek returns 0
  // for a combination that is not a real date.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  year = static_cast<int>(ToInteger(text.substr(0, 4)));
  month = static_cast<int>(ToInteger(text.substr(5, 2)));
  day = static_cast<int>(ToInteger(text.substr(8, 2)));
  return year > 0;
}

int DayOfWeek(int year, int month, int day) {
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return 0;
  // c_encoding counts Sunday as 0 through Saturday 6, so an invalid date and a Sunday both give 0.
  return static_cast<int>(weekday(sys_days(date)).c_encoding());
}

// An edit box's number; texts too large for a field stay out of range instead of wrapping.
int FieldValue(const std::string& text) {
  // A text such as "99999999999" becomes INT_MAX rather than a wrapped negative number.
  std::int64_t v = ToInteger(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void ApplyBlock(CalendarTime& t, const TimeBlock& b) {
  if (!b.enabled) return;
  // The date fields and the weekday are replaced together. Each time field is replaced on its own,
  // and only when its box is not empty.
  if (b.year != 0) {
    t.year = b.year;
    t.month = b.month;
    t.day = b.day;
    t.dayOfWeek = DayOfWeek(b.year, b.month, b.day);
  }
  if (!b.hour.empty()) t.hour = FieldValue(b.hour);
  if (!b.minute.empty()) t.minute = FieldValue(b.minute);
  if (!b.second.empty()) t.second = FieldValue(b.second);
  if (!b.millisecond.empty()) t.millisecond = FieldValue(b.millisecond);
}

}  // namespace

TimeBlocks ReadTimeBlocks(const PanelState& panel) {
  TimeBlocks blocks;
  for (int k = 0; k < 3; ++k) {
    std::string b = kBlockNames[k];
    TimeBlock& block = blocks[k];
    block.enabled = panel.Flag("选择框修改" + b + "时间");
    // The date is kept (year 0) when the keep-date box is ticked or the date text does not parse.
    // The reset clears any fields ParseDate filled before it returned false.
    if (!panel.Flag("选择框" + b + "时间_不改日期") &&
        !ParseDate(panel.Get("日期框" + b + "时间_日期"), block.year, block.month, block.day))
      block.year = block.month = block.day = 0;
    block.hour = panel.Get("编辑框" + b + "时间_小时");
    block.minute = panel.Get("编辑框" + b + "时间_分钟");
    block.second = panel.Get("编辑框" + b + "时间_秒");
    block.millisecond = panel.Get("编辑框" + b + "时间_毫秒");
  }
  return blocks;
}

FileTimes ApplyTimeBlocks(const FileTimes& old, const TimeBlocks& blocks) {
  FileTimes t = old;
  ApplyBlock(t.created, blocks[0]);
  ApplyBlock(t.accessed, blocks[1]);
  ApplyBlock(t.modified, blocks[2]);
  return t;
}

int TimeOperation(RowContext& row, const TimeBlocks& blocks) {
  // Preview returns 1 without counting the row as processed.
  FileTimes old = ReadFileTimes(row.path);
  FileTimes wanted = ApplyTimeBlocks(old, blocks);
  if (row.mode == RunMode::Preview) {
    row.SetCell(kColCreated, FileTimeText(wanted.created));
    row.SetCell(kColAccessed, FileTimeText(wanted.accessed));
    row.SetCell(kColModified, FileTimeText(wanted.modified));
    return 1;
  }
  row.counters.AddProcessed();
  std::string why;
  bool accessAndWriteSet = false;
  // A change the journal could not take is not made; the run stops there.
  if (!row.ws.changes.Before(change_kind::kTimes, {row.path, TimesField(old)})) return 0;
  bool ok = WriteFileTimes(row.path, wanted, &why, &accessAndWriteSet);
  // Access and write times that did change can be put back even when the row failed on its
  // creation time.
  row.ws.changes.After(ok || accessAndWriteSet);
  if (!ok) {
    row.counters.AddFailure(why.empty() ? row.name : row.name + "（" + why + "）");
    return 0;
  }
  return 1;
}

std::unique_ptr<TabRule> MakeTimeRule(Workspace& ws, RunMode) {
  // With every date column hidden, a preview would show nothing, so the user is told why and no
  // rule is built.
  if (!ws.panel.Flag("创建日期") && !ws.panel.Flag("访问日期") && !ws.panel.Flag("修改日期")) {
    ws.notices.ShowMessageBox(
        "由于您隐藏了超级列表框的文件日期列，因此不能预览文件日期的实际修改效果。要想预览到效果，"
        "可通过菜单【选择显示或隐藏列】-【创建日期】或【访问日期】或【修改日期】来取消文件日期列的"
        "隐藏。",
        {MessageButtons::Ok, MessageIcon::Information}, "文件日期不可视");
    // A null rule means the run has no rule to apply.
    return nullptr;
  }
  return std::make_unique<TimeRule>(ReadTimeBlocks(ws.panel));
}

}  // namespace velnor
