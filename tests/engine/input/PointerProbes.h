#pragma once
// Components that write every pointer event they get into a shared journal as "<tag>.<Event>", and
// can run a test's code from inside the handler.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class ProbeBase {
 public:
  ProbeBase(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  /// Runs after the event is written down.
  std::function<void(const std::string& event, PointerEventData& data)> onEvent;

 protected:
  void Note(const std::string& event, PointerEventData& data) {
    if (journal_) journal_->push_back(tag_ + "." + event);
    if (onEvent) onEvent(event, data);
  }

 private:
  Journal* journal_;
  std::string tag_;
};

/// Down, up and click; a click that ends a drag is written "Click(dragging)".
class TapProbe final : public ComponentT<TapProbe>,
                       public ProbeBase,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
 public:
  TapProbe(Journal* journal, std::string tag) : ProbeBase(journal, std::move(tag)) {}
  TapProbe(const TapProbe&) = default;
  void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
  void OnPointerClick(PointerEventData& d) override { Note(d.dragging ? "Click(dragging)" : "Click", d); }
};

/// Click alone: the pressed object when nothing takes the down.
class ClickProbe final : public ComponentT<ClickProbe>, public ProbeBase, public IPointerClickHandler {
 public:
  ClickProbe(Journal* journal, std::string tag) : ProbeBase(journal, std::move(tag)) {}
  ClickProbe(const ClickProbe&) = default;
  void OnPointerClick(PointerEventData& d) override { Note(d.dragging ? "Click(dragging)" : "Click", d); }
};

/// The drag events; OnDrag is written with its delta ("Drag(3,0)").
class DragProbe final : public ComponentT<DragProbe>,
                        public ProbeBase,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  DragProbe(Journal* journal, std::string tag) : ProbeBase(journal, std::move(tag)) {}
  DragProbe(const DragProbe&) = default;
  void OnInitializePotentialDrag(PointerEventData& d) override { Note("Init", d); }
  void OnBeginDrag(PointerEventData& d) override { Note("Begin", d); }
  void OnDrag(PointerEventData& d) override {
    Note("Drag(" + std::to_string(static_cast<int>(d.delta.x)) + "," + std::to_string(static_cast<int>(d.delta.y)) + ")",
         d);
  }
  void OnEndDrag(PointerEventData& d) override { Note("End", d); }
};

class HoverProbe final : public ComponentT<HoverProbe>,
                         public ProbeBase,
                         public IPointerEnterHandler,
                         public IPointerExitHandler {
 public:
  HoverProbe(Journal* journal, std::string tag) : ProbeBase(journal, std::move(tag)) {}
  HoverProbe(const HoverProbe&) = default;
  void OnPointerEnter(PointerEventData& d) override { Note("Enter", d); }
  void OnPointerExit(PointerEventData& d) override { Note("Exit", d); }
};

}  // namespace engine::testing
