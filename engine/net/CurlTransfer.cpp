/*
 * Carries one HTTP or file request through libcurl, from a checked URL to a finished response.
 * Configure builds the easy handle and Attach adds it to a multi; while that is driven, curl calls
 * OnHeader and OnBody, which gather headers in the response and bytes in its body or a temporary
 * file. Finish or FinishAborted then detaches the handle and settles the outcome. Fail writes
 * errors into the response, and a reason noted in OnBody waits in storeError_ until Finish sees
 * curl's write error. The temporary file is renamed on success and otherwise removed, at the
 * latest by the destructor.
 */
#include "engine/net/CurlTransfer.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/net/Uri.h"

namespace engine::curl {

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Line ends are stripped only from the back, spaces and tabs from both ends: " text/html\r\n"
// becomes "text/html". The result views the caller's buffer, so it must be copied to outlive it.
std::string_view TrimLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' ||
                           line.back() == '\t')) {
    line.remove_suffix(1);
  }
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// IMF-fixdate, written by hand so the process locale cannot change the day and month names.
std::string HttpDate(std::time_t time) {
  // tm_wday counts from 0 for Sunday and tm_mon from 0 for January, so both index these tables
  // directly. Time 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[40];
  std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace

Transfer::Transfer(HttpRequestId id, HttpRequest request, HttpCallbacks callbacks)
    : id_(id), request_(std::move(request)), callbacks_(std::move(callbacks)) {}

// curl wants a handle out of its multi before it is cleaned up, so the detach comes ahead of the
// members' own destruction. A file still held here belongs to a download that did not finish.
Transfer::~Transfer() {
  Detach();
  CloseAndDiscardFile();
}

void Transfer::Fail(HttpOutcome outcome, std::string error) {
  response_.outcome = outcome;
  response_.error = std::move(error);
}

bool Transfer::Configure(const TransferSettings& settings) {
  std::string parseError;
  const auto uri = Uri::Parse(request_.url, &parseError);
  if (!uri) {
    Fail(HttpOutcome::ConnectionError, "malformed URL \"" + request_.url + "\": " + parseError);
    return false;
  }
  if (uri->Scheme() != "http" && uri->Scheme() != "https" && !uri->IsFile()) {
    Fail(HttpOutcome::ConnectionError, "unsupported URL scheme \"" + uri->Scheme() + "\"");
    return false;
  }
  // Set before the handle runs, because OnHeader, Finish and FinishAborted treat file reads
  // differently.
  isFile_ = uri->IsFile();
  // The fragment names a place inside the resource; it is never sent.
  std::string url = uri->AbsoluteUri();
  // Without a '#', find gives npos and substr keeps the whole string.
  url = url.substr(0, url.find('#'));

  easy_.reset(curl_easy_init());
  if (!easy_) {
    Fail(HttpOutcome::ConnectionError, "cannot create a transfer");
    return false;
  }
  CURL* easy = easy_.get();
  // CollectFinished reads this pointer back to get from a finished easy handle to its transfer. It
  // and the callback pointers below stay good because a Transfer can be neither copied nor moved.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_.data());
  // curl copies string options, so the local url may go out of scope afterwards.
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caBundlePath.c_str());
  if (!settings.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  if (isFile_) curl_easy_setopt(easy, CURLOPT_FILETIME, 1L);
  if (request_.timeoutSeconds > 0.0) {
    // curl reads a timeout of 0 as no timeout, so tiny values are raised to 1 ms: 0.0004 s gives
    // 0.4, rounds to 0 and becomes 1, while 2.5 s gives 2500.
    const long milliseconds = std::max(1L, std::lround(request_.timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
  }
  // curl gives up when the speed stays below the limit for this many seconds; one value without
  // the other leaves the check alone.
  if (request_.lowSpeedBytesPerSecond > 0 && request_.lowSpeedSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, request_.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, request_.lowSpeedSeconds);
  }
  if (request_.maxBodyBytes > 0) {
    // A reply that announces its length is refused before its body; one that does not is stopped in
    // OnBody when it passes the limit.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes));
  }

  std::string bodyContentType;
  if (!ConfigureBody(bodyContentType)) return false;

  bool hasContentType = false;
  bool hasExpect = false;
  for (const HttpHeader& header : request_.headers.All()) {
    // A line break would end the header early and start another one, and a colon in the name would
    // move the point where name and value are split.
    if (header.name.empty() || HasLineBreak(header.name) || HasLineBreak(header.value) ||
        header.name.find(':') != std::string::npos) {
      Fail(HttpOutcome::ConnectionError, "invalid request header \"" + header.name + "\"");
      return false;
    }
    hasContentType = hasContentType || HeaderNameEquals(header.name, "Content-Type");
    hasExpect = hasExpect || HeaderNameEquals(header.name, "Expect");
    // "Name:" would tell curl to drop the header; "Name;" is its way to send it empty.
    const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    headerList_.Append(line.c_str());
  }
  // The caller's own Content-Type wins over the one from the body. For a multipart form the body
  // type stays empty and curl writes the header itself, because it picks the boundary.
  if (!hasContentType && !bodyContentType.empty()) {
    headerList_.Append(("Content-Type: " + bodyContentType).c_str());
  }
  // Waiting for "100 Continue" before a large body only costs a round trip with our servers.
  if (!hasExpect) headerList_.Append("Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_.Get());

  // Comes last, so a request refused above does not create a file. HEAD brings no body to store.
  if (request_.method != HttpMethod::Head && !request_.downloadPath.empty() && !OpenDownloadFile()) {
    return false;
  }
  return true;
}

bool Transfer::ConfigureBody(std::string& contentType) {
  CURL* easy = easy_.get();
  switch (request_.method) {
    case HttpMethod::Get:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      return true;
    case HttpMethod::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      return true;
    case HttpMethod::Post:
    case HttpMethod::Put:
      break;
  }
  // PUT shares the POST setup below and only has the method word replaced.
  if (request_.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");

  auto setBytes = [&](const void* data, std::size_t size) {
    // The size has to be set before the copy, or curl would measure the data as a C string and
    // stop at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, size == 0 ? "" : data);
  };
  if (const auto* text = std::get_if<HttpTextBody>(&request_.body)) {
    setBytes(text->text.data(), text->text.size());
    contentType = text->contentType;
  } else if (const auto* raw = std::get_if<HttpRawBody>(&request_.body)) {
    setBytes(raw->bytes.data(), raw->bytes.size());
    contentType = raw->contentType;
  } else if (const auto* form = std::get_if<HttpMultipartBody>(&request_.body)) {
    mime_.reset(curl_mime_init(easy));
    if (!mime_) {
      Fail(HttpOutcome::ConnectionError, "cannot build the multipart form");
      return false;
    }
    for (const MultipartPart& part : form->parts) {
      curl_mimepart* mimePart = curl_mime_addpart(mime_.get());
      // The chain stops at the first call that fails. curl copies the name and the data, so the
      // form does not point into the request, and only File parts are given a file name.
      const bool ok =
          mimePart != nullptr && curl_mime_name(mimePart, part.name.c_str()) == CURLE_OK &&
          curl_mime_data(mimePart, reinterpret_cast<const char*>(part.data.data()), part.data.size()) ==
              CURLE_OK &&
          (part.contentType.empty() || curl_mime_type(mimePart, part.contentType.c_str()) == CURLE_OK) &&
          (part.kind != MultipartPart::Kind::File ||
           curl_mime_filename(mimePart, part.fileName.c_str()) == CURLE_OK);
      if (!ok) {
        Fail(HttpOutcome::ConnectionError, "cannot add the form part \"" + part.name + "\"");
        return false;
      }
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime_.get());
  } else {
    setBytes(nullptr, 0);
  }
  return true;
}

// The id keeps two downloads to the same target apart: "a.bin" with id 7 is written to
// "a.bin.7.part".
bool Transfer::OpenDownloadFile() {
  const std::filesystem::path target(request_.downloadPath);
  std::error_code ec;
  // The error is not looked at here: if the directory is still not there, fopen fails below and
  // reports it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Beside the target, so the final rename stays on one file system and is atomic.
  tempPath_ = request_.downloadPath + "." + std::to_string(id_) + ".part";
  file_.reset(std::fopen(tempPath_.c_str(), "wb"));
  if (!file_) {
    Fail(HttpOutcome::DataProcessingError,
         "cannot write the download file \"" + tempPath_ + "\": " + std::strerror(errno));
    tempPath_.clear();
    return false;
  }
  return true;
}

// Both members end up empty, so calling this again, as the destructor does, has no effect. The
// file is closed first because some systems refuse to remove an open one.
void Transfer::CloseAndDiscardFile() {
  if (file_) file_.reset();
  if (!tempPath_.empty()) {
    std::error_code ec;
    std::filesystem::remove(tempPath_, ec);
    tempPath_.clear();
  }
}

bool Transfer::Attach(CURLM* multi) {
  if (curl_multi_add_handle(multi, easy_.get()) != CURLM_OK) {
    Fail(HttpOutcome::ConnectionError, "cannot start the transfer");
    CloseAndDiscardFile();
    return false;
  }
  // Set only once the multi has accepted the handle, so Detach never removes one that was not
  // added.
  multi_ = multi;
  return true;
}

void Transfer::Detach() {
  if (multi_ != nullptr) {
    curl_multi_remove_handle(multi_, easy_.get());
    multi_ = nullptr;
  }
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  const std::uint64_t limit = transfer.request_.maxBodyBytes;
  // Tested before storing, so a chunk that would pass the limit is dropped whole: with a limit of
  // 100 and 90 bytes received, 20 more would make 110 and none of them is kept. Reaching exactly
  // 100 is allowed.
  if (limit > 0 && transfer.response_.bytesReceived + bytes > limit) {
    transfer.storeError_ = "the reply is larger than " + std::to_string(limit) + " bytes";
    return 0;  // curl ends the exchange with a write error
  }
  if (transfer.file_) {
    if (std::fwrite(data, 1, bytes, transfer.file_.get()) != bytes) {
      transfer.storeError_ = "cannot write the download file: " + std::string(std::strerror(errno));
      return 0;  // curl ends the exchange with a write error
    }
  } else {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data);
    transfer.response_.body.insert(transfer.response_.body.end(), begin, begin + bytes);
  }
  transfer.response_.bytesReceived += bytes;
  return bytes;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  if (transfer.isFile_) return bytes;  // file reads get their headers from the file's attributes
  // curl passes one header line per call, without a terminating null, so the length has to come
  // from bytes. The split below is at the first colon: "X: a:b" gives the name "X" and the value
  // "a:b".
  const std::string_view line = TrimLine(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // A new status line starts the headers of the next reply (after a redirect or "100 Continue").
    transfer.response_.headers.Clear();
    // Kept whole because Finish uses it as the error text for a status of 400 or more.
    transfer.statusLine_ = std::string(line);
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    transfer.response_.headers.Add(std::string(TrimLine(line.substr(0, colon))),
                                   std::string(TrimLine(line.substr(colon + 1))));
  }
  return bytes;
}

HttpProgress Transfer::Progress() const {
  HttpProgress progress;
  progress.bytesReceived = response_.bytesReceived;
  curl_off_t expected = -1;
  if (easy_ && curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK) {
    progress.bytesExpected = expected;
  }
  // An unknown length (-1) or a zero one is kept out of the division. 50 of 200 bytes gives 0.25,
  // and the cap at 1 covers a count that passes the announced length.
  if (progress.bytesExpected > 0) {
    const double fraction = static_cast<double>(progress.bytesReceived) / static_cast<double>(expected);
    progress.fraction = static_cast<float>(std::min(fraction, 1.0));
  }
  return progress;
}

// curl reports -1 for a length or time it does not know, and that header is then left out.
void Transfer::AddFileHeaders() {
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
    response_.headers.Add("Content-Length", std::to_string(length));
  }
  curl_off_t modified = -1;
  if (curl_easy_getinfo(easy_.get(), CURLINFO_FILETIME_T, &modified) == CURLE_OK && modified >= 0) {
    response_.headers.Add("Last-Modified", HttpDate(static_cast<std::time_t>(modified)));
  }
}

void Transfer::Finish(CURLcode result) {
  Detach();
  long status = 0;
  // File reads have no status code; theirs stays 0 and so passes the test for 400 below.
  if (!isFile_) curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  response_.status = static_cast<int>(status);
  // The buffer holds the details of this very transfer; curl's general text for the code is used
  // when it is empty.
  const std::string curlError = errorBuffer_[0] != '\0' ? std::string(errorBuffer_.data())
                                                        : std::string(curl_easy_strerror(result));
  switch (result) {
    case CURLE_OK:
      // To curl a complete 404 reply is a success, so error statuses are sorted out here.
      if (status >= 400) {
        Fail(HttpOutcome::ProtocolError, statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_);
      } else {
        response_.outcome = HttpOutcome::Success;
        response_.error.clear();
      }
      break;
    case CURLE_OPERATION_TIMEDOUT:
      Fail(HttpOutcome::TimedOut, curlError);
      break;
    case CURLE_WRITE_ERROR:
      // OnBody can only stop curl by returning a short count, which arrives here as a write error;
      // storeError_ holds the actual reason.
      Fail(HttpOutcome::DataProcessingError, storeError_.empty() ? curlError : storeError_);
      break;
    case CURLE_FILESIZE_EXCEEDED:
      Fail(HttpOutcome::DataProcessingError,
           "the reply is larger than " + std::to_string(request_.maxBodyBytes) + " bytes");
      break;
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
      Fail(HttpOutcome::DataProcessingError, curlError);
      break;
    default:
      Fail(HttpOutcome::ConnectionError, curlError);
      break;
  }
  // Done before the return below, so a file read into memory gets its headers too.
  if (isFile_ && result == CURLE_OK) AddFileHeaders();

  if (!file_) return;
  // The body of an error reply went into the file as well, so a 404 page is removed here and never
  // reaches the target path.
  if (response_.outcome != HttpOutcome::Success) {
    CloseAndDiscardFile();
    return;
  }
  // FileCloser drops what fclose returns, so a failed write of buffered bytes has to be noticed
  // before closing.
  const bool flushed = std::fflush(file_.get()) == 0 && std::ferror(file_.get()) == 0;
  file_.reset();
  std::error_code ec;
  if (flushed) std::filesystem::rename(tempPath_, request_.downloadPath, ec);
  if (!flushed || ec) {
    Fail(HttpOutcome::DataProcessingError,
         "cannot store the download in \"" + request_.downloadPath + "\": " +
             (flushed ? ec.message() : std::string("write failed")));
    CloseAndDiscardFile();
    return;
  }
  // The rename used up the temporary name; clearing it leaves the destructor nothing to remove.
  tempPath_.clear();
  response_.downloadPath = request_.downloadPath;
}

void Transfer::FinishAborted() {
  Detach();
  CloseAndDiscardFile();
  long status = 0;
  // An abort after the reply began can still report its status; before that it is 0.
  if (easy_ && !isFile_) curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  response_.status = static_cast<int>(status);
  Fail(HttpOutcome::Aborted, "Request aborted");
}

}  // namespace engine::curl
