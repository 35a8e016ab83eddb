// Files whose names are not UTF-8 are listed, renamed and put back with their exact bytes, and
// the repair of garbled names gives each broken name its text and leaves good ones alone.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "core/rename_run.h"
#include "platform/fs.h"
#include "platform/legacy_text.h"
#include "platform/text.h"
#include "rules/chain_rule.h"
#include "rules/engine.h"
#include "rules/undo.h"
#include "support/test_support.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

// File names on disk are UTF-8 bytes, while the test's plain literals are internal text.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string kGbk = Bytes({0xD6, 0xD0, 0xCE, 0xC4, 0xB1, 0xA8, 0xB8, 0xE6}) + ".txt";
const std::string kBig5 = Bytes({0xB8, 0xEA, 0xAE, 0xC6, 0xA7, 0xA8}) + ".txt";
const std::string kShiftJis = Bytes({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA}) + ".txt";
// GBK bytes shown once as CP437 and once as Latin-1, then saved as UTF-8: valid, but garbled.
const std::string kCp437Garbled = Utf8(u8"╓╨╬─.txt");
const std::string kLatinGarbled = Utf8(u8"ÖÐÎÄ±¨.doc");
const std::string kAscii = "notes.txt";
const std::string kChinese = Utf8(u8"旅行照片😀.jpg");

// The fixture folder made through the system calls alone, so the bytes are the test's own.
struct RawFolder {
  TempDir dir;
  TestWorkspace t;
  std::string disk = ToDiskPath(dir.path());

  void Make(const std::string& bytes) {
    const int fd = ::open((disk + "/" + bytes).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  // The names as `ls` sees them, with what each file holds (its first name).
  std::set<std::pair<std::string, std::string>> OnDisk() const {
    std::set<std::pair<std::string, std::string>> out;
    DIR* d = ::opendir(disk.c_str());
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      out.insert({name, test::ReadFile(dir.path() + "/" + FromDiskPath(name))});
    }
    ::closedir(d);
    return out;
  }
  void Read() { ReadInto(t.ws); }
  // The folder's files as rows, as a reading of the folder lists them.
  void ReadInto(Workspace& ws) const {
    std::vector<DirEntry> entries;
    ASSERT_TRUE(ListDirectory(dir.path(), entries));
    for (const DirEntry& e : entries)
      ws.list.SetTicked(ws.list.AddFileRow(dir.path() + "/" + e.name, ws.panel.Columns()), true);
  }
  // The preview column of each row, shown as the list shows it, by the row's shown name.
  std::map<std::string, std::string> Previews() const {
    std::map<std::string, std::string> out;
    for (int r = 0; r < t.ws.list.RowCount(); ++r)
      out[GbToUtf8(ShownText(t.ws.list.Cell(r, kColName)))] =
          GbToUtf8(ShownText(t.ws.list.Cell(r, kColPreview)));
    return out;
  }
  void Repair(RunMode mode) {
    t.ws.activeTab = kTabConvert;
    t.ws.panel.Set("组合框内码转换", "11");
    RunRules(t.ws, mode);
  }
};

TEST(GarbledNames, EveryNameIsListedAndTheRepairPreviewsTheText) {
  RawFolder f;
  for (const std::string& n : {kGbk, kBig5, kShiftJis, kCp437Garbled, kLatinGarbled, kAscii, kChinese})
    f.Make(n);
  f.Read();
  ASSERT_EQ(f.t.ws.list.RowCount(), 7);
  f.Repair(RunMode::Preview);
  const std::map<std::string, std::string> expected = {
      {Utf8(u8"中文报告.txt"), Utf8(u8"中文报告.txt")},
      {Utf8(u8"資料夾.txt"), Utf8(u8"資料夾.txt")},
      {Utf8(u8"日本語.txt"), Utf8(u8"日本語.txt")},
      {kCp437Garbled, Utf8(u8"中文.txt")},
      {kLatinGarbled, Utf8(u8"中文报.doc")},
      {kAscii, kAscii},
      {kChinese, kChinese},
  };
  const auto previews = f.Previews();
  for (const auto& [name, preview] : expected) {
    ASSERT_TRUE(previews.count(name)) << name;
    EXPECT_EQ(previews.at(name), preview) << name;
  }
  // The good names are not in the plan: no row of theirs would change.
  for (int r = 0; r < f.t.ws.list.RowCount(); ++r) {
    const std::string name = f.t.ws.list.Cell(r, kColName);
    if (name == Utf8ToGb(kAscii) || name == Utf8ToGb(kChinese)) {
      EXPECT_EQ(f.t.ws.list.Cell(r, kColPreview), name);
    }
  }
}

TEST(GarbledNames, ExecuteWritesUtf8AndUndoPutsTheExactBytesBackAfterARestart) {
  RawFolder f;
  for (const std::string& n : {kGbk, kShiftJis, kCp437Garbled, kAscii}) f.Make(n);
  const auto before = f.OnDisk();
  f.Read();
  f.Repair(RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 0) << f.t.ws.task.failureText();
  std::set<std::string> names;
  for (const auto& [name, content] : f.OnDisk()) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{Utf8(u8"中文报告.txt"), Utf8(u8"日本語.txt"), Utf8(u8"中文.txt"), kAscii}));

  // A new workspace on the same settings folder: the journal alone brings the bytes back.
  Workspace again(f.t.notices);
  again.configFolder = f.t.ws.configFolder;
  f.ReadInto(again);
  EXPECT_EQ(Undo(again), 0);
  EXPECT_EQ(f.OnDisk(), before);
}

