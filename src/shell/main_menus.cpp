/*
 * Builds the menu bar and the toolbar from two static tables, and maps the special-folder items to
 * folders on this system. BuildMainMenus walks kMenuTable once, keeping the last menu opened at
 * each depth, so a row lands under the nearest shallower submenu before it. Check rows go to the
 * PanelBinder; command rows call run with their command and data. The toolbar repeats some
 * commands and names their keys in its tips.
 */
#include "shell/main_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include "shell/panel_binder.h"
#include "shell/qt_text.h"
#include "shell/sounds.h"

namespace velnor {
namespace {

// One line of the menu table: depth 0 is a top menu, 1 an item, 2 a sub-item; "-" a separator.
// A check item has `check` set; its value lives in PanelState under its caption.
struct MenuLine {
  // A row of depth 2 must come after a depth-1 row that opened a submenu, or it is added under
  // whatever menu levels[1] last held.
  int depth;
  const char16_t* caption;
  Command command = Command::None;
  // Reaches run as its second argument: the CopyInfo choice, the style number, the folder item or
  // the power action; 0 elsewhere.
  int data = 0;
  // Check rows get no triggered connection; BindAction ties them to PanelState instead.
  bool check = false;
};

using C = Command;

// The order matters: it is the order of the menus, and a row finds its parent only from the rows
// before it. For example, "&6、复制所选择表项信息" is followed by depth-2 rows, so it becomes a submenu
// holding eleven items and a separator.
const MenuLine kMenuTable[] = {
    {0, u"&1、主要操作"},
    {1, u"&1、开始批量更改所勾选文件名", C::Execute},
    {1, u"&2、撤销上一次更名", C::Undo},
    {1, u"撤销历史…", C::UndoHistory},
    {1, u"&3、预览所勾选文件名实际的更名效果", C::Preview},
    {1, u"&4、读入目录树当前目录下文件", C::ReadFolder},
    {1, u"-"},
    {1, u"&5、勾选全部项目", C::CheckAll},
    {1, u"&6、去除全部项目的勾选", C::UncheckAll},
    {1, u"&7、反向勾选全部项目", C::InvertChecks},
    {1, u"-"},
    {1, u"&8、移动所选择文件", C::Move},
    {1, u"&9、复制所选择文件", C::Copy},
    {1, u"&1、删除所选择文件", C::Delete},
    {1, u"&2、创建所选择文件快捷方式", C::Shortcut},
    {1, u"-"},
    {1, u"&3、打开文件", C::Open},
    {1, u"&4、从资源管理器定位文件", C::Locate},
    {1, u"&5、定位该文件的上级文件夹", C::LocateFolder},
    {1, u"-"},
    {1, u"&6、复制所选择表项信息"},
    {2, u"文件名称", C::CopyInfo, 0},
    {2, u"文件预览", C::CopyInfo, 1},
    {2, u"文件大小", C::CopyInfo, 2},
    {2, u"文件类型", C::CopyInfo, 3},
    {2, u"文件属性", C::CopyInfo, 4},
    {2, u"创建日期", C::CopyInfo, 5},
    {2, u"访问日期", C::CopyInfo, 6},
    {2, u"修改日期", C::CopyInfo, 7},
    {2, u"所属目录", C::CopyInfo, 8},
    {2, u"-"},
    {2, u"整列数据", C::CopyInfo, 9},
    {2, u"完整路径", C::CopyInfo, 10},
    {1, u"-"},
    {1, u"&7、选择全部项目 Ctrl + A", C::SelectAll},
    {1, u"&8、去除选择全部项目 Ctrl + S", C::SelectNone},
    {1, u"&9、反向选择全部项目 Ctrl + D", C::InvertSelection},

    {0, u"&2、视图相关"},
    {1, u"&1、显示上方工具条", C::None, 0, true},
    {1, u"&2、显示下方状态条", C::None, 0, true},
    {1, u"-"},
    {1, u"&3、保持程序位于最前端", C::None, 0, true},
    {1, u"-"},
    {1, u"&4、调节列表框列的宽度"},
    {2, u"&1、自动调节", C::None, 0, true},
    {2, u"-"},
    {2, u"&2、立即调节", C::FitColumnsNow},
    {1, u"&5、选择显示或隐藏列"},
    {2, u"文件预览", C::None, 0, true},
    {2, u"文件大小", C::None, 0, true},
    {2, u"文件类型", C::None, 0, true},
    {2, u"文件属性", C::None, 0, true},
    {2, u"创建日期", C::None, 0, true},
    {2, u"访问日期", C::None, 0, true},
    {2, u"修改日期", C::None, 0, true},
    {2, u"所属目录", C::None, 0, true},
    {1, u"-"},
    {1, u"&6、查找定位表项"},
    {2, u"&1、编辑查找参数...", C::FindWindow},
    {2, u"&2、以当前关键字查找下一个项目", C::FindNext},
    {1, u"-"},
    {1, u"&7、选择菜单的显示风格"},
    {2, u"&1、蓝色海洋", C::MenuStyle, 1},
    {2, u"&2、灰色水泥", C::MenuStyle, 2},
    {2, u"&3、雅绿树林", C::MenuStyle, 3},
    {2, u"&4、粉红女孩", C::MenuStyle, 4},
    {2, u"&5、青春四射", C::MenuStyle, 5},
    {2, u"&6、古朴纯然", C::MenuStyle, 6},
    {1, u"&8、预览文件内容"},
    {2, u"&1、预览GIF、JPG、 BMP等图像文件", C::None, 0, true},
    {2, u"&2、预览MP3、WAV、MID等音乐文件", C::None, 0, true},
    {2, u"&3、预览TXT、INI、INF等文本文件", C::None, 0, true},
    {2, u"-"},
    {2, u"&4、实时预览更名效果(前20条)", C::None, 0, true},
    {1, u"&9、选择鼠标输入文件的方式"},
    {2, u"&1、单击输入(默认是双击输入)", C::None, 0, true},
    {1, u"&1、转到特定目录"},
    {2, u"我的文档", C::SpecialFolder, 0},
    {2, u"我的收藏夹", C::SpecialFolder, 1},
    {2, u"系统桌面", C::SpecialFolder, 2},
    {2, u"系统字体", C::SpecialFolder, 3},
    {2, u"开始菜单组", C::SpecialFolder, 4},
    {2, u"程序菜单组", C::SpecialFolder, 5},
    {2, u"启动菜单组", C::SpecialFolder, 6},
    {2, u"程序数据目录", C::SpecialFolder, 7},
    {2, u"Windows安装目录", C::SpecialFolder, 8},
    {2, u"Windows系统目录", C::SpecialFolder, 9},
    {2, u"临时文件目录", C::SpecialFolder, 10},

    {0, u"&3、增强功能"},
    {1, u"&1、轻松的背景音乐"},
    {2, u"&1、禁止播放", C::None, 0, true},
    {1, u"-"},
    {1, u"&3、退出程序时询问", C::None, 0, true},
    {1, u"&4、关闭电脑系统"},
    {2, u"&1、关闭系统并断开电源", C::PowerAction, 1},
    {2, u"&2、关闭系统然后重新启动", C::PowerAction, 2},
    {2, u"&3、注销当前用户", C::PowerAction, 3},
    {2, u"&4、让系统处于随时可恢复的休眠状态", C::PowerAction, 4},
    {2, u"&5、让系统就像动物一样冬眠", C::PowerAction, 5},
    {2, u"-"},
    {2, u"&6、以上操作都不予询问", C::None, 0, true},
    {2, u"-"},
    {2, u"&7、说明", C::PowerNotes},
    {1, u"-"},
    {1, u"&5、提取MP3音乐歌词...", C::ExtractLyrics},
    {1, u"-"},
    {1, u"&6、输入文件到列表框前清空"},
    {2, u"&1、拖放列表前清空", C::None, 0, true},
    {2, u"&2、读入列表前清空", C::None, 0, true},
    {2, u"&3、导入列表前清空", C::None, 0, true},
    {2, u"-"},
    {2, u"&4、立即清空列表项", C::ClearListNow},
    {1, u"&7、集成资源管理器右键"},
    {2, u"&1、添加右键启动菜单", C::AddContextMenu},
    {2, u"&2、删除右键启动菜单", C::RemoveContextMenu},
    {1, u"-"},
    {1, u"&8、列表框操作"},
    {2, u"&1、导出列表", C::ExportList},
    {2, u"&2、导出配置...", C::ExportSettings},
    {2, u"-"},
    {2, u"&3、导入列表", C::ImportList},
    {2, u"-"},
    {2, u"&4、打印列表", C::PrintList},

    {0, u"&4、综合信息"},
    {1, u"&1、一些声明和关于信息", C::About},
    {1, u"-"},
    {1, u"&2、去本软件的发布页", C::ReleasePage},
    {1, u"&3、访问我的工作室官网", C::StudioSite},
    {1, u"&4、反馈建议和错误信息", C::Feedback},
    {1, u"&5、检查是否有新版发布", C::UpdateCheck},
    {1, u"&6、设置工作室官网为首页", C::SetStartPage},
    {1, u"-"},
    {1, u"&7、我想捐助软件开发", C::Donate},
    {1, u"&8、捐助者名单库", C::Donors},
    {1, u"&9、赞助商链接"},
    {2, u"空"},
    {1, u"-"},
    {1, u"&1、退出当前应用程序", C::Exit},
};

struct ToolLine {
  const char16_t* caption;
  const char16_t* tip;
  Command command;
  // Separator rows carry SP_CustomBase, which is never read because a null caption is handled
  // before the icon.
  QStyle::StandardPixmap icon;
};

// Positions 0 to 14; a null caption is a separator.
const ToolLine kToolbar[] = {
    {u"开始更名", u"正式开始依据已经设置的更名参数进行批量物理更名。", C::Execute,
     QStyle::SP_DialogApplyButton},
    {u"撤销更名", u"撤销上次的批量物理更名，还原到更名前的状态。", C::Undo,
     QStyle::SP_ArrowBack},
    {u"预览效果", u"预览效果能够看到正式更名后的实际物理效果。", C::Preview,
     QStyle::SP_FileDialogContentsView},
    {u"读入文件", u"读入左边目录树中选中的目录内的文件和文件夹。", C::ReadFolder,
     QStyle::SP_DirOpenIcon},
    {nullptr, nullptr, C::None, QStyle::SP_CustomBase},
    {u"全部选中", u"全部选中文件列表里的所有项目。选中的项目才参与更名操作。", C::CheckAll,
     QStyle::SP_DialogYesButton},
    {u"全部不选", u"全部不选文件列表里的所有项目。未选中的项目不能参与更名操作。",
     C::UncheckAll, QStyle::SP_DialogNoButton},
    {u"全部反选", u"全部反选文件列表里的所有项目。", C::InvertChecks,
     QStyle::SP_BrowserReload},
    {nullptr, nullptr, C::None, QStyle::SP_CustomBase},
    {u"移动文件", u"将当前被选中的项目移动到其他目录。", C::Move, QStyle::SP_ArrowForward},
    {u"复制文件", u"将当前被选中的项目复制到其他目录。", C::Copy, QStyle::SP_FileLinkIcon},
    {u"删除文件", u"将当前被选中的项目对应的文件予以实际删除。", C::Delete,
     QStyle::SP_TrashIcon},
    {u"自动列宽", u"自动对列表框进行宽度调节，以达最合适宽度范围。", C::FitColumnsNow,
     QStyle::SP_ToolBarHorizontalExtensionButton},
    {nullptr, nullptr, C::None, QStyle::SP_CustomBase},
    {u"退出程序", u"退出本软件。这将终止批量更名的应用。", C::Exit, QStyle::SP_DialogCloseButton},
};

// The keys of the main commands, shown in their menu items and toolbar tips. None is a key the
// list or the panel already uses (Ctrl+A/S/D, F2, Enter, Delete).
QList<QKeySequence> ShortcutsOf(Command command) {
  switch (command) {
    // Two keys: the main Return key and the keypad's Enter.
    case C::Execute: return {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    case C::Undo: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case C::Preview: return {QKeySequence(Qt::Key_F5)};
    case C::ReadFolder: return {QKeySequence(Qt::CTRL | Qt::Key_R)};
    default: return {};
  }
}

}  // namespace

MainMenus BuildMainMenus(QMenuBar* bar, QObject* owner, PanelBinder& binder,
                         const std::function<void(Command, int)>& run) {
  MainMenus menus;
  // levels[d] is the menu that rows of depth d+1 go into; a top row sets levels[0], and a row with
  // children sets levels[depth].
  QMenu* levels[3] = {nullptr, nullptr, nullptr};
  // Owned by owner and exclusive by default, so checking one style unchecks the others.
  auto* styles = new QActionGroup(owner);
  const int count = static_cast<int>(std::size(kMenuTable));
  for (int i = 0; i < count; ++i) {
    const MenuLine& line = kMenuTable[i];
    const QString caption = QString::fromUtf16(line.caption);
    if (line.depth == 0) {
      levels[0] = bar->addMenu(caption);
      // After the loop, main is the first top menu and info, overwritten at each top row, is the
      // last: "&1、主要操作" and "&4、综合信息".
      if (!menus.main) menus.main = levels[0];
      menus.info = levels[0];
      continue;
    }
    QMenu* parent = levels[line.depth - 1];
    // Matched by caption, so a "-" row at any depth becomes a separator in its current parent.
    if (caption == QLatin1String("-")) {
      parent->addSeparator();
      continue;
    }
    // A row is a submenu exactly when the next row is deeper; the submenu row's own command is not
    // used.
    const bool hasChildren = i + 1 < count && kMenuTable[i + 1].depth > line.depth;
    if (hasChildren) {
      levels[line.depth] = parent->addMenu(caption);
      continue;
    }
    QAction* action = parent->addAction(caption);
    if (line.check) {
      binder.BindAction(action);
      // The key is read after BindAction, so it is whatever object name the action carries by
      // then.
      menus.checks.insert(action->objectName(), action);
    } else if (line.command == C::None) {
      action->setEnabled(false);  // the placeholder "空"
    } else {
      if (line.command == C::MenuStyle) {
        action->setCheckable(true);
        styles->addAction(action);
        // Scheme 1 starts checked, and the group then keeps one of the six checked.
        action->setChecked(line.data == 1);
        menus.styles.push_back(action);
      }
      // Keys go on menu actions only, and each of the four keyed commands appears once in the
      // table, so no key is bound to two actions.
      action->setShortcuts(ShortcutsOf(line.command));
      QObject::connect(action, &QAction::triggered, owner,
                       [run, c = line.command, d = line.data] { run(c, d); });
    }
  }

  // The toolbar has no parent here; the caller places it, as the window does with addToolBar.
  menus.toolbar = new QToolBar(QStringLiteral("工具条"));
  menus.toolbar->setObjectName(QStringLiteral("工具条"));
  menus.toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  menus.toolbar->setMovable(false);
  for (const ToolLine& t : kToolbar) {
    if (!t.caption) {
      menus.toolbar->addSeparator();
      continue;
    }
    QAction* a = menus.toolbar->addAction(QApplication::style()->standardIcon(t.icon),
                                          QString::fromUtf16(t.caption));
    const QList<QKeySequence> keys = ShortcutsOf(t.command);
    // For example, Preview's tip ends in "（F5）"; only the first key is named, so Execute shows
    // just Ctrl+Return, in the platform's notation.
    a->setToolTip(QString::fromUtf16(t.tip) +
                  (keys.isEmpty() ? QString()
                                  : QStringLiteral("（") + keys.first().toString(QKeySequence::NativeText) +
                                        QStringLiteral("）")));
    a->setObjectName(QStringLiteral("工具条_") + QString::fromUtf16(t.caption));
    QObject::connect(a, &QAction::triggered, owner, [run, c = t.command] {
      // Only toolbar clicks play the click sound, and their data is always 0.
      Sounds::Instance().Play(Sound::Click);
      run(c, 0);
    });
  }
  return menus;
}

namespace {

// The bookmarked folders of the desktop's file manager that exist, in their order.
QStringList BookmarkedFolders(const QString& configHome) {
  QStringList folders;
  QFile file(configHome + QStringLiteral("/gtk-3.0/bookmarks"));
  // A missing or unreadable bookmarks file yields no folders.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return folders;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // The URL is the text before the first blank, where a label may follow; the empty piece after
    // the final newline is not a local file and is dropped.
    const QUrl url(QString::fromUtf8(line.left(line.indexOf(' '))));
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()) folders << url.toLocalFile();
  }
  return folders;
}

}  // namespace

