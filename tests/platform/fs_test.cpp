/*
 * Exercises the file-system layer: path splitting, the column texts for size, attributes, type and
 * time, and the rename, copy, move, delete, listing, attribute and time calls. Most tests build
 * files in a TempDir, call one operation, and check both its result and what is left on disk, so a
 * refused operation is also shown to leave its source and target untouched. AsOrdinaryUser drops
 * root privileges in a child process for checks that depend on permissions. Tests that need
 * extended attributes, a second file system or time-zone data skip themselves when these are
 * absent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <thread>

#include "platform/file_text.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;

// Runs `body` as an ordinary user owning `paths`: root passes every permission check, which
// would hide what a user of the program meets.
bool AsOrdinaryUser(const std::vector<std::string>& paths, const std::function<bool()>& body) {
  // When the process is not root, permission checks already apply, so the body runs directly in
  // this process.
  if (geteuid() != 0) return body();
  // The same id serves as both the user and the group.
  constexpr uid_t kNobody = 65534;
  // Each path is handed to that user first so the body acts as its owner; lchown changes a
  // symbolic link itself rather than its target.
  for (const std::string& p : paths)
    if (lchown(ToDiskPath(p).c_str(), kNobody, kNobody) != 0) return false;
  // Privileges are dropped in a forked child because setuid cannot be undone, and the test process
  // must stay root.
  pid_t pid = fork();
  if (pid == 0) {
    // Exit code 2 marks a failed privilege drop; any nonzero exit makes the result false.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Only a normal exit with status zero counts as success, so a crash or a signal gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PathHelpers, SplitSlashPaths) {
  struct Case {
    std::string path, name, folder, ext, main;
  };
  // The cases cover a trailing separator, several dots, a dot file, a dot in a folder name, a
  // relative path, a trailing dot and the empty string; "/a.b/c" shows the extension comes only
  // from the last component.
  for (const Case& c : {
           Case{"/a/b.txt", "b.txt", "/a", "txt", "b"},
           Case{"/a/sub", "sub", "/a", "", "sub"},
           Case{"/a/sub/", "/a/sub/", "/a/sub", "", ""},
           Case{"/x.tar.gz", "x.tar.gz", "", "gz", "x.tar"},
           Case{"/a/.profile", ".profile", "/a", "profile", ""},
           Case{"/a.b/c", "c", "/a.b", "", "c"},
           Case{"relative/b.txt", "", "relative", "txt", "b"},
           Case{"name.", "", "", "", "name"},
           Case{"", "", "", "", ""},
       }) {
    EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
    EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtensionOfPath(c.path), c.ext) << c.path;
    EXPECT_EQ(MainNameOfPath(c.path), c.main) << c.path;
  }
}

TEST(ColumnTexts, SizeAttributeAndTime) {
  struct SizeCase {
    std::int64_t size;
    const char* text;
  };
  // Each unit step divides by 1024 and truncates, so 1536 gives 1 KB and 1048575 gives 1023 KB; TB
  // is the largest unit, so 3000 TB stays in TB.
  for (auto c : {SizeCase{0, "0 B"}, SizeCase{1023, "1023 B"}, SizeCase{1024, "1 KB"},
                 SizeCase{1536, "1 KB"}, SizeCase{1048575, "1023 KB"}, SizeCase{1048576, "1 MB"},
                 SizeCase{1073741824, "1GB"}, SizeCase{3LL << 30, "3GB"},
                 SizeCase{5LL << 40, "5 TB"}, SizeCase{3000LL << 40, "3000 TB"}}) {
    EXPECT_EQ(SizeText(c.size), c.text) << c.size;
  }
  EXPECT_EQ(AttributeText(33), "只读,存档");
  EXPECT_EQ(AttributeText(128), "");
  EXPECT_EQ(AttributeText(1 | 2 | 4 | 16 | 32), "只读,隐藏,系统,目录,存档");
  // The fields run year, month, day of week, day, hour, minute, second and millisecond, so the 3
  // here is the weekday, which is shown first.
  EXPECT_EQ(FileTimeText({2008, 5, 3, 14, 9, 5, 7, 120}), "星期三,2008年5月14日9时5分7秒120毫秒");
  // A zeroed time still formats, with weekday 0 taking the first weekday label.
  EXPECT_EQ(FileTimeText({}), "星期日,0年0月0日0时0分0秒0毫秒");
}

TEST(ColumnTexts, TypeTextFromMimeDatabaseWithFallback) {
  EXPECT_EQ(TypeText(""), "无格式文件");
  // An extension unknown to the MIME database falls back to its upper-case form followed by a
  // fixed suffix.
  EXPECT_EQ(TypeText("zzqx"), "ZZQX 文件");
  std::string txt = TypeText("txt");
  EXPECT_FALSE(txt.empty());
  // The answer for txt must differ from that fallback, so this check depends on the system's
  // shared MIME data.
  EXPECT_NE(txt, "TXT 文件");  // the shared MIME database knows plain text
}

TEST(FileOperations, RenameNeverReplaces) {
  TempDir dir;
  std::string a = dir.File("a.txt", "A"), b = dir.File("b.txt", "B");
  std::string why;
  // A taken target fails with the fixed reason text, and both files keep their contents.
  EXPECT_FALSE(RenamePath(a, b, &why));
  EXPECT_EQ(why, "目标已存在");
  EXPECT_EQ(ReadFile(a), "A");
  EXPECT_EQ(ReadFile(b), "B");
  // Renaming a path onto itself succeeds.
  EXPECT_TRUE(RenamePath(a, a));  // onto itself: nothing to do
  // A zero byte would cut the name on its way to the disk.
  EXPECT_FALSE(RenamePath(a, dir.path() + std::string("/x\0y.txt", 8), &why));
  EXPECT_FALSE(PathExists(dir.path() + "/x"));
  EXPECT_FALSE(CopyPath(a, dir.path() + std::string("/x\0y", 4)));
  std::string c = dir.path() + "/中文 😀.txt";
  ASSERT_TRUE(RenamePath(a, c));
  EXPECT_EQ(ReadFile(c), "A");
  EXPECT_FALSE(PathExists(a));
}

TEST(FileOperations, CaseOnlyRenameOfTheSameFileNeverLosesIt) {
  // Two names of one file that differ only in case stand here for a file system that ignores
  // case: the rename goes through a temporary name, and when the target name is really taken
  // (as here) everything is put back.
  TempDir dir;
  std::string a = dir.File("song.mp3", "S");
  std::string upper = dir.path() + "/SONG.mp3";
  // A hard link gives one file two names that differ only in case.
  ASSERT_EQ(::link(ToDiskPath(a).c_str(), ToDiskPath(upper).c_str()), 0);
  std::string why;
  // Both names refer to the same file, yet the rename is refused because the target name really is
  // taken.
  EXPECT_FALSE(RenamePath(a, upper, &why));
  EXPECT_EQ(why, "目标已存在");
  EXPECT_EQ(ReadFile(a), "S");
  EXPECT_EQ(ReadFile(upper), "S");
  std::vector<DirEntry> entries;
  ListDirectory(dir.path(), entries);
  // Two entries remain: both names, and no temporary name from the attempt.
  EXPECT_EQ(entries.size(), 2u);  // no temporary name left behind
  // A case-only rename to a free name succeeds.
  EXPECT_TRUE(RenamePath(a, dir.path() + "/Song.mp3"));
}

TEST(FileOperations, CopyMoveAndDeleteKeepEverything) {
  TempDir dir;
  // The content holds a zero byte, so the copy must be byte-exact.
  std::string a = dir.File("a.txt", std::string("x\0y", 3)), b = dir.File("b.txt", "B");
  std::string sub = dir.Folder("sub");
  // Copy does not replace an existing target.
  EXPECT_FALSE(CopyPath(a, b));
  EXPECT_EQ(ReadFile(b), "B");
  ASSERT_TRUE(CopyPath(a, sub + "/a.txt"));
  EXPECT_EQ(ReadFile(sub + "/a.txt"), std::string("x\0y", 3));
  // Move refuses a taken target as well.
  EXPECT_FALSE(MovePath(b, sub + "/a.txt"));
  EXPECT_TRUE(MovePath(b, sub + "/b.txt"));
  // DeletePath removes only empty folders, so the file inside is kept.
  EXPECT_FALSE(DeletePath(sub));  // not empty
  EXPECT_TRUE(PathExists(sub + "/b.txt"));
  // Folders copy whole.
  ASSERT_TRUE(CopyPath(sub, dir.path() + "/copy"));
  EXPECT_EQ(ReadFile(dir.path() + "/copy/b.txt"), "B");
  std::string empty = dir.Folder("empty");
  EXPECT_TRUE(DeletePath(empty));
  EXPECT_FALSE(PathExists(empty));
}

TEST(FileOperations, CopiesKeepStoredAttributeMarks) {
  TempDir dir;
  std::string f = dir.File("f.txt", "F"), sub = dir.Folder("sub");
  // Skips when the file system cannot store the extra attribute marks.
  if (!SetAttributes(f, kAttrArchive | kAttrSystem | kAttrReadOnly))
    GTEST_SKIP() << "no extended attributes here";
  ASSERT_TRUE(SetAttributes(sub, kAttrHidden));
  ASSERT_TRUE(CopyPath(f, dir.path() + "/g.txt"));
  EXPECT_EQ(GetAttributes(dir.path() + "/g.txt"), kAttrArchive | kAttrSystem | kAttrReadOnly);
  ASSERT_TRUE(CopyPath(sub, dir.path() + "/sub2"));
  // The copied folder reports the directory bit alongside its stored hidden mark.
  EXPECT_EQ(GetAttributes(dir.path() + "/sub2"), kAttrHidden | kAttrDirectory);
}

TEST(FileOperations, MoveAcrossFileSystemsCopiesThenRemoves) {
  // mkdtemp fills in the X's and creates the folder. The test treats /dev/shm as a different file
  // system from the TempDir, so the move cannot be a plain rename.
  char shmTemplate[] = "/dev/shm/velnor-test-XXXXXX";
  if (!mkdtemp(shmTemplate)) GTEST_SKIP() << "no second file system";
  // The disk bytes are turned into the program's internal text before they are used with the other
  // helpers.
  std::string other = FromDiskPath(shmTemplate);
  TempDir dir;
  std::string f = other + "/文件.txt", tree = other + "/树";
  ASSERT_TRUE(WriteFileReplacing(f, "F"));
  ASSERT_TRUE(CreateFolder(tree));
  ASSERT_TRUE(WriteFileReplacing(tree + "/a.txt", "A"));
  // A relative link inside the tree checks that links move as links, with their target text
  // intact.
  ASSERT_TRUE(CreateSymbolicLink("a.txt", tree + "/link"));
  std::string taken = dir.File("文件.txt", "keep");
  // Across file systems too, a taken target is refused and both files keep their contents.
  EXPECT_FALSE(MovePath(f, taken));  // never replaces
  EXPECT_EQ(ReadFile(taken), "keep");
  EXPECT_EQ(ReadFile(f), "F");
  EXPECT_TRUE(MovePath(f, dir.path() + "/moved.txt"));
  EXPECT_EQ(ReadFile(dir.path() + "/moved.txt"), "F");
  EXPECT_FALSE(PathExists(f));
  EXPECT_TRUE(MovePath(tree, dir.path() + "/树"));
  EXPECT_EQ(ReadFile(dir.path() + "/树/a.txt"), "A");
  EXPECT_EQ(ReadLinkTarget(dir.path() + "/树/link"), "a.txt");
  EXPECT_FALSE(PathExists(tree));
  std::vector<DirEntry> left;
  ASSERT_TRUE(ListDirectory(other, left));
  // The source file system ends empty, with no partial or temporary copy left.
  EXPECT_TRUE(left.empty());  // no temporary copy left behind
  std::vector<DirEntry> here;
  ASSERT_TRUE(ListDirectory(dir.path(), here));
  // Three entries: the kept file, moved.txt and the moved tree.
  EXPECT_EQ(here.size(), 3u);
  // The shm folder is empty by now, so rmdir removes it.
  rmdir(shmTemplate);
}

TEST(FileOperations, SpecialFilesAreNotCopied) {
  TempDir dir;
  std::string fifo = dir.path() + "/pipe.txt";
  ASSERT_EQ(mkfifo(ToDiskPath(fifo).c_str(), 0644), 0);
  std::string why;
  // A pipe would block a reader until a writer appeared; these calls must refuse it rather than
  // wait on it.
  EXPECT_FALSE(CopyPath(fifo, dir.path() + "/copy.txt", &why));  // returns at once
  EXPECT_EQ(why, "不是普通文件");
  EXPECT_FALSE(PathExists(dir.path() + "/copy.txt"));
  std::string content;
  EXPECT_FALSE(ReadWholeFile(fifo, content));  // returns at once too
  // Folders also count as not regular files.
  EXPECT_FALSE(IsRegularFile(fifo));
  EXPECT_FALSE(IsRegularFile(dir.path()));
}

TEST(FileOperations, WholeFileWritesKeepLinksAndUnreadableSettings) {
  TempDir dir;
  std::string real = dir.File("real.ini", "old"), link = dir.path() + "/link.ini";
  ASSERT_TRUE(CreateSymbolicLink(real, link));
  // Writing through a symbolic link updates the file it names and leaves the link in place.
  ASSERT_TRUE(WriteFileReplacing(link, "new"));
  EXPECT_EQ(ReadLinkTarget(link), real);
  EXPECT_EQ(ReadFile(real), "new");
  // The rewritten file keeps its stored marks and, where the writer may keep it, its owner.
  if (SetAttributes(real, kAttrArchive | kAttrSystem)) {
    ASSERT_TRUE(WriteFileReplacing(real, "newer"));
    EXPECT_EQ(GetAttributes(real), kAttrArchive | kAttrSystem);
  }
  // Only root can give the file to another owner, so the owner check runs only as root.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(ToDiskPath(real).c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileReplacing(real, "newest"));
    struct stat st {};
    ASSERT_EQ(stat(ToDiskPath(real).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
  }
  // A settings file that cannot be read is left alone rather than rewritten with one key.
  std::string ini = dir.File("s.ini", "[a]\r\nx=1\r\ny=2\r\n");
  // Mode 0200 lets the owner write the file but not read it.
  ASSERT_EQ(chmod(ToDiskPath(ini).c_str(), 0200), 0);
  // Root could read the file anyway, hence AsOrdinaryUser. The write must fail because the other
  // keys cannot be read back to keep them.
  EXPECT_FALSE(AsOrdinaryUser({dir.path(), ini}, [&] { return WriteIniValue(ini, "a", "z", "3"); }));
  EXPECT_EQ(ReadFile(ini), "[a]\r\nx=1\r\ny=2\r\n");
}

TEST(Settings, WritesFromTwoThreadsKeepEveryKey) {
  TempDir dir;
  // The settings path is derived from the folder, and the file need not exist before the first
  // write.
  std::string ini = SettingsFilePath(dir.path());
  auto write = [&](const std::string& prefix) {
    for (int i = 0; i < 100; ++i) WriteIniValue(ini, "节", prefix + std::to_string(i), "值");
  };
  // Two threads write 100 distinct keys each into one section at the same time. All 200 keys must
  // be readable afterwards, so no write may drop another thread's key.
  std::thread a(write, "a"), b(write, "b");
  a.join();
  b.join();
  for (const char* prefix : {"a", "b"})
    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(ReadIniValue(ini, "节", prefix + std::to_string(i), "无"), "值") << prefix << i;
}

TEST(TestFolders, CleanUpLeavesTheTargetsOfLinksAlone) {
  TempDir outside;
  std::string target = outside.File("target.txt", "T");
  // The target is read-only, so a cleanup that changed permissions through the link would change
  // this mode.
  ASSERT_EQ(chmod(ToDiskPath(target).c_str(), 0400), 0);
  {
    TempDir dir;
    ASSERT_TRUE(CreateSymbolicLink(target, dir.path() + "/link"));
  }
  struct stat st {};
  ASSERT_EQ(stat(ToDiskPath(target).c_str(), &st), 0);
  // The mode is still exactly 0400 after the inner TempDir removed its folder and the link in it.
  EXPECT_EQ(st.st_mode & 07777, 0400u);
}

TEST(FileOperations, ListsFilesAndFoldersByName) {
  TempDir dir;
  dir.File("a.txt");
  // Dot files are listed too.
  dir.File(".hidden");
  dir.Folder("子目录");
  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.path(), entries));
  std::map<std::string, bool> seen;
  for (auto& e : entries) seen[e.name] = e.isDirectory;
  EXPECT_EQ(seen, (std::map<std::string, bool>{{"a.txt", false}, {".hidden", false}, {"子目录", true}}));
}

TEST(FileOperations, NamesNotInUtf8AreListedWithTheirBytes) {
  TempDir dir;
  // These bytes are written straight to disk, outside the path conversion.
  const std::string bytes = "\xD6\xD0.txt";  // GBK bytes on disk
  FILE* f = fopen((ToDiskPath(dir.path()) + "/" + bytes).c_str(), "w");
  ASSERT_TRUE(f);
  fclose(f);
  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.path(), entries));
  ASSERT_EQ(entries.size(), 1u);
  // The listed name converts back to exactly the bytes on disk and works as a path.
  EXPECT_EQ(ToDiskPath(entries[0].name), bytes);
  EXPECT_TRUE(PathExists(dir.path() + "/" + entries[0].name));
}

TEST(Attributes, ReadOnlyHiddenAndFolder) {
  TempDir dir;
  std::string f = dir.File("f.txt"), dot = dir.File(".dot");
  EXPECT_EQ(GetAttributes(f), 0);
  // A leading dot in the name counts as hidden.
  EXPECT_EQ(GetAttributes(dot), kAttrHidden);
  EXPECT_EQ(GetAttributes(dir.path()), kAttrDirectory);
  // -1 signals a missing path.
  EXPECT_EQ(GetAttributes(dir.path() + "/missing"), -1);
  ASSERT_TRUE(SetAttributes(f, kAttrReadOnly));
  EXPECT_EQ(GetAttributes(f), kAttrReadOnly);
  ASSERT_TRUE(SetAttributes(f, 0));
  EXPECT_EQ(GetAttributes(f), 0);
  // Archive lives in an extended attribute where the file system keeps one.
  std::string why;
  // Where the extra mark cannot be stored, setting it fails with a reason.
  if (SetAttributes(f, kAttrArchive | kAttrReadOnly, &why)) {
    EXPECT_EQ(GetAttributes(f), kAttrArchive | kAttrReadOnly);
  } else {
    EXPECT_FALSE(why.empty());
  }
}

TEST(Attributes, StoredBitsBesideReadOnlyForAnOrdinaryUser) {
  TempDir dir;
  std::string f = dir.File("f.txt");
  std::vector<std::string> owned{dir.path(), f};
  // Each call runs in a child as the file's owner, so root's permission bypass cannot hide a
  // failure once the file is read-only.
  auto set = [&](int bits) { return AsOrdinaryUser(owned, [&] { return SetAttributes(f, bits); }); };
  if (!SetAttributes(f, kAttrArchive)) GTEST_SKIP() << "no extended attributes here";
  ASSERT_TRUE(SetAttributes(f, 0));
  EXPECT_TRUE(set(kAttrReadOnly | kAttrArchive));
  EXPECT_EQ(GetAttributes(f), kAttrReadOnly | kAttrArchive);
  // Changing the other stored marks while read-only stays set must still succeed.
  EXPECT_TRUE(set(kAttrReadOnly | kAttrSystem));  // still read-only, other stored bits
  EXPECT_EQ(GetAttributes(f), kAttrReadOnly | kAttrSystem);
  EXPECT_TRUE(set(0));
  EXPECT_EQ(GetAttributes(f), 0);
  // Through a link, the marks are those of the file it names, as its read-only bit is.
  std::string link = dir.path() + "/link.txt";
  ASSERT_TRUE(CreateSymbolicLink(f, link));
  // Marks set through a link land on the file it names.
  EXPECT_TRUE(SetAttributes(link, kAttrArchive));
  EXPECT_EQ(GetAttributes(link), kAttrArchive);
  EXPECT_EQ(GetAttributes(f), kAttrArchive);
}

TEST(Times, RealTimesForFoldersAndReadOnlyFilesInLocalTime) {
  TempDir dir;
  std::string f = dir.File("ro.txt");
  // The file is made read-only before its times are set.
  chmod(ToDiskPath(f).c_str(), 0444);
  CalendarTime when{2008, 5, 0, 14, 9, 5, 7, 120};
  ASSERT_TRUE(SetAccessAndWriteTimes(f, &when, &when));
  FileTimes t = ReadFileTimes(f);
  when.dayOfWeek = 3;  // 2008-05-14 was a Wednesday
  EXPECT_EQ(t.modified, when);
  EXPECT_EQ(t.accessed, when);
  EXPECT_EQ(FileTimeText(t.modified), "星期三,2008年5月14日9时5分7秒120毫秒");
  FileTimes folder = ReadFileTimes(dir.path());
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(folder.modified.year, local.tm_year + 1900);
  // A missing path reads as default-constructed times.
  EXPECT_EQ(ReadFileTimes(dir.path() + "/missing"), FileTimes{});
  CalendarTime bad{2008, 5, 0, 14, 25, 0, 0, 0};
  // Hour 25 is out of range, so the call fails.
  EXPECT_FALSE(SetAccessAndWriteTimes(f, nullptr, &bad));
}

TEST(Times, AClockTimeSkippedBySummerTimeIsRefused) {
  if (!PathExists("/usr/share/zoneinfo/America/New_York")) GTEST_SKIP() << "no time-zone data";
  TempDir dir;
  std::string f = dir.File("t.txt");
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);
  // tzset makes the C library pick up the new TZ.
  tzset();
  CalendarTime skipped{2024, 3, 0, 10, 2, 30, 0, 0};  // 02:00 -> 03:00 that night
  CalendarTime fine{2024, 3, 0, 10, 4, 30, 0, 0};
  // The skipped clock time must be refused rather than moved to another hour.
  bool skippedWritten = SetAccessAndWriteTimes(f, nullptr, &skipped);
  bool fineWritten = SetAccessAndWriteTimes(f, nullptr, &fine);
  FileTimes t = ReadFileTimes(f);
  // The results are gathered first and TZ is restored before any check, so the changed zone does
  // not outlast the calls that need it.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_FALSE(skippedWritten);
  EXPECT_TRUE(fineWritten);
  // Hour 4 confirms the file holds the later, valid write.
  EXPECT_EQ(t.modified.hour, 4);
}

}  // namespace
}  // namespace velnor
