#pragma once
// The game server for logic-only tests: the scripted HTTP fake answers the server's form posts by a key
// each post carries (the weekly contest's request type, the instant contest's action), and the API and
// the device's backups are configured on it as a fresh run of the game does.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"

namespace game::testing {

inline constexpr const char* kTestApi = "http://api.test";

using Form = std::vector<engine::MultipartPart>;

inline std::string FieldOf(const Form& parts, const std::string& name) {
  for (const auto& p : parts) {
    if (p.name == name) return p.DataText();
  }
  return {};
}
inline bool HasField(const Form& parts, const std::string& name) {
  for (const auto& p : parts) {
    if (p.name == name) return true;
  }
  return false;
}

/// Answers each form post the key function names by its key: the first reply queued once for the key,
/// else the key's standing reply, else 404. Keeps every routed form per key and the keys in the order
/// they were asked; requests without a key go to the fake as they are.
template <class Key>
class FormRouter : public engine::IHttpTransport {
 public:
  using Reply = engine::FakeHttpTransport::Reply;
  using KeyOf = std::function<std::optional<Key>(const engine::HttpRequest&, const Form&)>;

  explicit FormRouter(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

  engine::FakeHttpTransport fake;
  /// Standing and one-shot replies per key.
  std::map<Key, Reply> standing;
  std::map<Key, std::vector<Reply>> once;
  /// The forms sent, per key, in order.
  std::map<Key, std::vector<Form>> forms;
  /// Every key in the order it was asked.
  std::vector<Key> order;

  engine::HttpRequestId Send(engine::HttpRequest request, engine::HttpCallbacks callbacks) override {
    if (const auto* body = std::get_if<engine::HttpMultipartBody>(&request.body)) {
      if (std::optional<Key> key = keyOf_(request, body->parts)) {
        forms[*key].push_back(body->parts);
        order.push_back(*key);
        Reply reply = Reply::Status(404);
        auto queued = once.find(*key);
        if (queued != once.end() && !queued->second.empty()) {
          reply = queued->second.front();
          queued->second.erase(queued->second.begin());
        } else if (auto it = standing.find(*key); it != standing.end()) {
          reply = it->second;
        }
        fake.ScriptOnce(engine::HttpMethod::Post, request.url, reply);
      }
    }
    return fake.Send(std::move(request), std::move(callbacks));
  }
  bool Abort(engine::HttpRequestId id) override { return fake.Abort(id); }
  void Pump() override { fake.Pump(); }
  std::size_t ActiveCount() const override { return fake.ActiveCount(); }
  std::size_t Count(const Key& key) const {
    auto it = forms.find(key);
    return it == forms.end() ? 0 : it->second.size();
  }

 private:
  KeyOf keyOf_;
};

/// Puts `server` into the engine as the game server at kTestApi, with the API and the device's backups
/// (on `prefs`) configured as a fresh run does; the bus starts empty and the debug log is on.
template <class Transport>
Transport& ServeGameServer(engine::Engine& engine, std::unique_ptr<Transport> server, engine::Preferences& prefs) {
  EventBus::ResetForTests();
  DebugLog::SetEnable(true);
  Transport& out = *server;
  engine.SetTransport(std::move(server));
  APIWrapper::ResetForTests();
  APIWrapper::Configure({&out, kTestApi, "com.test.salon", "1.0"});
  GameDataManagerRemote::ResetRunState();
  GameDataManagerRemote::Configure({.preferences = &prefs,
                                    .deviceUniqueId = "device-1",
                                    .editionName = "Pomeli",
                                    .storeName = "PlayMarket",
                                    .analyticsIds = {}});
  return out;
}

/// Undoes ServeGameServer: the scene's objects go first, while the server they talk to is still there.
inline void StopGameServer(engine::Engine& engine) {
  engine.scene().Clear();
  APIWrapper::Configure({});
  EventBus::ResetForTests();
}

}  // namespace game::testing
