/*
 * Carries an execute run's file changes into a RunJournal that opens only at the first change.
 * Start takes the settings folder and clears any failure. Before opens the journal when needed and
 * records a change, After records what the change left, Keep stores undo bytes, and Finish ends
 * the journal. Once failed_ is set, Before and Keep refuse while journalling is enabled, until the
 * next Start. The hex and time helpers turn bytes and FileTimes into journal fields and back.
 */
#include "core/change_journal.h"

#include <charconv>

namespace velnor {

void ChangeJournal::Start(const std::string& configFolder) {
  // A journal still open from an earlier run is ended before the folder is replaced.
  Finish();
  folder_ = configFolder;
  started_ = true;
  failed_ = false;
  error_.clear();
}

bool ChangeJournal::Open() {
  if (!enabled() || failed_) return false;
  if (journal_.open()) return true;
  // An empty rename plan is passed; a failure here stays set until Start.
  failed_ = !journal_.Begin(folder_, JournalKind::Run, noPlan_);
  if (failed_) error_ = journal_.error();
  return !failed_;
}

bool ChangeJournal::Before(const char* kind, const std::vector<std::string>& fields) {
  if (!enabled()) return true;
  if (!Open()) return false;
  // Kept so that After can stamp the path this change leaves behind.
  changed_ = ChangedPathOf(kind, fields);
  if (journal_.ChangeStart(kind, fields)) return true;
  failed_ = true;
  error_ = journal_.error();
  return false;
}

void ChangeJournal::After(bool made) {
  if (!journal_.open() || failed_) return;
  // A change that was not made gets an empty stamp field.
  journal_.StepEnd(made, made ? StampField(StampOf(changed_)) : std::string());
}

std::string ChangeJournal::Keep(std::string_view bytes) {
  if (!enabled()) return {};
  if (!Open()) return {};
  std::string kept = journal_.KeepBytes(bytes);
  if (kept.empty()) {
    failed_ = true;
    error_ = "无法保存撤销所需的原内容";
  }
  return kept;
}

void ChangeJournal::Finish() {
  if (journal_.open()) journal_.End();
  started_ = false;
}

std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool BytesOfHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    // Each two characters parse as one base-16 byte, e.g. "4f" gives 79; a pair that is not read
    // in full fails.
    auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    out += static_cast<char>(value);
  }
  return true;
}

namespace {

constexpr int CalendarTime::*kTimeFields[] = {
    &CalendarTime::year, &CalendarTime::month,  &CalendarTime::dayOfWeek, &CalendarTime::day,
    &CalendarTime::hour, &CalendarTime::minute, &CalendarTime::second,    &CalendarTime::millisecond};
constexpr CalendarTime FileTimes::*kTimes[] = {&FileTimes::created, &FileTimes::accessed,
                                               &FileTimes::modified};

}  // namespace

std::string TimesField(const FileTimes& times) {
  std::string out;
  for (auto which : kTimes)
    for (auto field : kTimeFields) {
      if (!out.empty()) out += ',';
      out += std::to_string(times.*which.*field);
    }
  return out;
}

bool TimesOfField(std::string_view field, FileTimes& times) {
  const char* p = field.data();
  const char* end = p + field.size();
  bool first = true;
  for (auto which : kTimes)
    for (auto f : kTimeFields) {
      // Every value after the first must follow a comma, 24 values in all (3 times of 8 fields),
      // with nothing left at the end.
      if (!first && (p == end || *p++ != ',')) return false;
      first = false;
      auto [next, ec] = std::from_chars(p, end, times.*which.*f);
      if (ec != std::errc()) return false;
      p = next;
    }
  return p == end;
}

}  // namespace velnor
