#pragma once
// The older download object: a GET of a URL (or a read of a file URI) that yields the body bytes and
// an error text, and nothing else. A download failed exactly when its error text is not empty.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/IHttpTransport.h"
#include "net/WebTransfer.h"

namespace game {

class LegacyDownload {
 public:
  explicit LegacyDownload(std::string url);

  void Send(engine::IHttpTransport* transport);
  bool IsDone() const { return transfer_->IsDone(); }
  const std::string& Url() const { return url_; }
  /// Why it failed: the transport's words, or "HTTP <status>" for an error status; empty on success
  /// and while running.
  const std::string& Error() const;
  bool Failed() const { return !Error().empty(); }
  const std::vector<std::uint8_t>& Bytes() const { return transfer_->Bytes(); }
  std::string Text() const { return transfer_->Text(); }

 private:
  std::string url_;
  std::shared_ptr<WebTransfer> transfer_;
  mutable std::string error_;
};

}  // namespace game
