#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "core/conflicts.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

std::map<RowId, std::string> Reasons(const RenamePlan& plan,
                                     const FolderListingAhead* listing = nullptr) {
  std::map<RowId, std::string> reasons;
  for (const NameConflict& c : FindNameConflicts(plan, {}, listing)) reasons[c.id] = c.reason;
  return reasons;
}

// A folder with many targets is listed once instead of asked name by name: Chinese and ASCII
// names are found in the listing, a name only similar is not, and a listing kept from the last
// check does not hide a file created since.
TEST(NameConflicts, ManyTargetsAreCheckedAgainstTheFolderListing) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  RenamePlan plan;
  for (int i = 0; i < 100; ++i) {
    std::string name = std::string("歌曲") + std::to_string(i) + ".mp3";
    dir.File(name);
    plan.push_back(
        {static_cast<RowId>(i + 1), folder, name, std::string("新歌") + std::to_string(i) + ".mp3"});
  }
  dir.File(std::string("新歌7.mp3"));
  dir.File("plain.txt");
  dir.Folder(std::string("新歌9.mp3"));
  plan.push_back({200, folder, "x.txt", "plain.txt"});
  plan.push_back({201, folder, "y.txt", "Plain.txt"});
  plan.push_back({202, folder, "z.txt", std::string("歌曲3.mp3")});  // taken by a row that leaves it

  const std::string taken = "已存在同名的文件或文件夹";
  std::map<RowId, std::string> expected = {{8, taken}, {10, taken}, {200, taken}};
  EXPECT_EQ(Reasons(plan), expected);
  EXPECT_EQ(Reasons(plan), expected);  // again, from the kept listing

  dir.File(std::string("新歌50.mp3"));
  expected[51] = taken;
  EXPECT_EQ(Reasons(plan), expected);
}

// A listing read ahead while a preview runs serves the check after it, and a file created in
// between is still seen.
TEST(NameConflicts, ListingReadAheadDoesNotHideLaterFiles) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  RenamePlan plan;
  for (int i = 0; i < 80; ++i) {
    std::string name = "a" + std::to_string(i);
    dir.File(name);
    plan.push_back({static_cast<RowId>(i + 1), folder, name, "b" + std::to_string(i)});
  }
  // A listing is kept only once the folder's last change lies a little in the past.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  FolderListingAhead listing;
  listing.Start(folder, plan.size());
  EXPECT_TRUE(FindNameConflicts(plan, {}, &listing).empty());
  listing.Start(folder, plan.size());
  dir.File("b3");
  EXPECT_EQ(Reasons(plan, &listing),
            (std::map<RowId, std::string>{{4, "已存在同名的文件或文件夹"}}));
}

// A preview's plan keeps hashes and reads texts from the rows only where it must: it finds the
// same conflicts, with the same messages, as a plan that keeps its texts.
TEST(NameConflicts, PlanOfHashesFindsWhatAPlanOfTextsFinds) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  for (const char* name : {"一.txt", "二.txt", "三.txt", "四.txt", "占用.txt"}) dir.File(name);
  const std::vector<PlannedRename> entries = {
      {1, folder, "一.txt", "二.txt"},      // a swap with the next row
      {2, folder, "二.txt", "一.txt"},
      {3, folder, "三.txt", "同名.txt"},
      {4, folder, "四.txt", "同名.txt"},    // the same new name as row 3
      {5, folder, "五.txt", "占用.txt"},    // a file that stays there
      {6, folder, "六.txt", "六.txt"},      // keeps its name
      {7, folder, "七.txt", "斜/线.txt"},  // not a name
  };
  RenamePlan texts;
  RenamePlan hashes(PlanTexts::Hashed);
  std::map<RowId, std::pair<std::string, std::string>> rows;
  for (const PlannedRename& p : entries) {
    texts.push_back(p);
    hashes.push_back(p);
    rows[p.id] = {std::string(p.oldName), std::string(p.newName)};
  }
  EXPECT_EQ(hashes.size(), entries.size() - 1);  // the row keeping its name is left out
  int fetched = 0;
  RowNames rowNames = [&](RowId id, std::string& oldName, std::string& newName) {
    ++fetched;
    std::tie(oldName, newName) = rows.at(id);
    return true;
  };
  auto list = [](const std::vector<NameConflict>& found) {
    std::vector<std::string> lines;
    for (const NameConflict& c : found)
      lines.push_back(std::to_string(c.id) + " " + c.name + " " + c.reason);
    return lines;
  };
  const std::vector<std::string> expected = {
      "4 四.txt 与【三.txt】的新名称相同", "5 五.txt 已存在同名的文件或文件夹",
      "7 七.txt 新名称不能含有“/”"};
  EXPECT_EQ(list(FindNameConflicts(texts)), expected);
  EXPECT_EQ(list(FindNameConflicts(hashes, rowNames)), expected);
  EXPECT_GT(fetched, 0);
  // A row gone from the list meanwhile is no conflict and no crash.
  rows.clear();
  RowNames gone = [](RowId, std::string&, std::string&) { return false; };
  EXPECT_NO_THROW(FindNameConflicts(hashes, gone));
}

}  // namespace
}  // namespace velnor
