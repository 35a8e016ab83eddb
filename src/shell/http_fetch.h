// The program's own small HTTP request: one exchange, sent with the headers a browser sends and
// answered through a signal, so the window thread never waits on the network.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace velnor {

struct HttpRequest {
  QString url;
  QByteArray method = "GET";  // sent upper-cased
  QByteArray body;            // sent with methods other than GET
  // Further header lines, "Name: value" each ending in CR LF. An "Accept: ", "Referer: " or
  // "Accept-Language: " line given here replaces the one the request adds itself.
  QByteArray headers;
  QString proxy;  // "host:port" of an HTTP proxy; empty: a direct connection
  QString user, password;
  // The whole exchange must end within this time; 0 means 90 seconds.
  int timeoutMs = 0;
};

struct HttpResult {
  bool ok = false;  // a complete answer with a success status
  bool timedOut = false;
  QByteArray body;     // empty unless ok
  QByteArray headers;  // the status line and the header lines, each ending in CR LF
};

class HttpFetch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultTimeoutMs = 90 * 1000;
  static constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

  // `network` keeps the cookies the servers set for as long as it lives.
  HttpFetch(QNetworkAccessManager* network, QObject* parent = nullptr);
  // An exchange still running is abandoned; `finished` is not sent for it.
  ~HttpFetch() override;

  // Starts the exchange; `finished` follows once, later, from the event loop. One exchange per
  // object at a time: starting another abandons the one running.
  void Start(const HttpRequest& request);
  bool running() const { return !reply_.isNull(); }

 signals:
  void finished(const velnor::HttpResult& result);

 private:
  void Finish();
  void Drop();

  QNetworkAccessManager* network_;
  QPointer<QNetworkReply> reply_;
  QTimer timer_;
  bool timedOut_ = false;
  bool credentialsGiven_ = false;
  HttpRequest request_;
};

}  // namespace velnor
