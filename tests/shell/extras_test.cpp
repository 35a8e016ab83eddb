// The sounds, the menu colour schemes, the about window and the donation window.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "shell/about_window.h"
#include "shell/control_panel.h"
#include "shell/donation_window.h"
#include "shell/menu_styles.h"
#include "shell/sounds.h"

namespace velnor {
namespace {

// Set VELNOR_SHOTS to a folder to get pictures of the menus and windows.
void Shot(QWidget* w, const QString& name) {
  const QString shots = qEnvironmentVariable("VELNOR_SHOTS");
  if (!shots.isEmpty()) w->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

// Tests run with no audio output: every call must return quietly, and the requests are still
// reported so the wiring can be checked. From a worker thread a request reaches the window thread.
// Qt's standard buttons speak Chinese with the rest of the window.
TEST(Extras, QtsOwnButtonsAreChinese) {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(u'&'), u"确定");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), u"取消");
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(u"是"));
}

TEST(Extras, SoundsWithoutOutputAreSilentAndSafe) {
  Sounds& sounds = Sounds::Instance();
  QSignalSpy spy(&sounds, &Sounds::played);
  for (Sound s : {Sound::Hover, Sound::Click, Sound::Popup}) sounds.Play(s);
  sounds.SetMusic(true);
  EXPECT_TRUE(sounds.MusicWanted());
  sounds.SetMusic(false);
  EXPECT_FALSE(sounds.MusicWanted());
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy[2][0].value<Sound>(), Sound::Popup);

  QThread* worker = QThread::create([&sounds] { sounds.Play(Sound::Click); });
  worker->start();
  worker->wait();
  delete worker;
  EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 4; }, 2000));
  EXPECT_EQ(spy[3][0].value<Sound>(), Sound::Click);
}

// The generated files are in the program and the player's decoder takes each of them.
TEST(Extras, SoundFilesLoad) {
  // A player made with no output says so once per player; that is expected here.
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString&) {});
  for (const char* name : {"hover", "click", "popup", "music"}) {
    QSoundEffect effect;
    effect.setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(QLatin1String(name))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect.status() != QSoundEffect::Loading; }, 5000));
    EXPECT_EQ(effect.status(), QSoundEffect::Ready) << name;
  }
  qInstallMessageHandler(previous);
}

// Every one of the sixteen panel buttons sounds alike: hover on entering, click on pressing.
TEST(Extras, PanelButtonsShareHoverAndClickSounds) {
  ControlStrip strip(nullptr);
  QSignalSpy spy(&Sounds::Instance(), &Sounds::played);
  for (int tab = 0; tab < 16; ++tab) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(strip.button(tab), &enter);
    QTest::mousePress(strip.button(tab), Qt::LeftButton);
    QTest::mouseRelease(strip.button(tab), Qt::LeftButton);
  }
  ASSERT_EQ(spy.count(), 32);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(spy[i][0].value<Sound>(), i % 2 ? Sound::Click : Sound::Hover) << i;
}

