/*
 * Keeps the table of shared requests, keyed by URL text and method, and hands out its entries.
 * Get, Head, Post and Put all end in Request, which finds or creates the entry and counts the
 * caller; Post and Put then set the body on it. An entry stays until Remove or ResetForTests takes
 * it out, so a finished request must be removed before the same key can yield a new one.
 */
#include "net/WebAssetLoader.h"

#include <stdexcept>

#include "net/SceneRoutineHost.h"
#include "net/WebAssetRequestBatch.h"

namespace game {

// Default, and a value without a case, ends at textBytes: with the preset limits 8u << 20, or
// 8,388,608 bytes.
std::uint64_t WebAssetReplyLimits::BytesFor(WebAssetContentType type) const {
  switch (type) {
    case WebAssetContentType::Texture:
      return pictureBytes;
    case WebAssetContentType::AudioClip:
      return soundBytes;
    case WebAssetContentType::AssetBundle:
    case WebAssetContentType::PreCacheFile:
      return bundleBytes;
    case WebAssetContentType::Default:
      break;
  }
  return textBytes;
}

void WebAssetLoader::Configure(Settings settings) { settings_ = std::move(settings); }

engine::CancellationToken WebAssetLoader::RoutineToken() { return SceneRoutineToken<WebAssetLoader>(); }

// Settings survive this; a test that needs others calls Configure again.
void WebAssetLoader::ResetForTests() {
  taskList_.clear();
  AbstractMonoSingleton<WebAssetLoader>::ResetForTests();
}

WebAssetRequest::Ptr WebAssetLoader::Request(const std::string& url, HttpMethod method) {
  // Starts true, so an empty text counts as blank too; a single other character clears it.
  bool blank = true;
  for (char c : url) blank = blank && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v');
  if (blank) {
    throw std::invalid_argument(
        "WebAssetLoader new request error: url parameter shouldn't be empty (Parameter 'url')");
  }
  // The text is compared as written, without trimming or normalising, and a GET and a HEAD of one
  // URL are separate entries.
  RequestKey key{url, method};
  auto it = taskList_.find(key);
  // Create runs before emplace is entered, so if it throws the table gains no entry.
  if (it == taskList_.end()) it = taskList_.emplace(std::move(key), WebAssetRequest::Create(url, method)).first;
  // Counted for new and found entries alike, so two calls for one key count two callers.
  it->second->AddCaller();
  return it->second;
}

WebAssetRequest::Ptr WebAssetLoader::Post(const std::string& url, std::string body) {
  auto request = Request(url, HttpMethod::Post);
  request->Body(std::move(body));
  return request;
}

WebAssetRequest::Ptr WebAssetLoader::Post(const std::string& url, std::vector<std::uint8_t> body) {
  auto request = Request(url, HttpMethod::Post);
  request->Body(std::move(body));
  return request;
}

WebAssetRequest::Ptr WebAssetLoader::Post(const std::string& url, WebAssetRequest::FormSections body) {
  auto request = Request(url, HttpMethod::Post);
  request->Body(std::move(body));
  return request;
}

WebAssetRequest::Ptr WebAssetLoader::Put(const std::string& url, std::vector<std::uint8_t> body) {
  auto request = Request(url, HttpMethod::Put);
  request->Body(std::move(body));
  return request;
}

WebAssetRequest::Ptr WebAssetLoader::Put(const std::string& url, std::string body) {
  auto request = Request(url, HttpMethod::Put);
  request->Body(std::move(body));
  return request;
}

WebAssetRequestBatch WebAssetLoader::Batch(std::uint32_t maxActive) { return WebAssetRequestBatch(maxActive); }

// Only looks: unlike Request it neither creates an entry nor counts a caller.
WebAssetRequest::Ptr WebAssetLoader::Find(const std::string& url, HttpMethod method) {
  auto it = taskList_.find(RequestKey{url, method});
  return it == taskList_.end() ? nullptr : it->second;
}

void WebAssetLoader::Remove(const std::string& url, HttpMethod method) { taskList_.erase(RequestKey{url, method}); }

}  // namespace game
