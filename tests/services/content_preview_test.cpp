/*
 * Tests PlanContentPreview, which picks a preview page, sound and status texts from a file's
 * extension and three switches. It also tests ExtractLyrics, which saves an MP3's ID3v2 lyrics to
 * a path supplied by a dialog callback. Plans read text up to ten thousand bytes as UTF-8 or GBK,
 * format sizes with thousands separators, summarise MP3 tags into the status and read shortcut
 * targets from links or desktop entries. LyricsExtractionTest stubs the dialog and reads back the
 * single balloon each call raises.
 */
#include "services/content_preview.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/test_support.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

const std::string kAudio = std::string("\xff\xfb\x90\x00", 4) + std::string(200, '\x11');
// Default switches; the tests treat them as all on, and the other values used show the second flag
// is music.
const PreviewSwitches kAllOn{};

// An MP3 file with an ID3v2 title, ID3v1 artist (on track 3) and ID3v2 lyrics as given (empty:
// none).
std::string Mp3(const TempDir& dir, const std::string& name, const std::string& title,
                const std::string& artist, const std::string& lyrics) {
  std::string path = dir.File(name, kAudio);
  // Each tag is written only when it has something to hold, so all empty strings give a file with
  // no tags.
  if (!artist.empty()) {
    Id3v1Tag v1;
    v1.field[2] = artist;
    v1.field[7] = "3";
    EXPECT_TRUE(WriteId3v1(path, v1));
  }
  if (!title.empty() || !lyrics.empty()) {
    Id3v2Tag v2;
    v2.field[1] = title;
    v2.field[8] = lyrics;
    EXPECT_TRUE(WriteId3v2(path, v2));
  }
  return path;
}

class ContentPreviewPlanTest : public ::testing::Test {
 protected:
  ContentPreviewPlan Plan(const std::string& name, PreviewSwitches switches = kAllOn, int row = 0,
                          int rows = 1) {
    // The folder goes in with a trailing separator; row and rows feed the position and count
    // status parts.
    return PlanContentPreview(name, WithTrailingSeparator(dir.path()), row, rows, switches);
  }
  TempDir dir;
};

TEST_F(ContentPreviewPlanTest, KindsFollowTheExtensionInAnyCase) {
  const std::pair<const char*, PreviewKind> cases[] = {
      {"photo.JPG", PreviewKind::Image},  {"a.cur", PreviewKind::Image},
      {"notes.TxT", PreviewKind::Text},   {"x.shtml", PreviewKind::Text},
      {"song.Mp3", PreviewKind::Music},   {"tune.mid", PreviewKind::Music},
      {"go.lnk", PreviewKind::Shortcut},  {"app.desktop", PreviewKind::Shortcut},
      {"photo.png.", PreviewKind::Other}, {"txt", PreviewKind::Other},
  };
  // Matching ignores case; a trailing dot, or a name that is only the extension, gives Other.
  for (auto& [name, kind] : cases) EXPECT_EQ(PreviewKindOf(name), kind) << name;
}

TEST_F(ContentPreviewPlanTest, TextShowsAtMostTenThousandBytes) {
  std::string big(20000, 'a');
  // Byte 9999 is the last one kept, so a Z at the end shows the cut falls at exactly ten thousand.
  big[9999] = 'Z';
  dir.File("big.txt", big);
  dir.File("exact.log", std::string(10000, 'b'));
  ContentPreviewPlan p = Plan("big.txt");
  EXPECT_EQ(p.page, PreviewPage::Text);
  EXPECT_EQ(p.text.size(), 10000u);
  EXPECT_EQ(p.text.back(), 'Z');
  EXPECT_FALSE(p.noContent);
  EXPECT_EQ(p.title, "big.txt - 预览文本。摘要信息（前10000）");
  // The size is that of the whole file, not the part shown.
  EXPECT_EQ(p.size, "20,000");
  // A file of exactly ten thousand bytes is shown whole.
  EXPECT_EQ(Plan("exact.log").text, std::string(10000, 'b'));
}

// UTF-8 text reads as UTF-8, also when the ten thousand bytes end inside a character or a page
// that says it is UTF-8 holds a stray byte; other text reads as GBK.
TEST_F(ContentPreviewPlanTest, TextIsUtf8WhereItIsOrSaysSo) {
  std::string utf8, shown;
  // 3333 three-byte UTF-8 characters fill 9999 bytes, so the cut keeps one byte of the trailing 文.
  // The expected text holds only the 3333 中, so the partial character is dropped and the rest
  // converted to the local encoding.
  for (int i = 0; i < 3333; ++i) {
    utf8 += GbToUtf8("中");
    shown += "中";
  }
  dir.File("cut.txt", utf8 + GbToUtf8("文"));
  EXPECT_EQ(Plan("cut.txt").text, shown);
  // The meta tag says UTF-8, so the stray 0xFF byte does not turn the page into GBK; only the
  // start is compared.
  dir.File("page.html", "<meta charset=\"UTF-8\">" + GbToUtf8("页") + "\xFF");
  EXPECT_EQ(Plan("page.html").text.rfind("<meta charset=\"UTF-8\">页", 0), 0u);
  dir.File("gbk.txt", "中文");
  // Text that is not UTF-8 comes back unchanged as GBK.
  EXPECT_EQ(Plan("gbk.txt").text, "中文");
}

