#pragma once
// One exchange of the curl transport: the request, its curl handles and what has arrived so far.
// Internal to engine/net.

#include <array>
#include <string>

#include "engine/net/CurlHandles.h"
#include "engine/net/IHttpTransport.h"

namespace engine::curl {

struct TransferSettings {
  std::string caBundlePath;
  std::string userAgent;
  long maxRedirects = 10;
};

class Transfer {
 public:
  Transfer(HttpRequestId id, HttpRequest request, HttpCallbacks callbacks);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// Builds the curl handle. On failure the response already says why and nothing may be sent.
  bool Configure(const TransferSettings& settings);
  /// Hands the handle to the multi; the transfer detaches itself when it finishes or dies.
  bool Attach(CURLM* multi);
  void Detach();
  /// Fills the response from curl's result and moves a downloaded file into place (or removes it).
  void Finish(CURLcode result);
  /// Ends the exchange as aborted by the caller.
  void FinishAborted();
  /// The fraction and counts as of now.
  HttpProgress Progress() const;

  HttpRequestId Id() const { return id_; }
  CURL* EasyHandle() const { return easy_.get(); }
  const HttpCallbacks& Callbacks() const { return callbacks_; }
  HttpResponse& Response() { return response_; }
  /// The last fraction handed to onProgress, -1 before the first.
  float reportedFraction = -1.0f;

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  bool ConfigureBody(std::string& contentType);
  bool OpenDownloadFile();
  void CloseAndDiscardFile();
  void Fail(HttpOutcome outcome, std::string error);
  void AddFileHeaders();

  HttpRequestId id_;
  HttpRequest request_;
  HttpCallbacks callbacks_;
  HttpResponse response_;
  bool isFile_ = false;
  std::string statusLine_;
  // The header list and the form must outlive the easy handle that points at them, so they are declared
  // before it and destroyed after it.
  Slist headerList_;
  Mime mime_;
  Easy easy_;
  CURLM* multi_ = nullptr;
  File file_;
  std::string tempPath_;
  std::string storeError_;
  std::array<char, CURL_ERROR_SIZE> errorBuffer_{};
};

}  // namespace engine::curl
