/*
 * Wraps one GET transfer in a pollable object and turns its failure into a text.
 */
#include "net/LegacyDownload.h"

namespace game {

namespace {

engine::HttpRequest GetOf(const std::string& url) {
  engine::HttpRequest request;
  request.url = url;
  request.method = engine::HttpMethod::Get;
  return request;
}

}  // namespace

// GetOf reads the member url_, since the parameter has been moved from by then; url_ must stay
// declared before transfer_.
LegacyDownload::LegacyDownload(std::string url)
    : url_(std::move(url)), transfer_(std::make_shared<WebTransfer>(GetOf(url_), WebTransfer::Decoding{})) {}

void LegacyDownload::Send(engine::IHttpTransport* transport) { transfer_->Send(transport); }

// Built on the first call after a failure and then kept: a 404 without transport text gives "HTTP
// 404".
const std::string& LegacyDownload::Error() const {
  if (error_.empty() && transfer_->IsDone() && transfer_->Failed()) {
    error_ = transfer_->Error().empty() ? "HTTP " + std::to_string(transfer_->Status()) : transfer_->Error();
  }
  return error_;
}

}  // namespace game
