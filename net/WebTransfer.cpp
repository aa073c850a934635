#include "net/WebTransfer.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/net/Uri.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

namespace game {

WebTransfer::WebTransfer(engine::HttpRequest request, Decoding decoding)
    : request_(std::move(request)), decoding_(decoding) {}

WebTransfer::~WebTransfer() {
  // A transfer dropped while running must not call back into freed memory, and its bytes are unwanted.
  if (!done_ && transport_ != nullptr && id_ != 0) transport_->Abort(id_);
}

void WebTransfer::Send(engine::IHttpTransport* transport) {
  auto uri = engine::Uri::Parse(request_.url);
  if (uri && uri->IsFile()) {
    request_.url = uri->LocalPath();
    ReadLocalFile();
    return;
  }
  if (transport == nullptr) {
    engine::HttpResponse response;
    response.outcome = engine::HttpOutcome::ConnectionError;
    response.error = "no HTTP transport is configured";
    Finish(std::move(response));
    return;
  }
  transport_ = transport;
  std::weak_ptr<WebTransfer> weak = weak_from_this();
  engine::HttpCallbacks callbacks;
  callbacks.onProgress = [weak](const engine::HttpProgress& progress) {
    if (auto self = weak.lock()) self->progress_ = progress.fraction;
  };
  callbacks.onComplete = [weak](engine::HttpResponse response) {
    if (auto self = weak.lock()) self->Finish(std::move(response));
  };
  id_ = transport->Send(request_, std::move(callbacks));
}

void WebTransfer::Abort() {
  if (!done_ && transport_ != nullptr && id_ != 0) transport_->Abort(id_);
}

void WebTransfer::ReadLocalFile() {
  engine::HttpResponse response;
  const std::string& path = request_.url;
  if (!engine::Files::Exists(path)) {
    response.outcome = engine::HttpOutcome::ConnectionError;
    response.error = "Cannot open file: " + path;
    Finish(std::move(response));
    return;
  }
  const auto length = engine::Files::Length(path).value_or(0);
  response.headers.Add("Content-Length", std::to_string(length));
  if (auto written = engine::Files::LastWriteTimeUtc(path)) {
    response.headers.Add("Last-Modified", engine::FormatHttpDate(*written));
  }
  if (request_.method != engine::HttpMethod::Head) {
    std::string error;
    auto bytes = engine::Files::ReadAllBytes(path, &error);
    if (!bytes) {
      response.outcome = engine::HttpOutcome::ConnectionError;
      response.error = "Cannot read file: " + error;
      Finish(std::move(response));
      return;
    }
    response.body = std::move(*bytes);
  }
  response.bytesReceived = response.body.size();
  response.outcome = engine::HttpOutcome::Success;
  Finish(std::move(response));
}

void WebTransfer::Finish(engine::HttpResponse response) {
  response_ = std::move(response);
  error_ = response_.error;
  if (response_.Succeeded()) {
    progress_ = 1.0f;
    Decode();
  }
  done_ = true;
}

void WebTransfer::Decode() {
  if (decoding_.method == HttpMethod::Head) return;
  const std::vector<std::uint8_t>& body = response_.body;
  std::string error;
  switch (decoding_.contentType) {
    case WebAssetContentType::Texture:
      texture_ = engine::Texture::FromImage(body, &error);
      if (!texture_) {
        decodeFailed_ = true;
        error_ = "Failed to decode texture: " + error;
      }
      break;
    case WebAssetContentType::AudioClip: {
      auto uri = engine::Uri::Parse(request_.url);
      auto result = engine::AudioClip::Decode(uri ? engine::Uri::Unescape(uri->LastSegment()) : request_.url, body);
      clip_ = result.clip;
      if (!clip_) {
        decodeFailed_ = true;
        error_ = "Failed to decode audio clip: " + result.error;
      }
      break;
    }
    case WebAssetContentType::AssetBundle:
      if (decoding_.bundleDecoder == nullptr) {
        decodeFailed_ = true;
        error_ = "No content bundle decoder is configured";
        break;
      }
      bundle_ = decoding_.bundleDecoder->Decode(request_.url, body, decoding_.bundle, &error);
      if (!bundle_) {
        decodeFailed_ = true;
        error_ = "Failed to decode content bundle: " + error;
      }
      break;
    case WebAssetContentType::Default:
    case WebAssetContentType::PreCacheFile:
      break;
  }
}

bool WebTransfer::Failed() const { return !response_.Succeeded() || decodeFailed_; }

bool WebTransfer::IsConnectionError() const {
  switch (response_.outcome) {
    case engine::HttpOutcome::ConnectionError:
    case engine::HttpOutcome::TimedOut:
    case engine::HttpOutcome::Aborted:
      return true;
    default:
      return false;
  }
}

}  // namespace game
