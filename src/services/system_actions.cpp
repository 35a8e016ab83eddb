/*
 * Carries out the system commands and reports each result through Notices. The desktop-menu
 * helpers add or remove the file-manager entries. A power action may first go through a yes/no
 * question, and then PowerBackend performs it. A failure becomes a warning balloon that names the
 * action or carries the helper's reason.
 */
#include "services/system_actions.h"

#include "platform/desktop_menu.h"

namespace velnor {

void AddContextMenuEntry(Notices& notices, const std::string& programPath) {
  std::string why;
  // On failure the helper fills `why`, which the balloon shows after a line break.
  if (InstallDesktopMenu(programPath, &why)) {
    notices.TrayBalloon("添加完毕", "资源管理器的右键启动菜单项已添加！", BalloonIcon::Information);
  } else {
    notices.TrayBalloon("添加失败", "右键启动菜单项未能全部添加：\r\n" + why, BalloonIcon::Warning);
  }
}

void RemoveContextMenuEntry(Notices& notices) {
  std::string why;
  if (RemoveDesktopMenu(&why)) {
    notices.TrayBalloon("删除完毕", "资源管理器的右键启动菜单项已删除！", BalloonIcon::Information);
  } else {
    notices.TrayBalloon("删除失败", "右键启动菜单项未能全部删除：\r\n" + why, BalloonIcon::Warning);
  }
}

std::string PowerActionName(PowerKind kind) {
  switch (kind) {
    case PowerKind::PowerOff:
      return "关机";
    case PowerKind::Reboot:
      return "重启";
    case PowerKind::LogOff:
      return "注销";
    case PowerKind::Suspend:
      return "休眠";
    case PowerKind::Hibernate:
      return "冬眠";
  }
  // Reached only for a value outside the five cases; the name is then empty.
  return {};
}

bool RunPowerAction(PowerKind kind, bool ctrlHeld, bool noQuestion, Notices& notices,
                    PowerBackend& backend) {
  const std::string name = PowerActionName(kind);
  if (!noQuestion) {
    std::string question = "您确定要" + name + "吗?";
    if (ctrlHeld) question += "\r\n\r\n由于您按下了Ctrl键，因此若选择是将强制" + name;
    MessageStyle style{MessageButtons::YesNo, MessageIcon::Question};
    // Any answer but Yes cancels without calling the backend.
    if (notices.ShowMessageBox(question, style, "") != MessageAnswer::Yes) return false;
  }
  // The right to power off is the login manager's to grant, on each call.
  if (backend.Perform(kind, ctrlHeld)) return true;
  notices.TrayBalloon("任务执行失败", name + "操作执行失败！", BalloonIcon::Warning);
  return false;
}

void ShowPowerNotes(Notices& notices) {
  notices.ShowTipsPopup(
      "操作提示",
      "注意在Windows95/98/ME下冬眠等同于休眠。\r\n\r\n"
      "在有些时候因为某些因素的阻碍会导致关闭失败，这时您就需要在单击菜单命令的同时按下Ctrl键来强制"
      "关闭！\r\n\r\n"
      "默认情况下在您单击关闭系统菜单命令时，程序都会弹出信息框来询问您是否确定操作，如果您不愿意每"
      "次都提示，可以勾选【以上操作都不予询问】菜单项，这样以后就不会再提示啦！",
      "", nullptr);
}

}  // namespace velnor