TEST_F(ContentPreviewPlanTest, BlankMissingOrUnreadableTextShowsNoContent) {
  dir.File("empty.txt");
  dir.File("spaces.ini", "     ");
  // A named pipe gives a .txt path that exists but is not a regular file.
  ASSERT_EQ(::mkfifo(ToDiskPath(dir.path() + "/pipe.txt").c_str(), 0600), 0);
  for (const char* name : {"empty.txt", "spaces.ini", "gone.txt", "pipe.txt"}) {
    ContentPreviewPlan p = Plan(name);
    EXPECT_EQ(p.page, PreviewPage::Text) << name;
    EXPECT_TRUE(p.noContent) << name;
    EXPECT_EQ(p.text, "没有内容") << name;
  }
  dir.File("line.txt", " \r\n");
  // A line break counts as content, unlike spaces alone.
  EXPECT_FALSE(Plan("line.txt").noContent);
}

TEST_F(ContentPreviewPlanTest, SwitchesDecideThePage) {
  dir.File("photo.JPG", "not really a picture");
  dir.File("a.txt", "x");
  PreviewSwitches off{false, false, false};
  ContentPreviewPlan image = Plan("photo.JPG");
  EXPECT_EQ(image.page, PreviewPage::Image);
  EXPECT_EQ(image.title, "photo.JPG - 预览图像");
  // With every switch off, images and text both get no page and the text stays empty.
  EXPECT_EQ(Plan("photo.JPG", off).page, PreviewPage::None);
  EXPECT_EQ(Plan("a.txt", off).page, PreviewPage::None);
  EXPECT_EQ(Plan("a.txt", off).text, "");
}

TEST_F(ContentPreviewPlanTest, StatusPartsGiveRowCountAndSize) {
  dir.File("a.dat", std::string(1234567, 'x'));
  ContentPreviewPlan p = Plan("a.dat", kAllOn, 2, 10);
  // Row index 2 shows as position 3.
  EXPECT_EQ(p.position, "3");
  EXPECT_EQ(p.rowCount, "10");
  EXPECT_EQ(p.size, "1,234,567");
  // Only shortcut plans set the status; this one leaves it.
  EXPECT_FALSE(p.setsStatus);
  // A missing file shows size 0.
  EXPECT_EQ(Plan("missing.dat").size, "0");
  const std::pair<std::int64_t, const char*> sizes[] = {{0, "0"},
                                                        {999, "999"},
                                                        {1000, "1,000"},
                                                        {123456, "123,456"},
                                                        {10737418240, "10,737,418,240"}};
  for (auto& [n, text] : sizes) EXPECT_EQ(ThousandsText(n), text);
  // A longer text gets a wider status part: 47 for two characters, 91 for nine.
  EXPECT_EQ(StatusPartWidth("10"), 47);
  EXPECT_EQ(StatusPartWidth("1,234,567"), 91);
}

TEST_F(ContentPreviewPlanTest, Mp3TagsGoToTheStatusAndLyricsToThePopup) {
  Mp3(dir, "a.mp3", "", "", "");
  Mp3(dir, "b.mp3", "t", "a", "");
  Mp3(dir, "c.mp3", "歌", "", "第一行\r\n第二行");
  ContentPreviewPlan none = Plan("a.mp3");
  // An MP3 with no tags is still summarised, with a message in place of fields, and gives no
  // lyrics popup.
  EXPECT_TRUE(none.summarised);
  EXPECT_EQ(none.status, "当前MP3文件没有任何标签信息");
  EXPECT_EQ(none.lyricsPopup, "");
  ContentPreviewPlan both = Plan("b.mp3");
  // Title, artist and track are joined with spaces, each with its label.
  EXPECT_EQ(both.status, "歌曲:t 歌手:a 音轨:3");
  EXPECT_EQ(both.lyrics, "");
  ContentPreviewPlan lyrics = Plan("c.mp3");
  EXPECT_EQ(lyrics.lyrics, "第一行\r\n第二行");
  EXPECT_EQ(lyrics.lyricsPopup, "歌词摘要：\r\n\r\n第一行\r\n第二行");
  // With every switch on, an MP3 still gets no page; its content goes to the status and the popup.
  EXPECT_EQ(lyrics.page, PreviewPage::None);
}

