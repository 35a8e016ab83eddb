/*
 * Tests installing and removing the desktop file-manager menu entries in a temporary home. The
 * fixture points HOME at a fresh folder and clears both XDG variables, so DesktopMenuLocations and
 * InstallDesktopMenu resolve every path inside it. Each test installs, inspects the written files,
 * and usually removes them again. Thunar's uca.xml is a file the user may already have, so several
 * tests check that install edits only the program's own action and that removal gives back the
 * user's bytes. DesktopExecArgument is checked separately as a pure quoting function.
 */
#include "platform/desktop_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// A temporary home with the XDG folders unset, so the entries land under it; the previous
// environment comes back afterwards.
class DesktopMenu : public ::testing::Test {
 protected:
  // Records each variable before clearing it, so TearDown can restore a variable that was unset as
  // unset rather than as empty.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    // HOME is set only after the loop has unset it, so the value in effect is the temporary
    // folder.
    setenv("HOME", ToDiskPath(home_.path()).c_str(), 1);
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }
  // True when the owner execute bit (0100) is set; a missing path fails the stat and counts as not
  // executable.
  static bool Executable(const std::string& path) {
    struct stat st {};
    return stat(ToDiskPath(path).c_str(), &st) == 0 && (st.st_mode & 0100);
  }

  test::TempDir home_;
  // The names are string literals, so the const char* pointers stay valid until TearDown uses
  // them.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DesktopMenu, EntriesAppearAndDisappearUnderTheHome) {
  // With both XDG variables unset, the data paths fall under .local/share and the Thunar file
  // falls under .config in the home.
  DesktopMenuPaths at = DesktopMenuLocations();
  EXPECT_EQ(at.serviceMenu, home_.path() + "/.local/share/kio/servicemenus/velnor.desktop");
  EXPECT_EQ(at.nautilusScript, home_.path() + "/.local/share/nautilus/scripts/批量更名Velnor");
  EXPECT_EQ(at.thunarActions, home_.path() + "/.config/Thunar/uca.xml");
  EXPECT_EQ(at.desktopEntry, home_.path() + "/.local/share/applications/velnor.desktop");

  std::string why;
  // The reason text is converted with GbToUtf8 only to print it in the assertion message.
  ASSERT_TRUE(InstallDesktopMenu("/opt/velnor/velnor", &why)) << GbToUtf8(why);
  for (const std::string& p :
       {at.serviceMenu, at.nautilusScript, at.thunarActions, at.desktopEntry})
    EXPECT_TRUE(PathExists(p)) << GbToUtf8(p);
  // Only the service menu and the Nautilus script must be executable; the other two files are
  // checked only for existence.
  EXPECT_TRUE(Executable(at.serviceMenu));
  EXPECT_TRUE(Executable(at.nautilusScript));
  // The .desktop Exec lines wrap the program path in double quotes, while the Thunar command wraps
  // it in single quotes.
  EXPECT_NE(test::ReadFile(at.serviceMenu).find("Exec=\"/opt/velnor/velnor\" %f\n"),
            std::string::npos);
  EXPECT_NE(test::ReadFile(at.serviceMenu).find(test::U8(u8"Name=批量更名Velnor\n")),
            std::string::npos);
  EXPECT_NE(test::ReadFile(at.desktopEntry).find("Exec=\"/opt/velnor/velnor\" %f\n"),
            std::string::npos);
  EXPECT_NE(test::ReadFile(at.thunarActions).find("<command>'/opt/velnor/velnor' %f</command>"),
            std::string::npos);

  // uca.xml is left out of the existence check because removal edits it rather than deleting it; a
  // later check confirms the program's text is gone from it.
  ASSERT_TRUE(RemoveDesktopMenu(&why)) << GbToUtf8(why);
  for (const std::string& p : {at.serviceMenu, at.nautilusScript, at.desktopEntry})
    EXPECT_FALSE(PathExists(p)) << GbToUtf8(p);
  EXPECT_EQ(test::ReadFile(at.thunarActions).find("velnor"), std::string::npos);
  // Removing what is not there is no error.
  EXPECT_TRUE(RemoveDesktopMenu(&why)) << GbToUtf8(why);
}

