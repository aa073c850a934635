/*
 * Serves the scripts, the contest pictures and a content folder over one embedded HTTP server,
 * whose loop runs on a background thread. A script request is read, recorded, offered to the
 * failure rules and only then handed to the user store or one of the contests, which return the
 * JSON to send. Handlers run on the server's worker threads, so the clock has a mutex of its own.
 * Start sets the port, base URL and failure state before the thread begins; Stop undoes this in an
 * order that lets running handlers finish.
 */
#include "tools/gameserver/GameServerDouble.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace gameserver {

namespace {

constexpr const char* kHost = "127.0.0.1";
// Far above any picture or bundle the game posts, far below what would hurt the test machine.
constexpr std::size_t kMaxPayload = 32 * 1024 * 1024;

std::int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Replies echo field values in their messages; a client that sent broken UTF-8 still gets JSON.
std::string Dump(const Json& reply) { return reply.dump(-1, ' ', false, Json::error_handler_t::replace); }

void SendJson(httplib::Response& response, int status, const Json& reply) {
  response.status = status;
  response.set_content(Dump(reply), "application/json");
}

// isForm stays false for another content type and also for a multipart body that could not be read
// to its end, so both get the same refusal.
struct ReadForm {
  std::vector<FormPart> parts;
  bool isForm = false;
};

ReadForm ReadBody(const httplib::Request& request, const httplib::ContentReader& reader) {
  ReadForm form;
  if (request.is_multipart_form_data()) {
    form.isForm = reader(
        [&](const httplib::MultipartFormData& header) {
          // Opens a new part; the data callback then appends to the newest one, since a large
          // section can arrive in several pieces.
          form.parts.push_back({header.name, "", header.filename, header.content_type});
          return true;
        },
        [&](const char* data, std::size_t length) {
          if (!form.parts.empty()) form.parts.back().value.append(data, length);
          return true;
        });
  } else {
    // The body is read and dropped, so that its bytes are not left on a kept-alive connection
    // where the next request is expected.
    std::string ignored;
    reader([&](const char* data, std::size_t length) {
      ignored.append(data, length);
      return true;
    });
  }
  return form;
}

bool ReadFile(const std::filesystem::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

const std::vector<std::string>& GameServerDouble::EndpointPaths() {
  static const std::vector<std::string> paths = {
      "/get_user.php",          "/add_inventory.php",    "/get_inventory.php",  "/get_inventory_quantity.php",
      "/track_event.php",       "/fashion_contest.php",  "/get_weekend_dolls.php", "/dress_impress.php",
      "/get_dolls.php"};
  return paths;
}

// Members are initialised in the order the class declares them: options_ has to stay ahead of
// everything that reads it, and userIds_ ahead of the store and the contests built on it. The
// instant contest gets its star counts through a callback into users_, so it needs no knowledge of
// the store.
GameServerDouble::GameServerDouble(GameServerOptions options)
    : options_(std::move(options)),
      staticHost_(options_.contentDir),
      userIds_(RemoteUserIdCodec(options_.secrets.userIdKeyPrefix, options_.secrets.userIdIv)),
      users_(userIds_),
      weekly_(userIds_, options_.secrets.contestSalt),
      instant_(userIds_, [this](const std::string& hwId) { return users_.Quantity(hwId, "global_dollstar"); },
               options_.randomSeed),
      clockMs_(options_.clockMs ? options_.clockMs : SystemNowMs) {
  userIds_.SetEditions(options_.userIdEditions);
}

GameServerDouble::~GameServerDouble() { Stop(); }

std::string GameServerDouble::BaseUrl() const { return std::string("http://") + kHost + ":" + std::to_string(Port()); }

std::int64_t GameServerDouble::NowMs() const {
  std::lock_guard lock(clockMutex_);
  // The clock function runs with the mutex held, so SetClock cannot replace it in the middle of a
  // call. A clock that itself called NowMs or SetClock would deadlock.
  return clockMs_();
}

void GameServerDouble::SetClock(std::function<std::int64_t()> clockMs) {
  std::lock_guard lock(clockMutex_);
  clockMs_ = clockMs ? std::move(clockMs) : SystemNowMs;
}

void GameServerDouble::FailEndpoint(const std::string& path, int status, std::string body) {
  // The count of -1 makes the rule last until the rules are cleared. As the first match wins, a
  // lasting rule added earlier for the same path hides this one.
  failures_.Add({path, "", status, std::move(body), std::chrono::milliseconds(0), -1});
}

void GameServerDouble::DelayEndpoint(const std::string& path, std::chrono::milliseconds delay) {
  // Status 0 lets the request go on to its normal handler after the wait.
  failures_.Add({path, "", 0, "", delay, -1});
}

bool GameServerDouble::Start() {
  // A second start keeps the running server and its port.
  if (server_) return true;
  server_ = std::make_unique<httplib::Server>();
  // Replies go out at once: without it a small reply waits for the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_payload_max_length(kMaxPayload);
  // Only SO_REUSEADDR: with a shared port a second double would silently take half the requests.
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  // The callback runs before the bind, which is when SO_REUSEADDR has to be set. It also carries
  // the socket out through the shared pointer for the listen call further down.
  server_->set_socket_options([listening](socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    *listening = socket;
  });
  InstallRoutes();
  // The two binds report differently: one returns the port it found or a negative number, the
  // other only success, so the requested port or -1 is filled in to make a single check enough.
  const int port = options_.port == 0 ? server_->bind_to_any_port(kHost)
                                      : (server_->bind_to_port(kHost, options_.port) ? options_.port : -1);
  if (port <= 0) {
    // Dropping the server lets a later Start try again, since a non-null server_ counts as
    // running.
    server_.reset();
    return false;
  }
  // The library listens with a queue of five; a burst of clients (eight parallel downloads with their
  // reconnects) overflowed it and waited out SYN retransmits. Listening again on the bound socket
  // only lengthens the queue.
  if (*listening != INVALID_SOCKET) ::listen(*listening, SOMAXCONN);
  port_ = port;
  // BaseUrl reads port_, so this has to follow the assignment above, and it comes before the
  // thread so that the first request already finds the right address.
  weekly_.SetBaseUrl(BaseUrl());
  failures_.Restart();
  // A true left from an earlier run would end the wait below too soon. The thread sets it when the
  // loop returns, so a loop that fails at once does not keep Start waiting.
  listenEnded_ = false;
  thread_ = std::thread([this, server = server_.get()] {
    server->listen_after_bind();
    listenEnded_ = true;
  });
  // The server ignores a stop that comes before its loop runs, so Start returns only once it
  // does; otherwise a quick Stop would leave the thread listening for ever.
  while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void GameServerDouble::Stop() {
  if (!server_) return;
  // A handler that is waiting out a delay would keep the server's worker from finishing.
  failures_.Stop();
  server_->stop();
  // The thread works through a raw pointer to the server, so it has to end before the reset
  // destroys the object.
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = 0;
}

// Registers one route per script, then the catch-all routes. Called on a fresh server before it
// binds, so no request can arrive while routes are still missing.
void GameServerDouble::InstallRoutes() {
  const std::map<std::string, Handler> handlers = {
      {"/get_user.php", [this](const FormData& form, std::int64_t now) { return users_.GetUser(form, now); }},
      {"/add_inventory.php", [this](const FormData& form, std::int64_t) { return users_.AddInventory(form); }},
      {"/get_inventory.php", [this](const FormData& form, std::int64_t) { return users_.GetInventory(form); }},
      {"/get_inventory_quantity.php",
       [this](const FormData& form, std::int64_t) { return users_.GetInventoryQuantity(form); }},
      {"/track_event.php", [this](const FormData& form, std::int64_t now) { return users_.TrackEvent(form, now); }},
      {"/fashion_contest.php", [this](const FormData& form, std::int64_t now) { return weekly_.HandleContest(form, now); }},
      {"/get_weekend_dolls.php", [this](const FormData& form, std::int64_t now) { return weekly_.HandleTopDolls(form, now); }},
      {"/dress_impress.php", [this](const FormData& form, std::int64_t now) { return instant_.HandleContest(form, now); }},
      {"/get_dolls.php", [this](const FormData& form, std::int64_t) { return instant_.HandleRandomDolls(form); }},
  };

  for (const auto& [path, handler] : handlers) {
    // The handler map is gone once this method returns, so each route keeps its own copy of the
    // path and the handler.
    server_->Post(path, [this, path = path, handler = handler](const httplib::Request& request, httplib::Response& response,
                                                                const httplib::ContentReader& reader) {
      ReadForm read = ReadBody(request, reader);
      // Recorded before any failure rule applies, so requests that are made to fail show up too.
      // The parts are copied here because the form takes them over on the next line.
      recorder_.Record({request.method, request.path, read.parts});
      const FormData form(std::move(read.parts));
      // Rules come before the form check, so a request that is not a form can also use one up.
      if (auto failure = failures_.Take(path, form)) {
        // Delay returns false when the server is stopping; the request then ends with 503 and the
        // handler never runs.
        if (failure->delay.count() > 0 && !failures_.Delay(failure->delay)) {
          response.status = 503;
          return;
        }
        if (failure->status != 0) {
          response.status = failure->status;
          response.set_content(failure->body, "application/json");
          return;
        }
      }
      if (!read.isForm) {
        SendJson(response, 400, ErrorReply(ReturnCode::NotAForm, "expected a multipart form"));
        return;
      }
      try {
        // The clock is read once, so the handler works with a single time for the whole request.
        SendJson(response, 200, handler(form, NowMs()));
      } catch (const RequestError& error) {
        // A refused request still travels as HTTP 200 with its code inside the JSON; an unexpected
        // exception gives 500.
        SendJson(response, 200, ErrorReply(error.Code(), error.what()));
      } catch (const std::exception& error) {
        SendJson(response, 500, ErrorReply(ReturnCode::MalformedField, std::string("server fault: ") + error.what()));
      }
    });
  }

  // The library tries routes in the order they were added, so this pattern has to come after the
  // scripts or it would swallow them.
  server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
    ReadForm read = ReadBody(request, reader);
    recorder_.Record({request.method, request.path, std::move(read.parts)});
    SendJson(response, 404, ErrorReply(ReturnCode::UnknownAction, "no script at this path"));
  });

  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    recorder_.Record({request.method, request.path, {}});
    // The form has no fields, so a rule limited to an action never matches a GET.
    if (auto failure = failures_.Take(request.path, FormData({}))) {
      if (failure->delay.count() > 0 && !failures_.Delay(failure->delay)) {
        response.status = 503;
        return;
      }
      if (failure->status != 0) {
        response.status = failure->status;
        response.set_content(failure->body, "application/octet-stream");
        return;
      }
    }
    std::string body;
    std::string contentType;
    std::int64_t modified = 0;
    const std::string picturePrefix = WeeklyContest::kPicturePath;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. What follows the prefix names the picture, which comes from the weekly contest and not
    // from the content folder.
    if (request.path.rfind(picturePrefix, 0) == 0) {
      auto picture = weekly_.Picture(request.path.substr(picturePrefix.size()));
      if (!picture) {
        response.status = 404;
        return;
      }
      body = std::move(picture->bytes);
      contentType = "image/png";
      modified = picture->modifiedSeconds;
    } else {
      const StaticLookup lookup = staticHost_.Lookup(request.path);
      if (lookup.status != 200 || !ReadFile(lookup.file, body)) {
        // A file that was found but could not be read gives 500; any other lookup status is passed
        // on as it is.
        response.status = lookup.status == 200 ? 500 : lookup.status;
        return;
      }
      contentType = lookup.contentType;
      modified = lookup.modifiedSeconds;
      // A cache that already holds this version gets no body.
      const auto since = StaticHost::ParseHttpDate(request.get_header_value("If-Modified-Since"));
      // With a file modified at second 1000, a client date of 1000 gets 304 and one of 999 gets
      // the file. Without a parsed date the file is sent in full.
      if (since && modified <= *since) {
        response.status = 304;
        response.set_header("Last-Modified", StaticHost::FormatHttpDate(modified));
        return;
      }
    }
    response.status = 200;
    response.set_header("Last-Modified", StaticHost::FormatHttpDate(modified));
    response.set_content(std::move(body), contentType);
  });
}

}  // namespace gameserver
