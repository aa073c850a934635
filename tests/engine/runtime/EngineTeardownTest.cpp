// An engine closed while work is still waiting: what the waiting work holds is let go while every
// service it may call on the way out still exists.
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/Async.h"
#include "engine/net/IHttpTransport.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// A transport that notes a call made after it is gone (the calls land on a static record, never on the
// freed object's members).
struct TransportRecord {
  bool alive = false;
  int abortsWhileAlive = 0;
  int callsAfterDeath = 0;
};
TransportRecord record;

class RecordingTransport final : public IHttpTransport {
 public:
  RecordingTransport() { record.alive = true; }
  ~RecordingTransport() override { record.alive = false; }
  HttpRequestId Send(HttpRequest, HttpCallbacks) override { return 1; }
  bool Abort(HttpRequestId) override {
    (record.alive ? record.abortsWhileAlive : record.callsAfterDeath)++;
    return true;
  }
  void Pump() override {}
  std::size_t ActiveCount() const override { return 1; }
};

// What a running download holds: dropping it unfinished aborts it on its transport.
struct RunningDownload {
  explicit RunningDownload(IHttpTransport* t) : transport(t), id(t->Send({}, {})) {}
  ~RunningDownload() { transport->Abort(id); }
  IHttpTransport* transport;
  HttpRequestId id;
};

Task<void> DownloadThatNeverEnds(IHttpTransport* transport) {
  auto download = std::make_shared<RunningDownload>(transport);
  std::function<bool()> never = [download] { return false; };
  co_await WaitUntil(never);
}

TEST(EngineTeardown, WorkWaitingOnADownloadIsDroppedBeforeTheTransportGoes) {
  record = {};
  {
    Engine engine(EngineOptions{.width = 64, .height = 64, .render = false, .silentAudio = true});
    engine.SetTransport(std::make_unique<RecordingTransport>());
    DownloadThatNeverEnds(engine.transport()).Forget();
    engine.Tick(1.0 / 60);
  }
  EXPECT_EQ(record.callsAfterDeath, 0);
  EXPECT_EQ(record.abortsWhileAlive, 1);
}

}  // namespace
}  // namespace engine
