#include "engine/net/CurlTransport.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/net/CurlTransfer.h"
#include "engine/platform/Log.h"

namespace engine {

struct CurlTransport::Impl {
  curl::TransferSettings settings;
  // Declared first so it is destroyed last: transfers detach from it in their destructors.
  curl::Multi multi;
  std::map<HttpRequestId, std::unique_ptr<curl::Transfer>> running;
  // Finished, failed before sending, or aborted: waiting for the next Pump to report them.
  std::vector<std::unique_ptr<curl::Transfer>> finished;
  // Reported in the current Pump but not yet delivered (still count as active).
  std::size_t delivering = 0;
  HttpRequestId nextId = 1;

  void Deliver(std::vector<std::unique_ptr<curl::Transfer>>& due);
  void ReportProgress();
  void CollectFinished();
};

namespace {
void InitCurlOnce() {
  // libcurl wants one global initialisation before the first handle; it is never undone because
  // several transports may live in one process.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->settings.caBundlePath = std::move(options.caBundlePath);
  impl_->settings.userAgent = std::move(options.userAgent);
  impl_->settings.maxRedirects = options.maxRedirects;
  impl_->multi.reset(curl_multi_init());
  if (!impl_->multi) PlatformLog::Error("CurlTransport: cannot create the curl multi handle");
}

CurlTransport::~CurlTransport() {
  // Drop in-flight transfers without callbacks; each one detaches and removes its temporary file.
  impl_->running.clear();
  impl_->finished.clear();
}

HttpRequestId CurlTransport::Send(HttpRequest request, HttpCallbacks callbacks) {
  Impl& impl = *impl_;
  const HttpRequestId id = impl.nextId++;
  if (impl.nextId == 0) impl.nextId = 1;
  auto transfer = std::make_unique<curl::Transfer>(id, std::move(request), std::move(callbacks));
  if (!impl.multi) {
    transfer->Response().outcome = HttpOutcome::ConnectionError;
    transfer->Response().error = "the transport could not be initialised";
    impl.finished.push_back(std::move(transfer));
  } else if (!transfer->Configure(impl.settings) || !transfer->Attach(impl.multi.get())) {
    impl.finished.push_back(std::move(transfer));
  } else {
    impl.running.emplace(id, std::move(transfer));
  }
  return id;
}

bool CurlTransport::Abort(HttpRequestId id) {
  Impl& impl = *impl_;
  const auto it = impl.running.find(id);
  if (it == impl.running.end()) return false;
  it->second->FinishAborted();
  impl.finished.push_back(std::move(it->second));
  impl.running.erase(it);
  return true;
}

std::size_t CurlTransport::ActiveCount() const {
  return impl_->running.size() + impl_->finished.size() + impl_->delivering;
}

void CurlTransport::Impl::CollectFinished() {
  // Copy the messages first: removing a handle invalidates what curl_multi_info_read returned.
  std::vector<std::pair<CURL*, CURLcode>> done;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE) done.emplace_back(message->easy_handle, message->data.result);
  }
  for (const auto& [easy, result] : done) {
    curl::Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    if (transfer == nullptr) continue;
    const auto it = running.find(transfer->Id());
    if (it == running.end()) continue;
    transfer->Finish(result);
    finished.push_back(std::move(it->second));
    running.erase(it);
  }
}

void CurlTransport::Impl::ReportProgress() {
  std::vector<std::pair<HttpRequestId, HttpProgress>> changes;
  for (auto& [id, transfer] : running) {
    const HttpProgress progress = transfer->Progress();
    if (progress.fraction != transfer->reportedFraction) {
      transfer->reportedFraction = progress.fraction;
      changes.emplace_back(id, progress);
    }
  }
  for (const auto& [id, progress] : changes) {
    // An earlier callback may have aborted this one; its completion reports that instead.
    const auto it = running.find(id);
    if (it == running.end()) continue;
    if (it->second->Callbacks().onProgress) it->second->Callbacks().onProgress(progress);
  }
}

void CurlTransport::Impl::Deliver(std::vector<std::unique_ptr<curl::Transfer>>& due) {
  delivering = due.size();
  std::size_t next = 0;
  bool completing = false;
  try {
    for (; next < due.size(); ++next) {
      curl::Transfer& transfer = *due[next];
      HttpResponse& response = transfer.Response();
      if (response.outcome == HttpOutcome::Success && transfer.reportedFraction != 1.0f &&
          transfer.Callbacks().onProgress) {
        HttpProgress last;
        last.fraction = 1.0f;
        last.bytesReceived = response.bytesReceived;
        last.bytesExpected = static_cast<std::int64_t>(response.bytesReceived);
        transfer.reportedFraction = 1.0f;
        transfer.Callbacks().onProgress(last);
      }
      --delivering;
      completing = true;
      if (transfer.Callbacks().onComplete) transfer.Callbacks().onComplete(std::move(response));
      due[next].reset();
      completing = false;
    }
  } catch (...) {
    // A throwing callback must not lose the completions behind it: they go out on the next Pump.
    delivering = 0;
    for (std::size_t i = completing ? next + 1 : next; i < due.size(); ++i) finished.push_back(std::move(due[i]));
    throw;
  }
  delivering = 0;
}

void CurlTransport::Pump() {
  Impl& impl = *impl_;
  if (impl.multi && !impl.running.empty()) {
    int stillRunning = 0;
    const CURLMcode code = curl_multi_perform(impl.multi.get(), &stillRunning);
    if (code != CURLM_OK) {
      PlatformLog::Error(std::string("CurlTransport: curl_multi_perform failed: ") + curl_multi_strerror(code));
    }
    impl.CollectFinished();
  }
  std::vector<std::unique_ptr<curl::Transfer>> due;
  due.swap(impl.finished);
  impl.ReportProgress();
  impl.Deliver(due);
}

}  // namespace engine
