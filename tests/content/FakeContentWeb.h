/*
 * Answers content requests from memory. Get records the request, waits on a gate if holding is on,
 * and only then looks the URL up, so a Serve or Remove made during the wait still changes the
 * answer. Tests fill the table first, run the loading code, then read back what was requested.
 */
#pragma once
// A scripted downloader for the content tests: answers by URL from a table, records every request in
// order, and can hold answers back until the test lets them go (to make loads overlap).

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/web/IContentWeb.h"
#include "engine/async/CompletionSource.h"
#include "engine/render/Texture.h"

namespace game::contenttest {

class FakeContentWeb : public IContentWeb {
 public:
  void Serve(const std::string& url, std::vector<uint8_t> bytes) { answers_[url] = std::move(bytes); }
  void Serve(const std::string& url, const std::string& text) { Serve(url, std::vector<uint8_t>(text.begin(), text.end())); }
  void Remove(const std::string& url) { answers_.erase(url); }
  /// Requests wait until Release() while held.
  void Hold(bool hold) { hold_ = hold; }
  /// Lets every held request answer.
  void Release() {
    // The list is moved out first because a resumed request may lead to another Get, which would
    // append to held_ during the loop. Holding stays on, so such a request waits for the next
    // Release().
    auto waiting = std::move(held_);
    for (auto& source : waiting) source.TrySetResult();
  }
  size_t HeldCount() const { return held_.size(); }

  const std::vector<std::string>& Requests() const { return requests_; }
  std::vector<ContentWebRequest> Details() const { return details_; }
  size_t CountOf(const std::string& url) const {
    size_t n = 0;
    for (const auto& r : requests_) n += r == url ? 1 : 0;
    return n;
  }
  void ClearRequests() {
    requests_.clear();
    details_.clear();
  }

  engine::Task<ContentWebResult> Get(ContentWebRequest request) override {
    // Checked before recording, so a blank URL shows up in neither request list.
    if (request.url.find_first_not_of(" \t\r\n") == std::string::npos) throw std::invalid_argument("blank url");
    requests_.push_back(request.url);
    details_.push_back(request);
    if (hold_) {
      engine::CompletionSource<void> gate;
      held_.push_back(gate);
      co_await gate.Task();
    }
    ContentWebResult result;
    auto it = answers_.find(request.url);
    if (it == answers_.end()) {
      result.error = "HTTP/1.1 404 Not Found";
      co_return result;
    }
    result.ok = true;
    result.bytes = it->second;
    if (request.asTexture) {
      result.texture = engine::Texture::FromImage(result.bytes);
      if (!result.texture) {
        result.ok = false;
        result.error = "not a picture";
        co_return result;
      }
    }
    // Reported once and only on success: the 404 and undecodable-picture paths return before it.
    if (request.progress) request.progress(1.0f);
    co_return result;
  }

 private:
  std::map<std::string, std::vector<uint8_t>> answers_;
  std::vector<std::string> requests_;
  std::vector<ContentWebRequest> details_;
  std::vector<engine::CompletionSource<void>> held_;
  bool hold_ = false;
};

}  // namespace game::contenttest
