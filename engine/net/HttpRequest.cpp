/*
 * Builds request descriptions for a transport to send; nothing here touches the network. Each
 * factory fills a default-constructed object and moves in the strings and vectors it took by
 * value, so fields it leaves alone, such as the time-out and size limits, stay at zero, meaning no
 * limit.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Head: return "HEAD";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return "GET";
}

MultipartPart MultipartPart::Text(std::string name, std::string_view value) {
  MultipartPart part;
  part.kind = Kind::Text;
  part.name = std::move(name);
  part.data.assign(value.begin(), value.end());
  part.contentType = std::string(kMultipartTextContentType);
  return part;
}

MultipartPart MultipartPart::File(std::string name, HttpBytes bytes, std::string fileName) {
  MultipartPart part;
  part.kind = Kind::File;
  part.name = std::move(name);
  part.data = std::move(bytes);
  part.fileName = std::move(fileName);
  part.contentType = std::string(kMultipartFileContentType);
  return part;
}

HttpRequest HttpRequest::Get(std::string url) {
  // The defaults already say Get and hold HttpNoBody, the variant's first alternative, so only the
  // URL is set.
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

HttpRequest HttpRequest::Head(std::string url) {
  HttpRequest request;
  request.method = HttpMethod::Head;
  request.url = std::move(url);
  return request;
}

HttpRequest HttpRequest::PostForm(std::string url, std::string formText) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  // Leaving out contentType keeps its default, the URL-encoded form type; formText is not encoded
  // here, so the caller passes it already encoded.
  request.body = HttpTextBody{std::move(formText)};
  return request;
}

HttpRequest HttpRequest::PostMultipart(std::string url, std::vector<MultipartPart> parts) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = HttpMultipartBody{std::move(parts)};
  return request;
}

HttpRequest HttpRequest::Put(std::string url, HttpBytes bytes, std::string contentType) {
  HttpRequest request;
  request.method = HttpMethod::Put;
  request.url = std::move(url);
  request.body = HttpRawBody{std::move(bytes), std::move(contentType)};
  return request;
}

}  // namespace engine