TEST(Extras, MenuStylesAreSixAndUnknownIsTheFirst) {
  QSet<QString> sheets;
  for (int n = 1; n <= 6; ++n) sheets.insert(MenuStyleSheet(n));
  EXPECT_EQ(sheets.size(), 6);
  for (int n : {0, 7, 9, -1}) EXPECT_EQ(MenuStyleSheet(n), MenuStyleSheet(1)) << n;

  // Applied to the bar, the scheme reaches nested menus too, so the pop-up shares it.
  QMenuBar bar;
  QMenu* top = bar.addMenu(QStringLiteral("&2、视图相关"));
  top->addAction(QStringLiteral("&1、显示上方工具条"))->setCheckable(true);
  top->actions().first()->setChecked(true);
  top->addSeparator();
  QMenu* sub = top->addMenu(QStringLiteral("&7、选择菜单的显示风格"));
  auto* group = new QActionGroup(sub);
  const char16_t* names[] = {u"&1、蓝色海洋", u"&2、灰色水泥", u"&3、雅绿树林",
                             u"&4、粉红女孩", u"&5、青春四射", u"&6、古朴纯然"};
  for (const char16_t* name : names) {
    QAction* a = sub->addAction(QString::fromUtf16(name));
    a->setCheckable(true);
    group->addAction(a);
  }
  top->addAction(QStringLiteral("空"))->setEnabled(false);
  QPixmap sheet(6 * 310, 420);
  sheet.fill(Qt::white);
  for (int n = 1; n <= 6; ++n) {
    ApplyMenuStyle(&bar, n);
    EXPECT_EQ(sub->styleSheet(), MenuStyleSheet(n));
    group->actions()[n - 1]->setChecked(true);
    if (!qEnvironmentVariable("VELNOR_SHOTS").isEmpty()) {
      bar.resize(300, bar.sizeHint().height());
      bar.show();
      bar.setActiveAction(top->menuAction());
      top->setActiveAction(top->actions().first());
      sub->popup(QPoint(0, 0));
      sub->setActiveAction(group->actions()[(n + 1) % 6]);
      // One column per scheme: the bar, the menu and the style sub-menu.
      const QPixmap parts[] = {bar.grab(), top->grab(), sub->grab()};
      QPainter paint(&sheet);
      int y = 0;
      for (const QPixmap& part : parts) {
        paint.drawPixmap((n - 1) * 310, y, part);
        y += part.height() + 6;
      }
      sub->hide();
      top->hide();
    }
  }
  QLabel sheetView;
  sheetView.setPixmap(sheet);
  sheetView.resize(sheet.size());
  Shot(&sheetView, QStringLiteral("menus"));
}

TEST(Extras, AboutPictureWandersRowByRowAndOpensTheBlog) {
  AboutWindow about;
  EXPECT_EQ(about.objectName(), QStringLiteral("窗体关于"));
  EXPECT_FALSE(about.isModal());
  const int size = about.picture()->width();
  const int top = about.firstRowTop();
  ASSERT_EQ(about.picturePos(), QPoint(0, top));

  about.Step();
  EXPECT_EQ(about.picturePos(), QPoint(1, top));
  const int perRow = about.width() - size + 1;  // positions 0 .. width - size
  for (int i = 1; i < perRow; ++i) about.Step();
  EXPECT_EQ(about.picturePos(), QPoint(0, top + size));  // next row, at the left edge

  const int rows = (about.height() - top) / size;
  ASSERT_GE(rows, 2);
  for (int i = 0; i < perRow * (rows - 1); ++i) about.Step();
  EXPECT_EQ(about.picturePos(), QPoint(0, top));  // past the bottom: the first row again
  Shot(&about, QStringLiteral("about"));

  // The timer drives the same steps while the window is shown.
  about.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return about.picturePos().x() > 3; }, 2000));
  about.hide();
  EXPECT_FALSE(about.timer()->isActive());

  std::vector<QUrl> opened;
  about.setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  about.setBlogUrl(QUrl(QStringLiteral("https://blog.test/")));
  QTest::mouseClick(about.picture(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://blog.test/")));
}

TEST(Extras, DonationButtonCopiesTheDetailsAndThanks) {
  DonationWindow donate;
  EXPECT_EQ(donate.objectName(), QStringLiteral("窗体捐助"));
  EXPECT_EQ(donate.windowTitle(), QStringLiteral("捐助软件开发"));
  EXPECT_EQ(donate.copyButton()->text(), QStringLiteral("复制捐助信息"));
  QGuiApplication::clipboard()->clear();
  EXPECT_TRUE(donate.thanksLabel()->text().isEmpty());
  QTest::mouseClick(donate.copyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), DonationWindow::Details());
  EXPECT_FALSE(donate.thanksLabel()->text().isEmpty());
  donate.adjustSize();
  Shot(&donate, QStringLiteral("donation"));
}

}  // namespace
}  // namespace velnor
