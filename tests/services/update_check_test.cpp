/*
 * Checks the update-check service: how dotted versions are ordered, how the latest version is cut
 * out of a downloaded page, and which notices a manual or silent check shows for each outcome.
 * Each test runs a table of cases in a loop and streams the case's input into failure messages.
 * ShownNotices stands in for the real notices and records every balloon and popup, so one test can
 * compare the exact list of notices shown.
 */
#include "services/update_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace velnor {
namespace {

// Each case pairs the published version with the running one and gives the expected sign of the
// comparison.
TEST(UpdateCheck, VersionsComparePartByPart) {
  struct Case {
    const char* latest;
    const char* running;
    int order;
  };
  // The "2.1" and "2.0" cases show empty parts sorting below "0": against "2.0.0.0115", "2.1" wins
  // on its second part (1 > 0), while "2.0" loses on its empty third part.
  for (auto c : {
           Case{"2.0.0.0116", "2.0.0.0115", 1},
           Case{"2.0.0.0115", "2.0.0.0115", 0},
           Case{"2.0.0.0114", "2.0.0.0115", -1},
           Case{"2.0.0.115", "2.0.0.0115", 0},  // leading zeros do not count
           Case{"10.0.0.0", "2.0.0.0115", 1},   // numbers, not text: 10 after 2
           Case{"2.0.0.1000", "2.0.0.0115", 1},
           Case{"2.1", "2.0.0.0115", 1},  // missing parts are empty
           Case{"2.0", "2.0.0.0115", -1},
           Case{"2.0.0.0115.9", "2.0.0.0115", 0},  // only four parts count
           Case{"2.0.0.0115b", "2.0.0.0115", 1},   // not a number: compared as text
           Case{"2.0.0.beta", "2.0.0.0115", 1},
           Case{"2.0.0.123456789012345678901234567890", "2.0.0.0115", 1},
           Case{"", "2.0.0.0115", -1},
       }) {
    int order = CompareVersions(c.latest, c.running);
    // CompareVersions may return any magnitude, so only its sign is checked.
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.latest;
    EXPECT_EQ(CompareVersions(c.running, c.latest) == 0, c.order == 0) << c.latest;
  }
  EXPECT_EQ(VersionText("2.1"), "2.1");
  // Only the first four parts are kept (2, empty, 0, 7), and the empty one is dropped, which gives
  // "2.0.7".
  EXPECT_EQ(VersionText("2..0.7.9"), "2.0.7");
}

// Parts mixing digits and letters must not make a cycle (9 < 10 < 1a < 9 would): the order
// is antisymmetric and transitive over every triple of a mixed set.
TEST(UpdateCheck, VersionOrderIsTotal) {
  // The 19 versions mix parts that are numbers, letters, both, or empty. The loops below check
  // every ordered pair and all 6859 triples.
  const std::vector<std::string> versions = {
      "9",    "10",   "1a",    "1",      "01",  "a",     "",       "10a",  "9b",   "1.0",
      "1.0a", "1.a",  "2.0.0.0115", "2.0.0.115b", "2.0.0.beta", "2.0.0.0116", "2.0.0.1_2",
      "2.0.0.1-2", "2.0.0.12",
  };
  auto sign = [](int order) { return (order > 0) - (order < 0); };
  for (const std::string& a : versions) {
    for (const std::string& b : versions) {
      const int ab = sign(CompareVersions(a, b));
      EXPECT_EQ(ab, -sign(CompareVersions(b, a))) << a << " / " << b;
      for (const std::string& c : versions) {
        // Transitivity is checked with ties included, so the equal pair "1" and "01" must also
        // agree with every third version.
        if (ab <= 0 && sign(CompareVersions(b, c)) <= 0) {
          EXPECT_LE(CompareVersions(a, c), 0) << a << " <= " << b << " <= " << c;
        }
      }
    }
  }
  // The numeric prefix is compared first: 1 < 9 decides the order before the letter is looked at.
  EXPECT_LT(CompareVersions("1a", "9"), 0);
  EXPECT_LT(CompareVersions("9b", "10a"), 0);  // the number first
  // Leading zeros are ignored in a numeric prefix followed by letters as well.
  EXPECT_EQ(CompareVersions("01a", "1a"), 0);
}

TEST(UpdateCheck, VersionIsCutFromTheLineAfterTheMarker) {
  struct Case {
    const char* page;
    const char* version;
  };
  for (auto c : {
           Case{"<html>\r\n<p>最新版本：2.0.0.0116</p>\r\n</html>", "2.0.0.0116"},
           Case{"最新版本：2.1.0.0001发布\r\n", "2.1.0.0001"},
           Case{"最新版本：3.0</p>\r\n最新版本：9.0</p>\r\n", "3.0"},  // the first marker
           Case{"最新版本：2.0.0.0116</p>", ""},                       // no line break
           Case{"最新版本：</p>\r\n", ""},                             // four bytes only
           Case{"最新版本：x\r\n2.0.0.0116</p>\r\n", ""},              // 1 byte on its line
           Case{"最新版本：<b>2.0</b></p>\r\n", ""},                   // not a version
           Case{"最新版本：2.0 beta</p>\r\n", ""},
           Case{"latest 2.0.0.0116\r\n", ""},
           Case{"", ""},
       }) {
    // Every failing page yields an empty string, so callers have a single value to test.
    EXPECT_EQ(LatestVersionFromPage(c.page), c.version) << c.page;
  }
}

// One recorded notice. Balloons leave the link empty, and the defaulted == lets whole vectors be
// compared.
struct Shown {
  std::string kind, title, text, link;
  BalloonIcon icon = BalloonIcon::None;
  bool operator==(const Shown&) const = default;
};

// Records balloons and popups, ignores hiding, drops the popup's click callback and answers every
// message box with Ok.
class ShownNotices : public Notices {
 public:
  void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon icon) override {
    shown.push_back({"balloon", title, text, {}, icon});
  }
  void HideTrayBalloon() override {}
  void ShowTipsPopup(const std::string& title, const std::string& text, const std::string& link,
                     std::function<void()>) override {
    shown.push_back({"popup", title, text, link});
  }
  MessageAnswer ShowMessageBox(const std::string&, MessageStyle, const std::string&) override {
    return MessageAnswer::Ok;
  }
  std::vector<Shown> shown;
};