TEST_F(ContentPreviewPlanTest, MusicPlaysOnlyWithItsSwitchAndMp3IsSummarisedAnyway) {
  Mp3(dir, "b.mp3", "t", "", "");
  dir.File("c.wav", "RIFF");
  PreviewSwitches noMusic{true, false, true};
  // With the music switch on, MP3 and WAV both play; only the MP3 is summarised.
  EXPECT_EQ(Plan("b.mp3").sound, PreviewSound::Play);
  EXPECT_EQ(Plan("c.wav").sound, PreviewSound::Play);
  EXPECT_FALSE(Plan("c.wav").summarised);
  // With the music switch off the sound stops, but the MP3 summary still fills the status, with
  // only the title since no artist tag was written.
  ContentPreviewPlan quiet = Plan("b.mp3", noMusic);
  EXPECT_EQ(quiet.sound, PreviewSound::Stop);
  EXPECT_TRUE(quiet.summarised);
  EXPECT_EQ(quiet.status, "歌曲:t");
  // A text file stops any sound, here even though the file does not exist.
  EXPECT_EQ(Plan("c.txt").sound, PreviewSound::Stop);
}

TEST_F(ContentPreviewPlanTest, ShortcutsShowTheirTarget) {
  std::string target = dir.File("目标.txt", "x");
  ASSERT_TRUE(CreateSymbolicLink(target, dir.path() + "/go.lnk"));
  dir.File("plain.lnk", "not a link");
  dir.File("site.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n");
  // Exec is read only from the [Desktop Entry] section, after the earlier section's Exec. The
  // spaces around = and the trailing carriage return are dropped, the UTF-8 path is converted, and
  // the %f argument is kept.
  dir.File("app.desktop", "[Other]\nExec=wrong\n[Desktop Entry]\nName=App\nExec = " +
                              GbToUtf8("/opt/程序") + " %f\r\n");
  EXPECT_EQ(Plan("go.lnk").status, "指向目标：" + target);
  // A .lnk that is not a symbolic link gives an empty target but still sets the status.
  EXPECT_EQ(Plan("plain.lnk").status, "指向目标：");
  EXPECT_EQ(Plan("site.desktop").status, "指向目标：https://example.org/");
  EXPECT_EQ(Plan("app.desktop").status, "指向目标：/opt/程序 %f");
  EXPECT_TRUE(Plan("plain.lnk").setsStatus);
}

class LyricsExtractionTest : public ::testing::Test {
 protected:
  int Add(const std::string& path) { return t.ws.list.AddFileRow(path, t.ws.panel.Columns()); }
  // Runs the command; the dialog answers `answer` and notes what it was offered.
  void Extract(int row, const std::string& answer) {
    // The callback records the main name offered and returns the chosen path, empty for a cancel.
    ExtractLyrics(t.ws, row, [&](const std::string& mainName) {
      offered.push_back(mainName);
      return answer;
    });
  }
  std::string OnlyBalloon() {
    std::vector<test::Notice> n = t.notices.Taken();
    EXPECT_EQ(n.size(), 1u);
    // Returning early avoids indexing an empty list once the count check has failed.
    if (n.empty()) return {};
    EXPECT_EQ(n[0].kind, "balloon");
    return n[0].title + "|" + n[0].text;
  }

  TempDir dir;
  TestWorkspace t;
  std::vector<std::string> offered;
};

TEST_F(LyricsExtractionTest, SavesTheLyricsUnderTheChosenName) {
  int row = Add(Mp3(dir, "my.song.MP3", "t", "", "歌词\r\n第二行"));
  std::string target = dir.path() + "/out.txt";
  Extract(row, target);
  // Only the last extension is cut from the offered name: my.song.MP3 gives my.song.
  EXPECT_EQ(offered, std::vector<std::string>{"my.song"});
  EXPECT_EQ(ReadFile(target), "歌词\r\n第二行");
  EXPECT_EQ(OnlyBalloon(),
            "保存歌词|写出成功，MP3音乐的内置歌词已经保存到本地，您可用记事本等程序打开它");

  // An empty answer cancels and raises no notice.
  Extract(row, "");  // cancelled
  EXPECT_TRUE(t.notices.Taken().empty());

  // A path in a missing folder fails the write, and the balloon says so.
  Extract(row, dir.path() + "/no/such/folder/out.txt");
  EXPECT_EQ(OnlyBalloon(), "保存歌词|写出失败！请检查该写出位置是否被占用");
}

TEST_F(LyricsExtractionTest, SaysWhyThereAreNoLyrics) {
  int wav = Add(dir.File("b.wav", "RIFF"));
  int bare = Add(Mp3(dir, "bare.mp3", "t", "", ""));
  // Row -1 means no selection.
  Extract(-1, "x");
  EXPECT_EQ(OnlyBalloon(),
            "没有选定文件|您还没有选定列表框中的文件。\r\n"
            "只有选定了之后才能判断歌词存在与否。");
  Extract(wav, "x");
  EXPECT_EQ(OnlyBalloon(), "当前没有歌词！|这不是一个MP3音乐文件！");
  Extract(bare, "x");
  EXPECT_EQ(OnlyBalloon(), "当前没有歌词！|这虽然是MP3音乐文件，但是不包含歌词。");
  // None of these reach the save dialog.
  EXPECT_TRUE(offered.empty());
}

}  // namespace
}  // namespace velnor
