/*
 * Runs one HTTP exchange at a time over a shared QNetworkAccessManager. Start builds the request
 * and arms a single-shot timer, and the reply's finished signal reaches Finish, which turns the
 * reply into an HttpResult. The timer, the size guard and Drop each end an exchange by aborting
 * the reply. A null reply_ marks that no exchange is running.
 */
#include "shell/http_fetch.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace velnor {
namespace {

// No page the program reads is near this size; a larger answer is not the page asked for.
constexpr qint64 kLargestBody = 8 * 1024 * 1024;

QNetworkProxy ProxyFor(const QString& proxy) {
  if (proxy.isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
  QUrl url = QUrl::fromUserInput(proxy);
  // The port falls back to 80 when the text names none.
  return QNetworkProxy(QNetworkProxy::HttpProxy, url.host(), static_cast<quint16>(url.port(80)));
}

QNetworkRequest RequestFor(const HttpRequest& request, const QByteArray& method) {
  QNetworkRequest net{QUrl(request.url)};
  net.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                   QNetworkRequest::AlwaysNetwork);
  net.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(HttpFetch::kUserAgent));
  net.setRawHeader("Accept",
                   "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                   "application/x-shockwave-flash, application/vnd.ms-excel, "
                   "application/vnd.ms-powerpoint, application/msword, */*");
  net.setRawHeader("Referer", request.url.toUtf8());
  net.setRawHeader("Accept-Language", "zh-cn");
  // Any method but GET sends a Content-Length, 0 for an empty body; the form type is declared only
  // when there is a body.
  if (method != "GET") {
    if (!request.body.isEmpty())
      net.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/x-www-form-urlencoded"));
    net.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
  }
  // The caller's own lines win over the ones above.
  for (const QByteArray& line : request.headers.split('\n')) {
    qsizetype colon = line.indexOf(':');
    // Lines split on LF keep their CR, which trimmed removes; a line with no name before its colon
    // is skipped, and a repeated name keeps its last value.
    if (colon <= 0) continue;
    net.setRawHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
  }
  return net;
}

QByteArray RawHeaders(QNetworkReply* reply) {
  QByteArray raw;
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A status line such as "HTTP/1.1 200 OK" comes first only when a status arrived.
  if (status.isValid())
    raw += "HTTP/1.1 " + status.toByteArray() + ' ' +
           reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() + "\r\n";
  for (const auto& [name, value] : reply->rawHeaderPairs()) raw += name + ": " + value + "\r\n";
  return raw;
}

}  // namespace

HttpFetch::HttpFetch(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network_(network) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Set before the abort, so that Finish, reached through it, sees the flag.
    timedOut_ = true;
    if (reply_) reply_->abort();  // sends finished, which reports the failure
  });
  connect(network_, &QNetworkAccessManager::authenticationRequired, this,
          [this](QNetworkReply* reply, QAuthenticator* auth) {
            // Given once: wrong credentials end the exchange rather than loop.
            if (reply != reply_ || request_.user.isEmpty() || credentialsGiven_) return;
            credentialsGiven_ = true;
            auth->setUser(request_.user);
            auth->setPassword(request_.password);
          });
}

HttpFetch::~HttpFetch() { Drop(); }

void HttpFetch::Drop() {
  timer_.stop();
  if (QNetworkReply* reply = reply_) {
    // reply_ is cleared and this object disconnected before the abort, so no handler here runs for
    // it and no finished is emitted.
    reply_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

void HttpFetch::Start(const HttpRequest& request) {
  Drop();
  request_ = request;
  timedOut_ = false;
  credentialsGiven_ = false;
  QByteArray method = request.method.isEmpty() ? QByteArray("GET") : request.method.toUpper();
  // The proxy is set on the whole manager, so other requests sent through it use it too.
  network_->setProxy(ProxyFor(request.proxy));
  QNetworkRequest net = RequestFor(request, method);
  reply_ = method == "GET" ? network_->get(net)
                           : network_->sendCustomRequest(net, method, request.body);
  connect(reply_, &QNetworkReply::finished, this, &HttpFetch::Finish);
  connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
    // Past 8 MiB received, the reply is aborted; Finish then reports ok false with timedOut false.
    if (received > kLargestBody && reply_) reply_->abort();
  });
  // A timeout of 0 or less uses 90 s; it covers the whole exchange.
  timer_.start(request.timeoutMs > 0 ? request.timeoutMs : kDefaultTimeoutMs);
}

void HttpFetch::Finish() {
  QNetworkReply* reply = reply_;
  if (!reply) return;
  // Cleared before the emit, so running() is false in the slot, and a Start called from there
  // leaves this reply alone.
  reply_.clear();
  timer_.stop();
  HttpResult result;
  result.timedOut = timedOut_;
  result.headers = RawHeaders(reply);
  // Headers are kept even for failures.
  if (!timedOut_ && reply->error() == QNetworkReply::NoError) {
    result.ok = true;
    result.body = reply->readAll();
  }
  reply->deleteLater();
  emit finished(result);
}

}  // namespace velnor
