#pragma once
// Test component that writes each lifecycle call into a shared journal as "<tag>.<Hook>".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public ComponentT<Recorder> {
 public:
  Recorder() = default;
  Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  Recorder(const Recorder&) = default;

  Journal* journal_ = nullptr;
  std::string tag_;
  std::function<void(Recorder&, const std::string&)> onHook;  // runs after recording
  Ref<GameObject> target;                                     // a reference the clone must remap
  Ref<Recorder> peer;

  void Reflect(FieldVisitor& v) override {
    v.Field("tag", tag_);
    v.Reference("target", target);
    v.Reference("peer", peer);
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& hook) {
    if (journal_) journal_->push_back(tag_ + "." + hook);
    if (onHook) onHook(*this, hook);
  }
};

/// Only the entries for one hook, in order (e.g. every "Update").
inline Journal Only(const Journal& j, const std::string& hook) {
  Journal out;
  for (const auto& e : j) {
    if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
        e[e.size() - hook.size() - 1] == '.') {
      out.push_back(e);
    }
  }
  return out;
}

}  // namespace engine::testing
