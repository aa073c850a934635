// A raise to the number of listeners a busy screen switch reaches.
#include <benchmark/benchmark.h>

#include "foundation/bus/EventBus.h"

namespace game {

// Times one bus raise to 20 subscribed objects, where the lambda given to the raise calls each
// listener and the listener adds to its own sum.
class IBenchListener : public virtual IGlobalSubscriber {
 public:
  virtual void Hear(int value) = 0;
};
GAME_BUS_INTERFACE(IBenchListener);

namespace {

class Listener : public IBenchListener {
 public:
  void Hear(int value) override { sum += value; }
  int sum = 0;
};

void BM_RaiseTo20Subscribers(benchmark::State& state) {
  EventBus::ResetForTests();
  // Sized once and never grown, because the bus is given the addresses of the elements.
  std::vector<Listener> listeners(20);
  for (auto& l : listeners) EventBus::Subscribe(&l);
  for (auto _ : state) {
    EventBus::RaiseEvent<IBenchListener>([](IBenchListener* l) { l->Hear(1); });
  }
  benchmark::DoNotOptimize(listeners[0].sum);
  // Inverting the rate gives time per call: 1000 raises make 20000 calls, so 200 microseconds in
  // total is 10 ns each.
  state.counters["per_subscriber_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 20, benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
  EventBus::ResetForTests();
}
BENCHMARK(BM_RaiseTo20Subscribers);

}  // namespace
}  // namespace game