QString SpecialFolderPath(int item) {
  auto first = [](QStandardPaths::StandardLocation l) {
    QStringList all = QStandardPaths::standardLocations(l);
    // Empty when Qt knows no such location; the loop below skips empty candidates.
    return all.isEmpty() ? QString() : all.first();
  };
  const QString home = QDir::homePath();
  const QString data = first(QStandardPaths::GenericDataLocation);
  const QString config = first(QStandardPaths::GenericConfigLocation);
  // Where this system keeps what each item names, best first.
  QStringList candidates;
  // Items follow the menu's order: 0 is documents, then home if that is missing; 1 is the first
  // bookmark that exists; 3, 4 and 6 try the user's folder before the system one.
  switch (item) {
    case 0: candidates = {first(QStandardPaths::DocumentsLocation), home}; break;
    case 1: candidates = BookmarkedFolders(config); break;
    case 2: candidates = {first(QStandardPaths::DesktopLocation)}; break;
    case 3: candidates = {data + QStringLiteral("/fonts"), QStringLiteral("/usr/share/fonts")}; break;
    case 4: candidates = {data + QStringLiteral("/applications"), QStringLiteral("/usr/share/applications")}; break;
    case 5: candidates = {QStringLiteral("/usr/share/applications")}; break;
    case 6: candidates = {config + QStringLiteral("/autostart"), QStringLiteral("/etc/xdg/autostart")}; break;
    case 7: candidates = {config}; break;
    case 8: candidates = {QStringLiteral("/")}; break;
    case 9: candidates = {QStringLiteral("/usr/bin")}; break;
    case 10: candidates = {QDir::tempPath()}; break;
    // Any other number leaves no candidates, so the result is empty.
    default: break;
  }
  // For example, for item 3 with no fonts folder under the user's data location,
  // "/usr/share/fonts" is returned if it is a folder.
  for (const QString& c : candidates)
    if (!c.isEmpty() && QFileInfo(c).isDir()) return c;
  return {};
}

}  // namespace velnor
