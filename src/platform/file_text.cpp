/*
 * Turns a file's size, extension, attribute bits and calendar time into the texts the list columns
 * show. Type descriptions and icon names come from Qt's MIME database, matched on a made-up file
 * name "x." plus the extension, and each result is kept in a static per-extension cache guarded by
 * its own mutex.
 */
#include "platform/file_text.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QString>

#include <mutex>
#include <unordered_map>

#include "platform/text.h"

namespace velnor {

std::string SizeText(std::int64_t size) {
  if (size < 1024) return std::to_string(size) + " B";
  static constexpr const char* kUnits[] = {" KB", " MB", "GB"};
  // Each step truncates by integer division: 3000000 gives 2929, which is not below 1024, so it
  // becomes 2 and prints "2 MB".
  std::int64_t value = size / 1024;
  for (const char* unit : kUnits) {
    if (value < 1024) return std::to_string(value) + unit;
    value /= 1024;
  }
  // Reached only after the value was divided four times in all, so everything from 1024 of the
  // last unit up is shown in TB.
  return std::to_string(value) + " TB";
}

namespace {

std::string LookUpTypeText(const std::string& extension) {
  static const QMimeDatabase db;
  QString name = QStringLiteral("x.") + QString::fromStdString(GbToUtf8(extension));
  QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  // The default type is the generic one the database gives for an unknown extension, so it falls
  // back to the extension text instead of showing that.
  if (type.isValid() && !type.isDefault()) {
    QString comment = type.comment();
    if (!comment.isEmpty()) return Utf8ToGb(comment.toStdString());
  }
  return AsciiUpper(extension) + " 文件";
}

}  // namespace

std::string TypeText(std::string_view extension) {
  if (extension.empty()) return "无格式文件";
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> cache;
  static std::once_flag locale;
  // The MIME database picks the description's language from the default locale.
  std::call_once(locale, [] { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); });
  std::string key(extension);
  // The lock stays held across the lookup, so concurrent callers never run two lookups of the same
  // extension.
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache.emplace(key, LookUpTypeText(key)).first->second;
}

std::string IconNameOf(std::string_view extension, bool isFolder) {
  if (isFolder) return "folder";
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> cache;
  std::string key(extension);
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  static const QMimeDatabase db;
  QMimeType type = db.mimeTypeForFile(QStringLiteral("x.") + QString::fromStdString(GbToUtf8(key)),
                                      QMimeDatabase::MatchExtension);
  std::string name = type.isValid() && !type.isDefault() ? type.iconName().toStdString() : "unknown";
  return cache.emplace(key, name).first->second;
}

std::string AttributeText(int bits) {
  static constexpr std::pair<int, const char*> kNames[] = {
      {kAttrReadOnly, "只读"}, {kAttrHidden, "隐藏"},  {kAttrSystem, "系统"},
      {kAttrDirectory, "目录"}, {kAttrArchive, "存档"},
  };
  std::string out;
  for (auto [bit, name] : kNames) {
    if (!(bits & bit)) continue;
    if (!out.empty()) out += ",";
    out += name;
  }
  return out;
}

std::string FileTimeText(const CalendarTime& t) {
  static constexpr const char* kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
  // A day of week outside 0 to 6 is shown as "日".
  const char* weekday = (t.dayOfWeek >= 0 && t.dayOfWeek <= 6) ? kWeekdays[t.dayOfWeek] : "日";
  return std::string("星期") + weekday + "," + std::to_string(t.year) + "年" +
         std::to_string(t.month) + "月" + std::to_string(t.day) + "日" + std::to_string(t.hour) +
         "时" + std::to_string(t.minute) + "分" + std::to_string(t.second) + "秒" +
         std::to_string(t.millisecond) + "毫秒";
}

}  // namespace velnor
