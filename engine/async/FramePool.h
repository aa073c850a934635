#pragma once
// Recycles coroutine frames. Chains are short-lived and numerous (a wait per object per frame), and the
// frames of one coroutine are all the same size, so a free list per size class turns most frame
// allocations and frees into a pointer swap. Per thread; blocks are kept for reuse up to a cap.

#include <cstddef>

namespace engine::detail {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine::detail
