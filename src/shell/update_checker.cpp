#include "shell/update_checker.h"

#include <QNetworkAccessManager>

#include <string_view>

#include "shell/http_fetch.h"
#include "shell/qt_text.h"
#include "shell/site_links.h"

namespace velnor {

UpdateChecker::UpdateChecker(Notices& notices, QObject* parent)
    : QObject(parent), notices_(notices), network_(new QNetworkAccessManager(this)) {}

UpdateChecker::~UpdateChecker() {
  // The fetches go before the network they use, so none can answer into a half-gone checker.
  const auto fetches = findChildren<HttpFetch*>(Qt::FindDirectChildrenOnly);
  qDeleteAll(fetches);
}

void UpdateChecker::Check(bool manual) {
  if (++running_ == 1) emit runningChanged(true);
  AnnounceUpdateCheck(notices_, manual);
  auto* fetch = new HttpFetch(network_, this);
  connect(fetch, &HttpFetch::finished, this, [this, fetch, manual](const HttpResult& result) {
    fetch->deleteLater();
    // A failed fetch has an empty body, which the report takes as failure.
    UpdateOutcome outcome = ReportUpdateCheck(
        notices_, std::string_view(result.body.constData(), result.body.size()),
        kRunningVersion, manual, FromQ(DownloadPageUrl()));
    if (--running_ == 0) emit runningChanged(false);
    emit checked(outcome, manual);
  });
  HttpRequest request;
  request.url = UpdateCheckUrl();
  request.timeoutMs = timeoutMs_;
  fetch->Start(request);
}

}  // namespace velnor
