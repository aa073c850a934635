#pragma once
// The analytics senders, as the user registration finds their ids: each joins the bus while enabled.

#include <cstdint>
#include <string>

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// Which measurement service a sender is.
enum class EventsSenderTypeEnum : int32_t { Unknown = 0, AppsFlyer = 1, FireBase = 2 };

/// One analytics sender.
class IEventsSender : public virtual IGlobalSubscriber {
 public:
  virtual EventsSenderTypeEnum SenderType() const = 0;
  /// The id the service gave this install; empty until the service has started and told it.
  virtual std::string SenderId() const = 0;
};
GAME_BUS_INTERFACE(IEventsSender);

}  // namespace game
