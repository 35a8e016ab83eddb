/*
 * Tests the power actions, the logind backend they can run through, and adding and removing the
 * desktop context-menu entry. RunPowerAction asks its question through a notices sink unless told
 * not to, then calls a PowerBackend and reports a failure as a balloon. FakePower records those
 * calls. LogindPowerBackend is built from two callbacks, one making a bus method call and one
 * counting inhibitor locks, so the test sees each call as text. The context-menu test points HOME
 * and the XDG folders into a temporary folder with ScopedEnv.
 */
#include "services/system_actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/desktop_menu.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Records each kind and force flag it receives and returns accept, so a case can make the action
// fail.
struct FakePower : PowerBackend {
  bool Perform(PowerKind kind, bool force) override {
    calls.push_back({kind, force});
    return accept;
  }
  std::vector<std::pair<PowerKind, bool>> calls;
  bool accept = true;
};

TEST(PowerAction, QuestionForceAndFailure) {
  struct Case {
    PowerKind kind;
    bool ctrl, noQuestion;
    MessageAnswer answer;
    bool accept;
    std::vector<std::string> notices;  // kind:text
    bool called;
  };
  // This text is appended to the question when Ctrl is held, followed by the action's own word.
  const std::string forced = "\r\n\r\n由于您按下了Ctrl键，因此若选择是将强制";
  // clang-format off
  for (const Case& c : {
           // Case by case: answering No means the backend is never called. Ctrl adds the forced
           // text and passes force as true. noQuestion skips the question even when the answer
           // would be No. A backend refusal gives a failure balloon, after the question if one was
           // asked.
           Case{PowerKind::Reboot, false, false, MessageAnswer::No, true,
                {"message:您确定要重启吗?"}, false},
           Case{PowerKind::Reboot, true, false, MessageAnswer::Yes, true,
                {"message:您确定要重启吗?" + forced + "重启"}, true},
           Case{PowerKind::PowerOff, true, true, MessageAnswer::No, true, {}, true},
           Case{PowerKind::Hibernate, false, true, MessageAnswer::No, false,
                {"balloon:冬眠操作执行失败！"}, true},
           Case{PowerKind::LogOff, false, false, MessageAnswer::Yes, false,
                {"message:您确定要注销吗?", "balloon:注销操作执行失败！"}, true},
       }) {
    // clang-format on
    test::RecordingNotices notices;
    notices.answer = c.answer;
    FakePower power;
    power.accept = c.accept;
    // The result is true only when the backend was reached and accepted the action.
    EXPECT_EQ(RunPowerAction(c.kind, c.ctrl, c.noQuestion, notices, power), c.called && c.accept);
    std::vector<std::string> seen;
    for (const test::Notice& n : notices.Taken()) {
      seen.push_back(n.kind + ":" + n.text);
      // Balloons carry the failure title; message boxes carry none.
      EXPECT_EQ(n.title, n.kind == "balloon" ? "任务执行失败" : "");
    }
    EXPECT_EQ(seen, c.notices) << int(c.kind);
    if (c.called) {
      ASSERT_EQ(power.calls.size(), 1u);
      EXPECT_EQ(power.calls[0], std::make_pair(c.kind, c.ctrl));
    } else {
      EXPECT_TRUE(power.calls.empty());
    }
  }
}

TEST(LogindPowerBackend, MethodsAndInhibitorLocks) {
  std::vector<std::string> calls;
  int locks = 0;
  std::vector<std::string> lockKinds;
  // The first callback gets path, interface and method, plus whether the interactive argument is
  // passed; "(false)" in the recorded text marks that it was. The second gets the lock kind and
  // returns how many blocking locks it has.
  LogindPowerBackend logind({[&](const std::string& path, const std::string& iface,
                                 const std::string& method, bool interactiveArg) {
                               calls.push_back(path + " " + iface + "." + method +
                                               (interactiveArg ? "(false)" : "()"));
                               return true;
                             },
                             [&](const std::string& what) {
                               lockKinds.push_back(what);
                               return locks;
                             }});
  const std::string m = "/org/freedesktop/login1 org.freedesktop.login1.Manager.";
  struct Case {
    PowerKind kind;
    std::string call, lockKind;
  };
  // Power off and reboot ask about "shutdown" locks; suspend and hibernate ask about "sleep"
  // locks.
  for (const Case& c : {Case{PowerKind::PowerOff, m + "PowerOff(false)", "shutdown"},
                        Case{PowerKind::Reboot, m + "Reboot(false)", "shutdown"},
                        Case{PowerKind::Suspend, m + "Suspend(false)", "sleep"},
                        Case{PowerKind::Hibernate, m + "Hibernate(false)", "sleep"}}) {
    locks = 0;
    calls.clear(), lockKinds.clear();
    EXPECT_TRUE(logind.Perform(c.kind, false));
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
    EXPECT_EQ(lockKinds, std::vector<std::string>{c.lockKind});
    // A program's block lock stops the plain action; the forced one goes to logind.
    locks = 1;
    calls.clear();
    EXPECT_FALSE(logind.Perform(c.kind, false));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(logind.Perform(c.kind, true));
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
  }
  calls.clear();
  // Log off calls Terminate on the session object rather than a manager method, and passes no
  // interactive argument.
  EXPECT_TRUE(logind.Perform(PowerKind::LogOff, false));
  EXPECT_EQ(calls, std::vector<std::string>{
                       "/org/freedesktop/login1/session/auto org.freedesktop.login1.Session."
                       "Terminate()"});
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is kept only if the variable was set; setenv's last argument 1 overwrites any
  // current value.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    setenv(name, value.c_str(), 1);
  }
  // Puts the old value back, or unsets the variable if it had none, so a variable absent before
  // the test is absent after it.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // The name is not copied, so the caller's string must outlive this object; the literals used
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ContextMenuEntry, BalloonsForSuccessAndFailure) {
  test::TempDir home;
  // HOME and XDG_CONFIG_HOME stay inside the temporary folder for the whole test.
  ScopedEnv homeEnv("HOME", ToDiskPath(home.path()));
  ScopedEnv configEnv("XDG_CONFIG_HOME", ToDiskPath(home.path() + "/config"));
  test::RecordingNotices notices;
  {
    // This data folder lasts only for the block, where the add and the remove both succeed and
    // give two notices.
    ScopedEnv dataEnv("XDG_DATA_HOME", ToDiskPath(home.path() + "/share"));
    AddContextMenuEntry(notices, "/opt/velnor");
    RemoveContextMenuEntry(notices);
  }
  // XDG_DATA_HOME now names a file, not a folder, so this add is expected to fail.
  ScopedEnv dataEnv("XDG_DATA_HOME", ToDiskPath(home.File("blocked", "a file, not a folder")));
  AddContextMenuEntry(notices, "/opt/velnor");

  std::vector<test::Notice> seen = notices.Taken();
  // Three notices in order: the successful add, the remove, and the failed add.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].title + seen[0].text, "添加完毕资源管理器的右键启动菜单项已添加！");
  EXPECT_EQ(seen[1].title + seen[1].text, "删除完毕资源管理器的右键启动菜单项已删除！");
  EXPECT_EQ(seen[2].title, "添加失败");
  // The failure text names the entry file, followed by the reason.
  EXPECT_NE(seen[2].text.find("velnor.desktop："), std::string::npos);
}

}  // namespace
}  // namespace velnor