// XDG variables that are set replace the .local and .config defaults entirely, so nothing may be
// created under .local.
TEST_F(DesktopMenu, XdgFoldersTakePrecedence) {
  setenv("XDG_DATA_HOME", ToDiskPath(home_.path() + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", ToDiskPath(home_.path() + "/conf").c_str(), 1);
  ASSERT_TRUE(InstallDesktopMenu("/opt/velnor"));
  EXPECT_TRUE(PathExists(home_.path() + "/data/kio/servicemenus/velnor.desktop"));
  EXPECT_TRUE(PathExists(home_.path() + "/conf/Thunar/uca.xml"));
  EXPECT_FALSE(PathExists(home_.path() + "/.local"));
}

TEST_F(DesktopMenu, TheUsersThunarActionsSurviveByteForByte) {
  // Thunar's own layout, a comment, CR LF endings and no line break at the end.
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<actions>\r\n<action>\r\n"
      "\t<icon>utilities-terminal</icon>\r\n\t<name>Open Terminal Here</name>\r\n"
      "\t<unique-id>1628413245374542-1</unique-id>\r\n"
      "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\r\n"
      "\t<patterns>*</patterns>\r\n\t<directories/>\r\n</action>\r\n"
      "<!-- mine -->\r\n</actions>";
  // File writes the contents at the relative path and returns the full path under the home.
  std::string uca = home_.File(".config/Thunar/uca.xml", original);

  ASSERT_TRUE(InstallDesktopMenu("/opt/velnor"));
  std::string once = test::ReadFile(uca);
  // The last ten characters of original are the closing </actions> tag. Everything before it,
  // including the comment and the CR LF endings, must survive unchanged, with the new action going
  // in just before the closing tag.
  EXPECT_EQ(once.substr(0, original.size() - 10), original.substr(0, original.size() - 10));
  // The inserted text uses LF endings even though the user's file uses CR LF.
  EXPECT_TRUE(once.ends_with("</action>\n</actions>"));
  ASSERT_TRUE(InstallDesktopMenu("/opt/velnor"));
  // A second install with the same program path must leave the file unchanged.
  EXPECT_EQ(test::ReadFile(uca), once);

  // A new program path replaces our action rather than adding a second.
  ASSERT_TRUE(InstallDesktopMenu("/usr/bin/velnor"));
  std::string moved = test::ReadFile(uca);
  // find equal to rfind means the action identifier occurs exactly once.
  EXPECT_EQ(moved.find("velnor-batch-rename"), moved.rfind("velnor-batch-rename"));
  EXPECT_NE(moved.find("'/usr/bin/velnor' %f"), std::string::npos);

  ASSERT_TRUE(RemoveDesktopMenu());
  // Removal must give back the original exactly, including its missing final line break.
  EXPECT_EQ(test::ReadFile(uca), original);
}

TEST_F(DesktopMenu, AnEmptyActionsElementGetsOurs) {
  // A self-closing actions element has no inside to insert into, so install has to expand it
  // first.
  std::string uca = home_.File(".config/Thunar/uca.xml", "<?xml version=\"1.0\"?>\n<actions/>\n");
  ASSERT_TRUE(InstallDesktopMenu("/opt/velnor"));
  std::string xml = test::ReadFile(uca);
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\"?>\n<actions>\n<action>\n"));
  EXPECT_TRUE(xml.ends_with("</action>\n</actions>\n"));
  ASSERT_TRUE(RemoveDesktopMenu());
  // After removal the element stays in its expanded form rather than going back to self-closing.
  EXPECT_EQ(test::ReadFile(uca), "<?xml version=\"1.0\"?>\n<actions>\n</actions>\n");
}

TEST_F(DesktopMenu, FailuresAreReportedAndLeaveTheUsersFileAlone) {
  std::string uca = home_.File(".config/Thunar/uca.xml", "not xml at all");
  // A plain file named data stands where the XDG data folder must be created, so the .desktop
  // writes fail.
  home_.File("data", "a file where a folder should be");
  setenv("XDG_DATA_HOME", ToDiskPath(home_.path() + "/data").c_str(), 1);
  std::string why;
  EXPECT_FALSE(InstallDesktopMenu("/opt/velnor", &why));
  // Both failures are gathered into one reason text, each one prefixed with its file name and a
  // full-width colon.
  EXPECT_NE(why.find("velnor.desktop："), std::string::npos) << GbToUtf8(why);
  EXPECT_NE(why.find("uca.xml：内容无法识别"), std::string::npos) << GbToUtf8(why);
  // The unrecognised uca.xml is not rewritten.
  EXPECT_EQ(test::ReadFile(uca), "not xml at all");
}

TEST(DesktopExecArgument, QuotesAsDesktopEntryExecLinesNeed) {
  struct Case {
    std::string path, exec;
  };
  for (const Case& c : {
           // Expected values are C++ literals. Per these cases, a double quote, backtick or dollar
           // gets two backslashes before it, a backslash becomes four, and a percent sign is
           // doubled. Spaces and non-ASCII text need only the surrounding quotes.
           Case{"/opt/velnor", "\"/opt/velnor\""},
           Case{"/opt/my apps/velnor", "\"/opt/my apps/velnor\""},
           Case{"/a\"b`c$d", "\"/a\\\\\"b\\\\`c\\\\$d\""},
           Case{"/a\\b", "\"/a\\\\\\\\b\""},
           Case{"/100%/v", "\"/100%%/v\""},
           Case{"/程序/velnor", test::U8(u8"\"/程序/velnor\"")},
       }) {
    EXPECT_EQ(DesktopExecArgument(c.path), c.exec) << c.path;
  }
}

TEST_F(DesktopMenu, TheNautilusScriptPassesAFullPath) {
  // A stand-in program that writes its argument next to itself.
  std::string fake =
      home_.File("bin/it's here", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/got\"\n");
  // The program must be executable for the script to run it.
  chmod(ToDiskPath(fake).c_str(), 0755);
  ASSERT_TRUE(InstallDesktopMenu(fake));
  // std::system needs the script's path in its on-disk form.
  std::string script = ToDiskPath(DesktopMenuLocations().nautilusScript);
  std::string shown = home_.Folder("shown folder");
  struct Case {
    std::string arg, expected;
  };
  for (const Case& c :
       {Case{"'a b.txt'", shown + "/a b.txt"}, Case{"/x/y", "/x/y"}, Case{"", shown}}) {
    // Changing into the shown folder makes it the working directory against which the script
    // resolves relative names.
    std::string cmd = "cd '" + ToDiskPath(shown) + "' && '" + script + "' " + c.arg;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The program writes its argument to got beside itself, which is home/bin/got; the apostrophe
    // in its file name exercises the script's quoting of the program path.
    EXPECT_EQ(test::ReadFile(home_.path() + "/bin/got"), ToDiskPath(c.expected)) << c.arg;
  }
}

}  // namespace
}  // namespace velnor
