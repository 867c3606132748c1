// Order between two threads of a team without the whole team: a thread marks each stage of a pass it has
// finished, and a thread that reads what one other thread wrote in a stage waits for that thread's mark
// instead of meeting every thread at a barrier. Under the passive wait policy a barrier puts the early
// threads to sleep and the last one wakes them (a wake-up costs tens of microseconds on the development
// machine); a mark that is usually set by the time it is read costs a load, and a thread that must wait
// sleeps as the team's threads do.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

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
  // The first mark of a new pass (on the calling thread, outside the region): the marks only grow (modulo
  // 2^32, compared by their difference), so a pass's marks are above every mark of the passes before and
  // need no clearing.
  unsigned next_pass(int stages) {
    base_ += static_cast<unsigned>(stages) + 1u;
    return base_;
  }
  // Thread t has finished stage `mark` (base + stage): every write it made before is seen by a thread
  // that has waited for the mark. A thread asleep on the mark is woken (no system call when none is).
  void mark(int t, unsigned mark) {
    std::atomic<unsigned>& v = slots_[static_cast<std::size_t>(t)].v;
    v.store(mark, std::memory_order_release);
    v.notify_all();
  }
  // Until thread t has marked `mark`: a short spin (a few microseconds), then asleep until it marks, as
  // the passive wait policy has the team's threads wait, so that on a loaded machine a waiting thread
  // does not take the processor from the one it waits for.
  void wait(int t, unsigned mark) const {
    const std::atomic<unsigned>& v = slots_[static_cast<std::size_t>(t)].v;
    for (int spin = 0;; ++spin) {
      const unsigned now = v.load(std::memory_order_acquire);
      if (static_cast<int>(now - mark) >= 0) return;
      if (spin < spin_limit) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      } else {
        v.wait(now, std::memory_order_acquire);
      }
    }
  }

 private:
  static constexpr int spin_limit = 256;
  // One cache line per thread, so a thread's marks do not move its neighbours' line.
  struct alignas(64) slot {
    std::atomic<unsigned> v{0};
  };
  std::unique_ptr<slot[]> slots_;
  int size_ = 0;
  unsigned base_ = 0;
};

}  // namespace zefrin
