#pragma once
// One exchange of a web asset request: sent through the engine's HTTP transport, or, for a file URI,
// read straight from the device's storage (that is how cache reads look like any other transfer). On
// completion the body is decoded into the kind the request asked for; a body that does not decode makes
// the transfer fail, so nobody receives an empty texture, clip or bundle and nothing broken is cached.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/IHttpTransport.h"
#include "net/ContentBundle.h"
#include "net/WebAssetTypes.h"

namespace engine {
class Texture;
class AudioClip;
}  // namespace engine

namespace game {

class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
 public:
  struct Decoding {
    WebAssetContentType contentType = WebAssetContentType::Default;
    HttpMethod method = HttpMethod::Get;
    BundleIdentity bundle;
    IBundleDecoder* bundleDecoder = nullptr;
  };

  WebTransfer(engine::HttpRequest request, Decoding decoding);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  /// Starts the exchange; a file URI is read at once and is done when this returns.
  void Send(engine::IHttpTransport* transport);
  /// Stops a running exchange; it completes as aborted on the next pump.
  void Abort();

  bool IsDone() const { return done_; }
  /// Download fraction 0..1 as the transport reports it.
  float Progress() const { return progress_; }
  /// Failed: no reply, an error status, a time-out, an abort, a body not received in full, or a body
  /// that did not decode as the requested kind.
  bool Failed() const;
  /// No reply at all (refused, unreachable, timed out, aborted).
  bool IsConnectionError() const;
  bool IsProtocolError() const { return response_.outcome == engine::HttpOutcome::ProtocolError; }
  /// Why it failed, in the transport's or the decoder's words; empty on success.
  const std::string& Error() const { return error_; }
  /// HTTP status; 0 for file reads and when no reply arrived.
  int Status() const { return response_.status; }
  const engine::HttpResponse& Response() const { return response_; }
  std::optional<std::string_view> Header(std::string_view name) const { return response_.headers.Find(name); }
  std::uint64_t BytesReceived() const { return response_.bytesReceived; }
  const std::vector<std::uint8_t>& Bytes() const { return response_.body; }
  std::string Text() const { return response_.Text(); }
  const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
  const std::shared_ptr<const engine::AudioClip>& AudioClip() const { return clip_; }
  const std::shared_ptr<IContentBundle>& Bundle() const { return bundle_; }
  const std::string& Url() const { return request_.url; }

 private:
  void ReadLocalFile();
  void Finish(engine::HttpResponse response);
  void Decode();

  engine::HttpRequest request_;
  Decoding decoding_;
  engine::IHttpTransport* transport_ = nullptr;
  engine::HttpRequestId id_ = 0;
  bool done_ = false;
  bool decodeFailed_ = false;
  float progress_ = 0.0f;
  engine::HttpResponse response_;
  std::string error_;
  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<const engine::AudioClip> clip_;
  std::shared_ptr<IContentBundle> bundle_;
};

}  // namespace game
