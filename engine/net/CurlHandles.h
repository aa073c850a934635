#pragma once
// Owners for the libcurl handles the transport uses. Internal to engine/net: nothing outside this folder
// sees curl types.

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace engine::curl {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;
using File = std::unique_ptr<std::FILE, FileCloser>;

/// A header list that grows in place (curl_slist_append returns the head, or null on failure).
class Slist {
 public:
  bool Append(const char* line) {
    curl_slist* head = curl_slist_append(list_.get(), line);
    if (head == nullptr) return false;
    list_.release();
    list_.reset(head);
    return true;
  }
  curl_slist* Get() const { return list_.get(); }

 private:
  std::unique_ptr<curl_slist, SlistDeleter> list_;
};

}  // namespace engine::curl
