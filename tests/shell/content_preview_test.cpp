/*
 * Checks ContentPreview against a workspace of temporary files. The fixture adds rows, previews
 * them through Preview, and then inspects the preview window's tab, title, text or picture and the
 * three status labels. Preview waits for the shown signal of the last requested row and for the
 * workers to finish before any check runs. Pictures are encoded in memory by PictureBytes, so no
 * image files are needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/fs.h"
#include "platform/text.h"
#include "shell/content_preview_runner.h"
#include "shell/preview_window.h"
#include "shell/qt_text.h"
#include "support/test_support.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

// Polls for up to five seconds and pumps events so that signals queued by workers get delivered.
// It returns the final check so the caller can assert on it.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  return done();
}

class ContentPreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before ContentPreview is constructed and removed in TearDown only after it is destroyed.
    qputenv("VELNOR_MUTE", "1");
    // The three labels are owned by host and serve as the status parts that ContentPreview fills
    // in.
    for (QLabel*& part : parts) part = new QLabel(&host);
    preview = std::make_unique<ContentPreview>(t.ws, &host, parts);
  }
  void TearDown() override {
    // The preview is destroyed before the environment variable is removed.
    preview.reset();
    qunsetenv("VELNOR_MUTE");
  }

  int Add(const std::string& name, const std::string& content) {
    // Returns the new row's index, which the tests pass to Preview and ExtractLyrics.
    return t.ws.list.AddFileRow(dir.File(name, content), t.ws.panel.Columns());
  }
  // Previews the rows one after the other without waiting, then waits for the window to
  // settle on the last.
  void Preview(std::initializer_list<int> rows) {
    int last = -1;
    // The lambda holds a reference to the local last. It is disconnected below so that later shown
    // signals never write to a variable that no longer exists.
    QObject::connect(preview.get(), &ContentPreview::shown, &host, [&](int row) { last = row; });
    for (int row : rows) preview->PreviewCurrentRow(row);
    ASSERT_TRUE(WaitFor([&] { return last == *(rows.end() - 1); }));
    // Waiting for the workers and then pumping events applies any result that arrives after the
    // shown signal.
    preview->WaitForWorkers();
    QApplication::processEvents();
    QObject::disconnect(preview.get(), &ContentPreview::shown, &host, nullptr);
  }
  PreviewWindow* window() { return preview->previewWindow(); }
  QString Page() { return window()->pages()->tabText(window()->pages()->currentIndex()); }
  QString Text() { return window()->edit()->toPlainText(); }

  TempDir dir;
  TestWorkspace t;
  QWidget host;
  std::array<QLabel*, 3> parts{};
  std::unique_ptr<ContentPreview> preview;
};

std::string PictureBytes(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(x * 255 / width, 90, y * 255 / height));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encodes with Qt's image writer into the byte array, so the bytes are exactly what a file of
  // that format would hold.
  image.save(&buffer, format);
  return bytes.toStdString();
}

TEST_F(ContentPreviewWindowTest, TextShowsItsFirstTenThousandBytesOrNoContent) {
  Add("big.txt", std::string(20000, 'a'));
  Add("empty.ini", "");
  Add("中文.log", "第一行\r\n第二行");
  Preview({0});
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(Page(), u"文本");
  EXPECT_EQ(window()->windowTitle(), u"big.txt - 预览文本。摘要信息（前10000）");
  EXPECT_EQ(Text(), QString(10000, u'a'));
  // Part 0 shows the row number counted from 1, and part 1 shows the number of rows.
  EXPECT_EQ(parts[0]->text(), u"1");
  EXPECT_EQ(parts[1]->text(), u"3");
  EXPECT_EQ(parts[2]->text(), u"20,000");
  EXPECT_EQ(parts[2]->width(), 72);  // 6.25 per byte of "20,000" and 35

  Preview({1});
  // An empty file shows a placeholder in 50 point. The next text file returns to 9 point.
  EXPECT_EQ(Text(), u"没有内容");
  EXPECT_EQ(window()->edit()->font().pointSize(), 50);
  Preview({2});
  // CRLF line ends come back as single newlines in the plain text editor.
  EXPECT_EQ(Text(), u"第一行\n第二行");
  EXPECT_EQ(window()->edit()->font().pointSize(), 9);
}

// A picture whose name is GBK bytes, as an archive from Windows leaves it: read all the same,
// its name shown decoded.
TEST_F(ContentPreviewWindowTest, APictureNamedInGbkBytesIsShown) {
  // The name is given as raw disk bytes. The expected title shows it decoded.
  Add(FromDiskPath("\xD6\xD0\xCE\xC4.bmp"), PictureBytes(40, 30, "BMP"));
  Preview({0});
  EXPECT_EQ(window()->windowTitle(), u"中文.bmp - 预览图像");
  EXPECT_EQ(window()->picture()->pixmap().size(), QSize(40, 30));
}

TEST_F(ContentPreviewWindowTest, PicturesFitTheWindowAndFollowTheSwitch) {
  Add("photo.JPG", PictureBytes(1600, 1200, "JPG"));
  Add("small.bmp", PictureBytes(40, 30, "BMP"));
  Add("broken.gif", "GIF89a but nothing after");
  Add("readme.dat", "x");
  Preview({0});
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(Page(), u"图像");
  EXPECT_EQ(window()->windowTitle(), u"photo.JPG - 预览图像");
  const QSize room = window()->picture()->contentsRect().size();
  const QSize shown = window()->picture()->pixmap().size();
  // The picture is scaled to fit, keeping its aspect ratio: it fits inside the room and touches it
  // on at least one side.
  EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height());
  EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height());
  Preview({1});
  // A picture smaller than the room is shown at its own size, not enlarged.
  EXPECT_EQ(window()->picture()->pixmap().size(), QSize(40, 30));
  Preview({2});
  EXPECT_TRUE(window()->isVisible());
  // A file with an image extension that fails to decode keeps the window open with an empty
  // pixmap.
  EXPECT_TRUE(window()->picture()->pixmap().isNull());

  // Neither a picture nor a text: the window goes away; likewise with the switch off.
  Preview({3});
  EXPECT_FALSE(window()->isVisible());
  // Turning the picture switch off hides the window and leaves no image loaded.
  ASSERT_TRUE(t.ws.panel.Set("预览GIF、JPG、 BMP等图像文件", "假"));
  Preview({0});
  EXPECT_FALSE(window()->isVisible());
  EXPECT_TRUE(window()->image().isNull());
}

TEST_F(ContentPreviewWindowTest, Mp3LyricsOpenThePopupAndAreExtracted) {
  const std::string audio = std::string("\xff\xfb\x90\x00", 4) + std::string(200, '\x11');
  int song = Add("song.mp3", audio);
  int wav = Add("b.wav", "RIFF");
  // The lyrics come from field 8 (checked against currentLyrics) and the title from field 1 (shown
  // as the status text).
  Id3v2Tag tag;
  tag.field[1] = "t";
  tag.field[8] = "月亮\r\n代表我的心";
  ASSERT_TRUE(WriteId3v2(t.ws.list.FullPath(song), tag));

  Preview({song});
  // An MP3 does not open the window; its lyrics go into a popup.
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(preview->currentLyrics(), tag.field[8]);
  std::vector<test::Notice> n = t.notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].kind, "popup");
  EXPECT_EQ(n[0].title, "song.mp3");
  EXPECT_EQ(n[0].text, "歌词摘要：\r\n\r\n月亮\r\n代表我的心");
  EXPECT_EQ(t.ws.status.Get(), "歌曲:t");

  QString proposed;
  const std::string saved = dir.path() + "/lyrics.txt";
  // Replaces the save dialog. The proposed path is the song's folder plus its name without the
  // extension.
  preview->askSavePath = [&](const QString& p) {
    proposed = p;
    return ToQ(saved);
  };
  preview->ExtractLyrics(song);
  EXPECT_EQ(proposed, ToQ(dir.path() + "/song"));
  EXPECT_EQ(ReadFile(saved), tag.field[8]);
  EXPECT_TRUE(t.notices.Has("balloon", "保存歌词"));

  // The lyrics of the last preview do not make a WAV file an MP3 file.
  t.notices.Taken();
  // The lyrics from the previous preview are not reused for a file that is not an MP3.
  preview->ExtractLyrics(wav);
  n = t.notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].text, "这不是一个MP3音乐文件！");
}

TEST_F(ContentPreviewWindowTest, AFastSuccessionOfRowsShowsTheLast) {
  // Large pictures take the longest to read, so their results would come in last.
  for (int i = 0; i < 6; ++i)
    Add("p" + std::to_string(i) + ".jpg", PictureBytes(3000, 2000, "JPG"));
  Add("last.txt", "the last row");
  Preview({0, 1, 2, 3, 4, 5, 6});
  // This extra wait gives any late picture result time to arrive, so a result for an earlier row
  // would show up as a wrong page.
  QTest::qWait(100);
  EXPECT_EQ(Page(), u"文本");
  EXPECT_EQ(Text(), u"the last row");
  EXPECT_EQ(window()->windowTitle(), u"last.txt - 预览文本。摘要信息（前10000）");
  // Row 6, counted from 1.
  EXPECT_EQ(parts[0]->text(), u"7");

  // A picture after a text, the other way round.
  Preview({6, 0});
  EXPECT_EQ(Page(), u"图像");
  EXPECT_EQ(window()->windowTitle(), u"p0.jpg - 预览图像");
}

TEST_F(ContentPreviewWindowTest, MusicIsSilentWithoutASoundDevice) {
  // Without the mute variable, the real player path is tried.
  qunsetenv("VELNOR_MUTE");
  Add("a.wav", "RIFF....WAVE");
  Add("b.mid", "MThd");
  Preview({0, 1});
  // Here (no sound server) no player is ever made; where a device exists the broken files
  // fail quietly.
  if (!preview->music().Available()) {
    EXPECT_EQ(preview->music().player(), nullptr);
  }
  ASSERT_TRUE(t.ws.panel.Set("预览MP3、WAV、MID等音乐文件", "假"));
  Preview({0});
  // With music switched off, even broken music files produce no notices.
  EXPECT_TRUE(t.notices.Taken().empty());
}

}  // namespace
}  // namespace velnor
