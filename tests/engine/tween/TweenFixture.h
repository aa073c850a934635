#pragma once
// A current manager, a float and a Vec3 to tween, and a recorder for callback order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {

class TweenFixture : public ::testing::Test {
 protected:
  /// Steps the manager `times` frames of `dt` seconds (game and unscaled time alike).
  void Step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) manager_.Step(dt, dt);
  }

  TweenHandle FloatTo(float end, float duration) {
    return Tweens::To([this] { return value_; }, [this](float v) { value_ = v; ++setterCalls_; }, end, duration)
        .SetEase(Ease::Linear);
  }

  TweenHandle VecTo(Vec3 end, float duration) {
    return Tweens::To([this] { return vec_; }, [this](Vec3 v) { vec_ = v; }, end, duration).SetEase(Ease::Linear);
  }

  /// Hooks every callback of `handle` to append "<name>:<event>" to events_.
  void Record(TweenHandle& handle, const std::string& name) {
    handle.OnStart([this, name] { events_.push_back(name + ":start"); })
        .OnUpdate([this, name] { events_.push_back(name + ":update"); })
        .OnStepComplete([this, name] { events_.push_back(name + ":step"); })
        .OnComplete([this, name] { events_.push_back(name + ":complete"); })
        .OnKill([this, name] { events_.push_back(name + ":kill"); });
  }

  TweenManager manager_;
  TweenManager::Scope scope_{manager_};
  float value_ = 0;
  int setterCalls_ = 0;
  Vec3 vec_;
  std::vector<std::string> events_;
};

}  // namespace engine
