/*
 * Gives each object an id and the shared blocks that let handles and tokens notice its
 * destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}  // namespace

Object::Object()
    : instanceId_(nextInstanceId++), life_(std::make_shared<LifeBlock>()), lifetime_(std::make_shared<const char>(0)) {
  life_->object = this;
}

Object::~Object() { MarkDead(); }

}  // namespace engine
