#include "engine/async/FramePool.h"

#include <new>

namespace engine::detail {
namespace {

// The sanitizer build hands every frame back to the system so it still sees use-after-free of frames.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are pooled
constexpr std::size_t kMaxKeptPerClass = 1 << 15;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* head = nullptr;
  std::size_t kept = 0;
};

// Trivially destructible, so still readable while the thread's other objects are torn down.
enum class PoolState : unsigned char { NotYet, Alive, Gone };
thread_local PoolState poolState = PoolState::NotYet;

struct Pool {
  SizeClass classes[kClasses];
  Pool() { poolState = PoolState::Alive; }
  ~Pool() {
    poolState = PoolState::Gone;
    for (SizeClass& sizeClass : classes) {
      while (sizeClass.head != nullptr) {
        FreeBlock* block = sizeClass.head;
        sizeClass.head = block->next;
        ::operator delete(block);
      }
    }
  }
};

thread_local Pool pool;

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  std::size_t index = ClassOf(size);
  if (!kPooling || index >= kClasses || poolState == PoolState::Gone) return ::operator new(size);
  SizeClass& sizeClass = pool.classes[index];
  if (sizeClass.head == nullptr) return ::operator new((index + 1) * kGranule);
  FreeBlock* block = sizeClass.head;
  sizeClass.head = block->next;
  --sizeClass.kept;
  return block;
}

void FramePool::Free(void* block, std::size_t size) noexcept {
  std::size_t index = ClassOf(size);
  // A frame freed after the pool is gone (a scheduler torn down late at exit) goes straight back.
  if (!kPooling || index >= kClasses || poolState != PoolState::Alive ||
      pool.classes[index].kept >= kMaxKeptPerClass) {
    ::operator delete(block);
    return;
  }
  SizeClass& sizeClass = pool.classes[index];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = sizeClass.head;
  sizeClass.head = freed;
  ++sizeClass.kept;
}

}  // namespace engine::detail
