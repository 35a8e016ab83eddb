/*
 * Tests UpdateChecker and HttpFetch against CannedServer, a local TCP server that answers each
 * complete request with one fixed reply or holds it open. The fixture points the checker at the
 * server through VELNOR_UPDATE_URL and records every checked outcome and runningChanged value,
 * while test::RecordingNotices collects the notices shown. The cases map status, body and timeout
 * to Newer, UpToDate or Failed and check which notices manual and automatic checks show. They also
 * cover overlapping checks, deleting a running checker, and the request lines and cookies
 * HttpFetch sends.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "shell/http_fetch.h"
#include "shell/update_checker.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Polls every 5 ms for up to 10 s, running the event loop so network replies arrive.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QTest::qWait(5);
  }
  return true;
}

// Builds a whole HTTP/1.1 reply. extra must be complete header lines ending in CRLF, and
// Content-Length is the body's byte count, so the client reads exactly the body.
QByteArray Answer(const QByteArray& status, const QByteArray& body,
                  const QByteArray& extra = {}) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=gbk\r\n" + extra +
         "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

// A web server on 127.0.0.1 that gives every request the same canned answer, or none at all.
class CannedServer : public QObject {
 public:
  CannedServer() {
    // Listening without a port lets the system pick one; Url reads it back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // Bytes are kept per socket until the head's closing blank line and, by Content-Length,
          // the whole body are in. A request split over several reads is thus recorded once and
          // whole.
          QByteArray& pending = pending_[socket];
          pending += socket->readAll();
          qsizetype end = pending.indexOf("\r\n\r\n");
          if (end < 0) return;
          QByteArray head = pending.left(end + 2);
          qsizetype length = 0;
          for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
          // end + 4 covers the head and its blank line; a head ending at 100 with a 7-byte body
          // needs 111 bytes.
          if (pending.size() < end + 4 + length) return;
          requests.push_back(pending);
          // With no answer set, the request is still recorded, so tests can see it arrived.
          if (answer.isEmpty()) return;  // keeps the client waiting
          socket->write(answer);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/releases").arg(server_.serverPort()); }

  QByteArray answer;
  std::vector<QByteArray> requests;

 private:
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> pending_;
};

class UpdateCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any Check, so the checker sends to this server.
    qputenv("VELNOR_UPDATE_URL", server.Url().toUtf8());
    checker.SetTimeoutMs(5000);
    QObject::connect(&checker, &UpdateChecker::checked, [this](UpdateOutcome outcome, bool) {
      outcomes.push_back(outcome);
    });
    QObject::connect(&checker, &UpdateChecker::runningChanged,
                     [this](bool running) { runningStates.push_back(running); });
  }
  void TearDown() override { qunsetenv("VELNOR_UPDATE_URL"); }

  UpdateOutcome Run(bool manual) {
    outcomes.clear();
    checker.Check(manual);
    EXPECT_TRUE(WaitFor([this] { return !outcomes.empty(); }));
    // If nothing arrives in time, the EXPECT above fails and Failed is returned, so the caller's
    // comparison still runs.
    return outcomes.empty() ? UpdateOutcome::Failed : outcomes.front();
  }

  CannedServer server;
  test::RecordingNotices notices;
  // Declared after notices, which it takes, so it is destroyed first.
  UpdateChecker checker{notices};
  std::vector<UpdateOutcome> outcomes;
  std::vector<bool> runningStates;
};

std::vector<std::string> Titles(const std::vector<test::Notice>& notices) {
  std::vector<std::string> titles;
  for (const auto& n : notices) titles.push_back(n.kind + " " + n.title);
  return titles;
}

TEST_F(UpdateCheckerTest, AnswersOfTheServerAreToldAsTheirOutcome) {
  const QByteArray newer = "<p>最新版本：2.0.0.1000</p>\r\n";
  const QByteArray same = "<p>最新版本：2.0.0.115</p>\r\n";
  // The failure balloon shares the start balloon's title; only its text, checked below, tells them
  // apart.
  const std::string start = "balloon 检查更新", failed = "balloon 检查更新",
                    popup = "popup 已有新版本", upToDate = "balloon 未发现新版本";
  struct Case {
    QByteArray answer;
    bool manual;
    UpdateOutcome outcome;
    std::vector<std::string> titles;
  };
  for (const auto& c : {
           // Manual checks announce the start and the result, while automatic ones show only the
           // popup for a newer version.
           Case{Answer("200 OK", newer), true, UpdateOutcome::Newer, {start, popup}},
           Case{Answer("200 OK", newer), false, UpdateOutcome::Newer, {popup}},
           Case{Answer("200 OK", same), true, UpdateOutcome::UpToDate, {start, upToDate}},
           Case{Answer("200 OK", same), false, UpdateOutcome::UpToDate, {}},
           // An error page is never read, whatever it says.
           Case{Answer("404 Not Found", newer), true, UpdateOutcome::Failed, {start, failed}},
           Case{Answer("500 Oops", newer), false, UpdateOutcome::Failed, {}},
           Case{Answer("200 OK", "<html>Log in to this network\xff\xfe</html>"), true,
                UpdateOutcome::Failed, {start, failed}},
           Case{"garbage\r\n\r\n", true, UpdateOutcome::Failed, {start, failed}},
       }) {
    server.answer = c.answer;
    EXPECT_EQ(Run(c.manual), c.outcome) << c.answer.toStdString();
    std::vector<test::Notice> shown = notices.Taken();
    EXPECT_EQ(Titles(shown), c.titles) << c.answer.toStdString();
    if (c.outcome == UpdateOutcome::Failed && c.manual) {
      EXPECT_EQ(shown.back().text, "检测最新版失败！请检查网络是否通畅以及有否被防火墙所阻止。");
    }
  }
  EXPECT_FALSE(checker.running());
}

TEST_F(UpdateCheckerTest, APageThatNeverComesTimesOutWithoutHoldingTheWindow) {
  // The server's answer stays empty, so every request waits until the checker's 300 ms timeout.
  checker.SetTimeoutMs(300);
  QElapsedTimer clock;
  clock.start();
  checker.Check(true);
  // Check returns at once: the exchange runs while the event loop goes on.
  EXPECT_LT(clock.elapsed(), 200);
  EXPECT_TRUE(checker.running());
  EXPECT_EQ(runningStates, std::vector<bool>{true});
  // A second check from the start-up timer may overlap; the item stays out of use until both end.
  checker.Check(false);
  ASSERT_TRUE(WaitFor([this] { return outcomes.size() == 2; }));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(outcomes, (std::vector<UpdateOutcome>{UpdateOutcome::Failed, UpdateOutcome::Failed}));
  // runningChanged fires only when the first check starts and when the last one ends.
  EXPECT_EQ(runningStates, (std::vector<bool>{true, false}));
  EXPECT_EQ(Titles(notices.Taken()),
            (std::vector<std::string>{"balloon 检查更新", "balloon 检查更新"}));
  EXPECT_EQ(server.requests.size(), 2u);
}

TEST_F(UpdateCheckerTest, ACheckStillRunningEndsQuietlyWithItsChecker) {
  auto* doomed = new UpdateChecker(notices);
  doomed->Check(false);
  ASSERT_TRUE(WaitFor([this] { return !server.requests.empty(); }));
  // The server is still holding the request open; deleting the checker must not lead to any
  // notice.
  delete doomed;
  QTest::qWait(50);
  EXPECT_TRUE(notices.Taken().empty());
}

// Matches the header name without regard to case and returns the trimmed value, which drops the
// CR. A missing header gives an empty array.
QByteArray HeaderOf(const QByteArray& request, const QByteArray& name) {
  for (const QByteArray& line : request.split('\n'))
    if (line.toLower().startsWith(name.toLower() + ':')) return line.mid(name.size() + 1).trimmed();
  return {};
}

TEST(HttpFetch, SendsTheBrowsersLinesAndKeepsCookiesForTheRun) {
  CannedServer server;
  server.answer = Answer("200 OK", "hello", "Set-Cookie: visit=1\r\n");
  QNetworkAccessManager network;
  std::vector<HttpResult> results;
  HttpFetch fetch(&network);
  QObject::connect(&fetch, &HttpFetch::finished,
                   [&](const HttpResult& result) { results.push_back(result); });

  HttpRequest request;
  request.url = server.Url();
  fetch.Start(request);
  ASSERT_TRUE(WaitFor([&] { return results.size() == 1; }));
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(results[0].body, "hello");
  EXPECT_TRUE(results[0].headers.startsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(results[0].headers.contains("Set-Cookie: visit=1\r\n"));
  const QByteArray& get = server.requests.at(0);
  EXPECT_TRUE(get.startsWith("GET /releases HTTP/1.1\r\n"));
  EXPECT_EQ(HeaderOf(get, "User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(HeaderOf(get, "Accept"),
            "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
            "application/x-shockwave-flash, application/vnd.ms-excel, "
            "application/vnd.ms-powerpoint, application/msword, */*");
  EXPECT_EQ(HeaderOf(get, "Referer"), server.Url().toUtf8());
  EXPECT_EQ(HeaderOf(get, "Accept-Language"), "zh-cn");
  // An empty result covers both a missing Cookie line and an empty one.
  EXPECT_EQ(HeaderOf(get, "Cookie"), "");

  // A later request of the run carries the cookie; the caller's own lines win.
  request.method = "post";
  request.body = "a=1&b=2";
  request.headers = "Accept-Language: en\r\nX-Extra: yes\r\n";
  fetch.Start(request);
  ASSERT_TRUE(WaitFor([&] { return results.size() == 2; }));
  const QByteArray& post = server.requests.at(1);
  EXPECT_TRUE(post.startsWith("POST /releases HTTP/1.1\r\n"));
  EXPECT_EQ(HeaderOf(post, "Cookie"), "visit=1");
  EXPECT_EQ(HeaderOf(post, "Accept-Language"), "en");
  EXPECT_EQ(HeaderOf(post, "X-Extra"), "yes");
  EXPECT_EQ(HeaderOf(post, "Content-Type"), "application/x-www-form-urlencoded");
  // 7 is the byte length of a=1&b=2.
  EXPECT_EQ(HeaderOf(post, "Content-Length"), "7");
  EXPECT_TRUE(post.endsWith("\r\n\r\na=1&b=2"));
}

}  // namespace
}  // namespace velnor
