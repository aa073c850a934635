#pragma once
// The marker every bus interface derives from. A bus interface is declared as
//
//   class IAudioManger : public virtual IGlobalSubscriber { ... };
//   GAME_BUS_INTERFACE(IAudioManger);
//
// (virtual inheritance, so an object implementing several bus interfaces has one marker), and the
// macro registers it with the bus so that every subscriber implementing it is found.

#include <typeindex>

namespace game {

class IGlobalSubscriber {
 public:
  virtual ~IGlobalSubscriber() = default;
  /// Registers this object under every bus interface of its concrete type.
  virtual void Subscribe();
  /// Removes one registration of this object under each of its bus interfaces.
  virtual void Unsubscribe();
};

/// A controller that is not a subscriber itself but owns plain components that are.
class IGlobalControllerSubscriber {
 public:
  virtual ~IGlobalControllerSubscriber() = default;
  virtual void SubscribeComponent() = 0;
  virtual void UnsubscribeComponent() = 0;
};

namespace bus_detail {
using Probe = bool (*)(IGlobalSubscriber*);
/// Records a bus interface; called once per interface at start-up through GAME_BUS_INTERFACE.
bool RegisterInterface(std::type_index type, const char* name, Probe probe);
}  // namespace bus_detail

}  // namespace game

#define GAME_BUS_INTERFACE_CONCAT2(a, b) a##b
#define GAME_BUS_INTERFACE_CONCAT(a, b) GAME_BUS_INTERFACE_CONCAT2(a, b)
/// Registers a bus interface (use at namespace scope, right after the interface).
#define GAME_BUS_INTERFACE(Interface)                                                                   \
  inline const bool GAME_BUS_INTERFACE_CONCAT(kBusInterfaceRegistered_, Interface) =                  \
      ::game::bus_detail::RegisterInterface(typeid(Interface), #Interface,                            \
                                            [](::game::IGlobalSubscriber* s) {                        \
                                              return dynamic_cast<Interface*>(s) != nullptr;          \
                                            })