TEST(GarbledNames, OtherRulesWorkOnTheShownTextAndLeaveUntouchedNamesAsTheyAre) {
  RawFolder f;
  f.Make(kGbk);
  f.Make(kBig5);
  f.Read();
  f.t.ws.activeTab = kTabReplace;
  f.t.ws.panel.Set("编辑框替换源", "报告");
  f.t.ws.panel.Set("编辑框替换标", "总结");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 0) << f.t.ws.task.failureText();
  // The GBK name held the text and now is UTF-8; the Big5 one did not and keeps its bytes.
  const auto onDisk = f.OnDisk();
  EXPECT_TRUE(onDisk.count({Utf8(u8"中文总结.txt"), kGbk}));
  EXPECT_TRUE(onDisk.count({kBig5, kBig5}));
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_TRUE(f.OnDisk().count({kGbk, kGbk}));
}

TEST(GarbledNames, TwoBrokenNamesOfOneTextConflictAndNeitherIsLost) {
  RawFolder f;
  const std::string gbk = Bytes({0xD6, 0xD0}) + ".txt";   // 中 in GBK
  const std::string big5 = Bytes({0xA4, 0xA4}) + ".txt";  // 中 in Big5
  f.Make(gbk);
  f.Make(big5);
  f.Read();
  f.Repair(RunMode::Preview);
  EXPECT_EQ(f.t.ws.conflicts.ConflictCount(), 1u);  // the second to want the name
  f.Repair(RunMode::Execute);
  const auto onDisk = f.OnDisk();
  EXPECT_EQ(onDisk.size(), 2u);
  // One took the name, the other stayed as it was; both keep what they held.
  std::set<std::string> contents;
  for (const auto& [name, content] : onDisk) contents.insert(content);
  EXPECT_EQ(contents, (std::set<std::string>{gbk, big5}));
  EXPECT_TRUE(onDisk.count({Utf8(u8"中.txt"), gbk}) || onDisk.count({Utf8(u8"中.txt"), big5}));
}

// In a chain, the repair works on the bytes while no step before it has renamed the row, and a
// later step works on the repaired text.
TEST(GarbledNames, AChainRepairsThenRenames) {
  RawFolder f;
  f.Make(kGbk);
  f.Make(kBig5);
  f.Read();
  const ChainStep repair{"修复", kTabConvert, {{"组合框内码转换", "11"}}, {}};
  const ChainStep replace{
      "替换", kTabReplace, {{"编辑框替换源", "报告"}, {"编辑框替换标", "总结"}}, {}};
  std::string why;
  ASSERT_TRUE(RunChain(f.t.ws, RunMode::Execute, {repair, replace}, &why)) << why;
  EXPECT_EQ(f.t.ws.task.failures(), 0) << f.t.ws.task.failureText();
  const auto onDisk = f.OnDisk();
  EXPECT_TRUE(onDisk.count({Utf8(u8"中文总结.txt"), kGbk}));
  EXPECT_TRUE(onDisk.count({Utf8(u8"資料夾.txt"), kBig5}));
}

}  // namespace
}  // namespace velnor
