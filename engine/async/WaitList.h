#pragma once
// Intrusive, circular wait lists. The links live inside the awaiters, which live in the suspended
// coroutine frames, so queuing a wait allocates nothing and a cancelled wait unlinks itself in O(1).

namespace engine::detail {

struct WaitLink {
  WaitLink() = default;
  // A copy or move is a fresh, unlinked awaiter: links never travel with it.
  WaitLink(const WaitLink&) noexcept {}
  WaitLink& operator=(const WaitLink&) = delete;
  ~WaitLink() { Unlink(); }

  bool IsLinked() const { return next != nullptr; }
  void Unlink() {
    if (next != nullptr) {
      prev->next = next;
      next->prev = prev;
      prev = next = nullptr;
    }
  }

  WaitLink* prev = nullptr;
  WaitLink* next = nullptr;
};

class WaitList {
 public:
  WaitList() { head_.prev = head_.next = &head_; }
  WaitList(const WaitList&) = delete;
  WaitList& operator=(const WaitList&) = delete;
  // Nodes still listed are unlinked, never touched otherwise: their owners decide what happens to them.
  ~WaitList() {
    while (!Empty()) PopFront();
    head_.prev = head_.next = nullptr;
  }

  bool Empty() const { return head_.next == &head_; }

  void PushBack(WaitLink* link) {
    link->prev = head_.prev;
    link->next = &head_;
    head_.prev->next = link;
    head_.prev = link;
  }

  WaitLink* PopFront() {
    WaitLink* link = head_.next;
    link->Unlink();
    return link;
  }

  /// Moves every node of the other list to the front of this one, keeping their order.
  void SpliceFront(WaitList& other) {
    if (other.Empty()) return;
    WaitLink* first = other.head_.next;
    WaitLink* last = other.head_.prev;
    other.head_.prev = other.head_.next = &other.head_;
    last->next = head_.next;
    head_.next->prev = last;
    head_.next = first;
    first->prev = &head_;
  }

 private:
  WaitLink head_;
};

}  // namespace engine::detail
