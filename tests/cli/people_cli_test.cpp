// The command line for people and scripts: help, version, the control listing, near names for a
// misspelt control, JSON lines and the progress line on a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/panel_state.h"
#include "platform/text.h"
#include "services/update_check.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

using test::RunCli;
using test::TempDir;
using test::U8;

// Every check on CLI output matches a fragment, so extra text around it, such as timing, never
// fails a test.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Sets an environment variable for the life of one test (children inherit it).
class ScopedEnv {
 public:
  // The third argument 1 overwrites any existing value. The destructor unsets the variable rather
  // than restoring an earlier value.
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  // The caller's pointer is kept, not a copy, so the name must outlive the object. String
  // literals, as used here, do.
  const char* name_;
};

TEST(PeopleCli, HelpNamesEveryOptionAndTabAndVersionPrintsTheVersion) {
  auto help = RunCli({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  // Tabs run from 0 to 15. The captions come from the catalogue in GB form, so they are converted
  // before being searched for in the UTF-8 help.
  for (int tab = 0; tab < 16; ++tab)
    EXPECT_TRUE(Contains(help.out, std::to_string(tab) + "." + GbToUtf8(Tab(tab).caption)))
        << tab;
  // These pin the exact text of the first and last tab, apart from the catalogue lookup above.
  EXPECT_TRUE(Contains(help.out, U8(u8"0.过滤")));
  EXPECT_TRUE(Contains(help.out, U8(u8"15.元变量")));
  for (const char* option : {"--config", "--set", "--read", "--import", "--export", "--tab",
                             "--preview", "--execute", "--undo", "--json", "--list", "--version"})
    EXPECT_TRUE(Contains(help.out, option)) << option;

  auto version = RunCli({"--version"});
  ASSERT_EQ(version.status, 0);
  // --version prints kRunningVersion and exits 0.
  EXPECT_TRUE(Contains(version.out, std::string(kRunningVersion))) << version.out;
}

TEST(PeopleCli, ListShowsKindsCaptionsItemsAndInitialValues) {
  auto r = RunCli({"--list", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  // rfind(x, 0) == 0 is a prefix test: the listing must open with the "index.caption" line of the
  // tab.
  EXPECT_EQ(r.out.rfind(U8(u8"2.替换\n"), 0), 0u) << r.out;
  // Each line is two spaces, the name, kind, caption and "初值=" with the initial value, separated
  // by tabs. Edit boxes have no caption, hence two tabs in a row.
  EXPECT_TRUE(Contains(r.out, U8(u8"  编辑框替换源\tedit\t\t初值=\n")));
  EXPECT_TRUE(Contains(r.out, U8(u8"  编辑框替换标\tedit\t\t初值=\n")));
  EXPECT_TRUE(Contains(r.out, U8(u8"  选择框替换区分大小写\tbox\t区分大小写")));
  // A radio's kind also names its group after "radio:".
  EXPECT_TRUE(Contains(r.out, U8(u8"  单选框替换文件名\tradio:替换目标\t全部文件名\t初值=真\n")));
  EXPECT_FALSE(Contains(r.out, U8(u8"编辑框删除源"))) << "another tab's control";

  auto combo = RunCli({"--list", "13"});
  // Combo items follow on their own lines as two tabs and "index=item". The initial value 0
  // selects the first item.
  EXPECT_TRUE(Contains(combo.out, U8(u8"  组合框目录操作\tcombo\t\t初值=0\n\t\t0=移动文件\n"
                                     "\t\t1=复制文件\n\t\t2=创建链接\n")))
      << combo.out;
  // "menu" is accepted in place of a tab number and lists the menu checks.
  auto menu = RunCli({"--list", "menu"});
  EXPECT_TRUE(Contains(menu.out, U8(u8"  读入列表前清空\tmenu\t读入列表前清空\t初值=真\n")));

  // Every control of the table is listed, and every box, radio and combo has its caption or
  // items, so a control added to the table without them is caught here.
  auto all = RunCli({"--list"});
  ASSERT_EQ(all.status, 0);
  for (const ControlDef& c : ControlTable()) {
    // Menu checks are not required in the full listing here. Every other control must appear as
    // two spaces, its name and a tab.
    if (c.kind == ControlKind::MenuCheck) continue;
    EXPECT_TRUE(Contains(all.out, "  " + GbToUtf8(c.name) + "\t")) << GbToUtf8(c.name);
    if (c.kind == ControlKind::Combo) {
      EXPECT_FALSE(c.items.empty()) << GbToUtf8(c.name);
    } else if (c.kind == ControlKind::Check || c.kind == ControlKind::Radio) {
      EXPECT_FALSE(c.caption.empty()) << GbToUtf8(c.name);
    }
  }

  // "16" is one past the last tab and "-1" below the first. Exit 2 is the same refusal status the
  // bad --set cases below give.
  for (const char* bad : {"16", "123", "-1"}) {
    auto refused = RunCli({"--list", bad});
    EXPECT_EQ(refused.status, 2) << bad;
  }
}

TEST(PeopleCli, UnknownSetNameIsRefusedWithTheNearestNames) {
  TempDir dir;
  dir.File("a.txt");
  // "原" differs from the real control name "编辑框替换源" in one character. The suggestion is expected
  // to name that control.
  auto r = RunCli({"--set", U8(u8"编辑框替换原=a"), "--tab", "2", "--execute",
                   GbToUtf8(dir.path() + "/a.txt")});
  EXPECT_EQ(r.status, 2);
  // The name is refused before any work: nothing on stdout, and the file is still there.
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(Contains(r.err, U8(u8"编辑框替换原"))) << r.err;
  EXPECT_TRUE(Contains(r.err, U8(u8"相近的名称 (did you mean): 编辑框替换源"))) << r.err;
  EXPECT_TRUE(std::filesystem::exists(GbToUtf8(dir.path() + "/a.txt")));

  // A known name with an unusable value is still a value problem, not a spelling one.
  auto value = RunCli({"--set", U8(u8"选择框替换区分大小写=也许")});
  EXPECT_EQ(value.status, 2);
  EXPECT_TRUE(Contains(value.err, "cannot set")) << value.err;
  EXPECT_FALSE(Contains(value.err, "did you mean"));
}

TEST(PeopleCli, JsonLinesCarryTheSameCellsAsTheDefaultOutput) {
  TempDir dir;
  // A space, double quotes and a backslash in the names test JSON escaping. Quotes appear as \" in
  // the output.
  for (const char* n : {"a.txt", "中文 \"引号\".mp3", "back\\slash.png"}) dir.File(n);
  std::vector<std::string> args{"--read", GbToUtf8(dir.path()), "--set", U8(u8"文件属性=真"),
                                "--set", U8(u8"编辑框替换源=a"), "--set", U8(u8"编辑框替换标=b"),
                                "--tab", "2", "--preview"};
  auto plain = RunCli(args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The same arguments plus --json, so both runs see identical input.
  args.push_back("--json");
  auto json = RunCli(args);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, "") << "notices go to stdout as JSON";

  // python3 parses every line and writes the rows back in the default form.
  TempDir work;
  std::string in = GbToUtf8(work.path()) + "/in.json", out = GbToUtf8(work.path()) + "/out";
  std::ofstream(in, std::ios::binary) << json.out;
  // The script takes rows as the lines with a "tick" key. Exactly one stats line must follow them
  // directly, and every notice must come after it. It rebuilds each row as tab-joined cells with
  // tick first, \r and \n escaped, then "--" and the stats text. That works only if each row
  // object's keys come in the same order as the default columns.
  std::string script =
      "import json,sys\n"
      "lines=[json.loads(l) for l in open(sys.argv[1],encoding='utf-8')]\n"
      "rows=[l for l in lines if 'tick' in l]\n"
      "stats=[l for l in lines if 'stats' in l]\n"
      "notices=[l for l in lines if 'notice' in l]\n"
      "assert len(stats)==1 and lines.index(stats[0])==len(rows), 'stats after the rows'\n"
      "assert notices and all(lines.index(n)>len(rows) for n in notices)\n"
      "esc=lambda s: s.replace('\\r','\\\\r').replace('\\n','\\\\n')\n"
      "with open(sys.argv[2],'w',encoding='utf-8') as o:\n"
      "  for r in rows: o.write('\\t'.join([str(r['tick'])]+[esc(v) for k,v in r.items() if k!='tick'])+'\\n')\n"
      "  o.write('--\\n'+stats[0]['stats']['text'])\n";
  std::string py = GbToUtf8(work.path()) + "/rows.py";
  std::ofstream(py, std::ios::binary) << script;
  // A nonzero status means python3 is missing or one of the script's assertions failed.
  ASSERT_EQ(std::system(("python3 " + py + " " + in + " " + out).c_str()), 0) << json.out;
  std::ifstream back(out, std::ios::binary);
  std::string rebuilt((std::istreambuf_iterator<char>(back)), {});
  auto rows = plain.Rows();
  // Three files read, so three rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(Contains(json.out, U8(u8"\"文件名称\":\"中文 \\\"引号\\\".mp3\""))) << json.out;
  // The timing line differs between two runs; everything before it is the same.
  auto untimed = [](const std::string& s) { return s.substr(0, s.find(U8(u8"总耗时"))); };
  EXPECT_EQ(untimed(rebuilt), untimed(plain.out));
}

// The error output of a run under a pseudo-terminal (stdout is discarded).
std::string ErrOnATerminal(const std::vector<std::string>& args) {
  std::vector<std::string> argv{test::CliPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  // execv takes non-const char pointers. These point into argv, which outlives the fork.
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    execv(cargs[0], cargs.data());
    // _exit skips the parent's atexit and test handlers if the exec fails. 127 marks that failure.
    _exit(127);
  }
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    text.append(buf, std::size_t(n));
  }
  int status = 0;
  // The child is reaped before the master closes. Its exit status is not checked; only the text
  // matters.
  waitpid(pid, &status, 0);
  close(master);
  return text;
}

TEST(PeopleCli, ProgressOnlyWhenStderrIsATerminal) {
  // A task shows its progress at once rather than after a second.
  ScopedEnv now("VELNOR_CLI_PROGRESS_AFTER_MS", "0");
  TempDir dir, config;
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) dir.File(n);
  std::vector<std::string> args{"--config", GbToUtf8(config.path()), "--read",
                                GbToUtf8(dir.path()), "--tab", "15", "--preview"};

  auto piped = RunCli(args);
  ASSERT_EQ(piped.status, 0) << piped.err;
  // When stderr is a pipe, no carriage returns or erase-line sequences are written, but the
  // balloon notice at the end still is.
  EXPECT_FALSE(Contains(piped.err, "\r")) << piped.err;
  EXPECT_FALSE(Contains(piped.err, "\x1b[K")) << piped.err;
  EXPECT_TRUE(Contains(piped.err, U8(u8"balloon\t任务已经完成\t")));

  std::string shown = ErrOnATerminal(args);
  // On a terminal the progress line is redrawn after "\r" with the phase, the count such as 3/3
  // and a rate. "\r\x1b[K" wipes it before the final notice.
  EXPECT_TRUE(Contains(shown, U8(u8"\r读入 "))) << shown;
  EXPECT_TRUE(Contains(shown, U8(u8"\r预览 3/3 "))) << shown;
  EXPECT_TRUE(Contains(shown, U8(u8"个/秒"))) << shown;
  EXPECT_TRUE(Contains(shown, "\r\x1b[K")) << "the line is wiped";
  EXPECT_TRUE(Contains(shown, U8(u8"balloon\t任务已经完成\t"))) << shown;
}

}  // namespace
}  // namespace velnor
