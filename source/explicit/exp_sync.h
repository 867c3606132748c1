// Order between two threads of a team without the whole team: a thread marks each stage of a pass it has
// finished, and a thread that reads what one other thread wrote in a stage waits for that thread's mark
// instead of meeting every thread at a barrier. Under the passive wait policy a barrier puts the early
// threads to sleep and the last one wakes them (a wake-up costs tens of microseconds on the development
// machine); a mark that is usually set by the time it is read costs a load.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace zefrin {

class stage_marks {
 public:
  // Room for a team of this many threads (on the calling thread, outside a parallel region).
  void size_to(int threads) {
    if (threads <= size_) return;
    slots_ = std::make_unique<slot[]>(static_cast<std::size_t>(threads));
    size_ = threads;
  }
  int size() const { return size_; }
  // The first mark of a new pass (on the calling thread, outside the region): the marks only grow, so
  // a pass's marks are above every mark of the passes before and need no clearing.
  long long next_pass(int stages) {
    base_ += stages + 1;
    return base_;
  }
  // Thread t has finished stage `mark` (base + stage): every write it made before is seen by a thread
  // that has waited for the mark.
  void mark(int t, long long mark) { slots_[static_cast<std::size_t>(t)].v.store(mark, std::memory_order_release); }
  // Until thread t has marked `mark`: a short spin, then giving the processor up between looks.
  void wait(int t, long long mark) const {
    const std::atomic<long long>& v = slots_[static_cast<std::size_t>(t)].v;
    for (int spin = 0; v.load(std::memory_order_acquire) < mark; ++spin) {
      if (spin < spin_limit) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      } else {
        std::this_thread::yield();
      }
    }
  }

 private:
  static constexpr int spin_limit = 4000;
  // One cache line per thread, so a thread's marks do not move its neighbours' line.
  struct alignas(64) slot {
    std::atomic<long long> v{0};
  };
  std::unique_ptr<slot[]> slots_;
  int size_ = 0;
  long long base_ = 0;
};

}  // namespace zefrin
