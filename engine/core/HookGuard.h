#pragma once
// An exception thrown by one component's hook is logged and the frame goes on with the others,
// as the game's code expects of its engine.

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine::detail {

template <class F>
void GuardHook(const Component& c, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    PlatformLog::Exception(std::string(hook) + " of a component on '" + c.gameObject().name() + "': " + e.what());
  }
}

}  // namespace engine::detail
