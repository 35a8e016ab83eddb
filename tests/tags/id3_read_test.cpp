#include "tags/id3_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

const std::string kAudio = std::string("\xff\xfb\x90\x64", 4) + std::string(300, '\x77');

// The one-open reading gives what the two separate reads give, for every shape of file: the
// tags within the first read, a tag longer than it, a file shorter than an ID3v1 block, a
// header claiming more than the file, links, folders and pipes.
TEST(Id3Read, SameAsSeparateReads) {
  TempDir dir;
  std::vector<std::string> paths;
  paths.push_back(dir.File("plain.mp3", kAudio));
  paths.push_back(dir.File("short.mp3", "TAG"));
  paths.push_back(dir.File("empty.mp3"));
  paths.push_back(dir.File("tiny_v1.mp3", "TAG" + std::string(125, 'x')));
  paths.push_back(dir.File("cut_header.mp3", std::string("ID3\x03\0\0\0\0\x7f\x7f", 10) + kAudio));

  Id3v1Tag v1;
  v1.field[1] = "标题";
  v1.field[7] = "3";
  Id3v2Tag small, large;
  small.field[1] = "歌名";
  small.field[2] = "演唱";
  large.field[1] = "长歌词";
  large.field[8] = std::string(40000, 'l');  // past the first read
  for (const char* name : {"v1.mp3", "v2.mp3", "both.mp3", "large.mp3", "large_v1.mp3"}) {
    std::string path = dir.File(name, kAudio);
    std::string n = name;
    if (n != "v2.mp3" && n != "large.mp3") {
      ASSERT_TRUE(WriteId3v1(path, v1));
    }
    if (n == "v2.mp3" || n == "both.mp3") {
      ASSERT_TRUE(WriteId3v2(path, small));
    }
    if (n.starts_with("large")) {
      ASSERT_TRUE(WriteId3v2(path, large));
    }
    paths.push_back(path);
  }
  std::string link = dir.Folder("") + "link.mp3";
  ASSERT_TRUE(CreateSymbolicLink(paths.back(), link));
  paths.push_back(link);
  std::string dangling = dir.Folder("") + "dangling.mp3";
  ASSERT_TRUE(CreateSymbolicLink(dir.Folder("") + "none.mp3", dangling));
  paths.push_back(dangling);
  paths.push_back(dir.Folder("folder.mp3"));
  std::string pipe = dir.Folder("") + "pipe.mp3";
  ASSERT_EQ(::mkfifo(ToDiskPath(pipe).c_str(), 0600), 0);
  paths.push_back(pipe);
  paths.push_back(dir.Folder("") + "missing.mp3");

  paths.push_back("no_folder.mp3");

  // Also opened relative to the folders of a run, as the tag rule reads its rows.
  FolderHandles folders;
  for (const std::string& path : paths) {
    for (bool viaFolders : {false, true}) {
      Id3v1Tag sep1, one1;
      Id3v2Tag sep2, one2;
      sep1.field[1] = one1.field[1] = "kept";
      sep2.field[3] = one2.field[3] = "kept";
      bool has1 = ReadId3v1(path, sep1), has2 = ReadId3v2(path, sep2);
      Id3TagsFound found =
          viaFolders ? ReadId3Tags(folders, path, one1, one2) : ReadId3Tags(path, one1, one2);
      EXPECT_EQ(found.v1, has1) << path << viaFolders;
      EXPECT_EQ(found.v2, has2) << path << viaFolders;
      EXPECT_EQ(one1, sep1) << path << viaFolders;
      EXPECT_EQ(one2, sep2) << path << viaFolders;
      for (std::size_t i = 0; i < one2.origin.size(); ++i) {
        EXPECT_EQ(one2.origin[i].text, sep2.origin[i].text) << path << " " << i;
        EXPECT_EQ(one2.origin[i].frames, sep2.origin[i].frames) << path << " " << i;
      }
    }
  }
  Id3v2Tag read;
  ASSERT_TRUE(ReadId3v2(dir.Folder("") + "large.mp3", read));
  EXPECT_EQ(read.field[8], large.field[8]);
  Id3v1Tag readV1;
  EXPECT_TRUE(ReadId3v1(dir.Folder("") + "tiny_v1.mp3", readV1));
}

}  // namespace
}  // namespace velnor
