#include "platform/folder_handles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;

// Names and contents of a folder, sorted, to compare two folders.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<DirEntry> entries;
  ListDirectory(folder, entries);
  std::vector<std::string> out;
  for (const DirEntry& e : entries)
    out.push_back(e.name + (e.isDirectory ? "/" : "=" + ReadFile(folder + e.name)));
  std::sort(out.begin(), out.end());
  return out;
}

// Every rename through an open folder ends as the same rename by paths does, in a twin folder:
// the same answer, the same reason, the same files afterwards.
TEST(FolderHandles, RenamesAsThePathsDo) {
  TempDir dir;
  std::string byHandle = dir.Folder("h") + "/", byPath = dir.Folder("p") + "/";
  for (const std::string& f : {byHandle, byPath}) {
    dir.File(f.substr(dir.path().size() + 1) + "a.txt", "A");
    dir.File(f.substr(dir.path().size() + 1) + "b.txt", "B");
    dir.File(f.substr(dir.path().size() + 1) + "sub/c.txt", "C");
    dir.File(f.substr(dir.path().size() + 1) + "song.mp3", "S");
    ASSERT_EQ(::link(ToDiskPath(f + "song.mp3").c_str(), ToDiskPath(f + "SONG.mp3").c_str()), 0);
  }
  struct Case {
    std::string from, to;
  };
  const Case cases[] = {
      {"a.txt", "b.txt"},            // taken: never replaced
      {"a.txt", "a.txt"},            // onto itself
      {"missing.txt", "x.txt"},      // no such file
      {"missing.txt", "missing.txt"},
      {"a.txt", std::string("x\0y", 3)},  // a zero byte is refused
      {"a.txt", "中文 名.txt"},
      {"中文 名.txt", "sub/into.txt"},   // into a folder below
      {"sub/c.txt", "sub/../up.txt"},  // and out of it
      {"song.mp3", "SONG.mp3"},       // two names of one file: put back
      {"song.mp3", "Song.mp3"},
      {"sub", "moved"},
      {"b.txt", "nofolder/x.txt"},
  };
  FolderHandles handles;
  for (const Case& c : cases) {
    std::string whyHandle = "-", whyPath = "-";
    bool okHandle = handles.Rename(byHandle, c.from, c.to, &whyHandle);
    bool okPath = RenamePath(byPath + c.from, byPath + c.to, &whyPath);
    EXPECT_EQ(okHandle, okPath) << c.from << " -> " << c.to;
    EXPECT_EQ(whyHandle, whyPath) << c.from << " -> " << c.to;
    EXPECT_EQ(Listing(byHandle), Listing(byPath)) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(ReadFile(dir.path() + "/h/up.txt"), "C");
  EXPECT_EQ(ReadFile(dir.path() + "/h/moved/into.txt"), "A");
  // Folder text without its separator, or a folder that is not there, goes by the paths.
  EXPECT_TRUE(handles.Rename(dir.path() + "/h", "/up.txt", "/up2.txt"));
  EXPECT_FALSE(handles.Rename(dir.path() + "/none/", "a", "b"));
}

// A folder renamed by the run is forgotten with everything below it, so its old text no longer
// reaches it; times read through a folder are the times read by path.
TEST(FolderHandles, ForgottenFoldersAndTimes) {
  TempDir dir;
  std::string top = dir.Folder("top") + "/";
  dir.File("top/deep/f.txt", "F");
  std::string deep = top + "deep/";
  FolderHandles handles;
  EXPECT_EQ(handles.ReadTimes(deep, "f.txt"), ReadFileTimes(deep + "f.txt"));
  EXPECT_EQ(handles.ReadTimes(deep, "none.txt"), FileTimes{});
  EXPECT_TRUE(handles.Rename(top, "deep", "renamed"));
  handles.Forget(top);
  EXPECT_FALSE(handles.Rename(deep, "f.txt", "g.txt"));  // the old text names nothing now
  EXPECT_TRUE(handles.Rename(top + "renamed/", "f.txt", "g.txt"));
  EXPECT_EQ(ReadFile(top + "renamed/g.txt"), "F");
  // More folders than are kept open at once.
  for (int i = 0; i < 20; ++i) {
    std::string f = dir.Folder("many/" + std::to_string(i)) + "/";
    dir.File("many/" + std::to_string(i) + "/x", "X");
    EXPECT_TRUE(handles.Rename(f, "x", "y")) << i;
  }
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(handles.Rename(dir.path() + "/many/" + std::to_string(i) + "/", "y", "z")) << i;
}

}  // namespace
}  // namespace velnor