// A manual check reports failure and "up to date". A silent check shows only a newer version.
TEST(UpdateCheck, EachOutcomeIsToldAsTheMenuOrTheSilentCheckShouldTell) {
  const Shown failed{"balloon", "检查更新",
                     "检测最新版失败！请检查网络是否通畅以及有否被防火墙所阻止。", {},
                     BalloonIcon::Error};
  const Shown upToDate{"balloon", "未发现新版本",
                       "您的当前运行版本为：2.0.0.0115  未检测到新版本！", {},
                       BalloonIcon::Information};
  const Shown newer{"popup", "已有新版本",
                    "您的当前运行版本为：2.0.0.0115  检测到已发布新版本，最新版本为：2.1"
                    "\r\n点击下载更新 >>>",
                    "https://download.example/"};
  struct Case {
    const char* page;
    bool manual;
    UpdateOutcome outcome;
    std::vector<Shown> shown;
  };
  // Version 2.1 beats the running 2.0.0.0115 on its second part.
  const char* newerPage = "最新版本：2.1</p>\r\n";
  // The same page served in UTF-8: "发布" closes the version in four bytes of GB18030 only.
  const std::string u8page = GbToUtf8("<p>最新版本：2.1发布\r\n");
  const char* samePage = "最新版本：2.0.0.115</p>\r\n";
  for (const auto& c : {
           // A page without the marker fails just like an empty page.
           Case{"", true, UpdateOutcome::Failed, {failed}},
           Case{"", false, UpdateOutcome::Failed, {}},
           Case{"<html>Service unavailable</html>", true, UpdateOutcome::Failed, {failed}},
           Case{newerPage, true, UpdateOutcome::Newer, {newer}},
           Case{newerPage, false, UpdateOutcome::Newer, {newer}},
           Case{u8page.c_str(), true, UpdateOutcome::Newer, {newer}},
           Case{samePage, true, UpdateOutcome::UpToDate, {upToDate}},
           Case{samePage, false, UpdateOutcome::UpToDate, {}},
       }) {
    ShownNotices notices;
    // The download address is passed through unchanged as the popup's link.
    EXPECT_EQ(ReportUpdateCheck(notices, c.page, kRunningVersion, c.manual,
                                "https://download.example/"),
              c.outcome)
        << c.page << c.manual;
    EXPECT_EQ(notices.shown, c.shown) << c.page << c.manual;
  }

  ShownNotices notices;
  // The "checking" balloon is shown only for a manual check.
  AnnounceUpdateCheck(notices, false);
  EXPECT_TRUE(notices.shown.empty());
  AnnounceUpdateCheck(notices, true);
  EXPECT_EQ(notices.shown,
            (std::vector<Shown>{{"balloon", "检查更新",
                                 "正在检测 批量更名Velnor 是否有最新发布版...", {},
                                 BalloonIcon::Information}}));
}

}  // namespace
}  // namespace velnor
