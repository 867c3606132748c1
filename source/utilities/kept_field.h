// A prognostic field that a step advances by amounts below its 4-byte last place: its owning component keeps
// it in 8 bytes (the master) and publishes a 4-byte copy, the master's rounding, which every other component
// reads. The owner advances the master and publishes the copy once at a fixed point of its step; every other
// writer (dredging, structures, a restart, the set-up, a test) goes through set(), which writes both, so the
// copy never holds a value the master does not know. Levels (the field at the previous time level) are kept
// fields of their own, shifted into and restored from with shift() and restore().
//
// A kept_field binds the two arrays, which stay in their data blocks; it is two pointers, made where used.
// A field whose master is not allocated (sediment layers set up by hand in a test of another component)
// is its 4-byte copy alone: value() reads it and every write goes to it.
//
// Built with ZEFRIN_BOUNDS_CHECK, shift() and restore() check that every element of the copy is the rounding of
// its master (a write that went around set() shows there) and throw std::logic_error naming the array and the
// first element that is not; publish() checks that copy and master have the same number of elements before it
// writes the copy.
#pragma once

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

template <int R>
class kept_field {
 public:
  using master_array = array_nd<double, R>;
  using copy_array = array_nd<float, R>;

  kept_field(master_array& master, copy_array& copy) : m_(&master), c_(&copy) {}

  // Whether the 8-byte master is held (allocated).
  bool held() const { return m_->allocated(); }
  const master_array& master() const { return *m_; }
  const copy_array& copy() const { return *c_; }

  // The value in 8 bytes (the copy where no master is held).
  template <class... I>
  double value(I... i) const {
    return held() ? (*m_)(i...) : static_cast<double>((*c_)(i...));
  }

  // The one door for a writer other than the owner's step: master and copy both become v.
  void set(int i, double v) requires(R == 1) { put(v, i); }
  void set(int i, int j, double v) requires(R == 2) { put(v, i, j); }
  void set(int i, int j, int k, double v) requires(R == 3) { put(v, i, j, k); }

  // The owner's step: the master becomes v; the copy follows at publish().
  void advance(int i, double v) requires(R == 1) { move(v, i); }
  void advance(int i, int j, double v) requires(R == 2) { move(v, i, j); }
  void advance(int i, int j, int k, double v) requires(R == 3) { move(v, i, j, k); }

  // The copy of one element becomes its master's rounding.
  template <class... I>
  void publish_at(I... i) {
    if (held()) (*c_)(i...) = static_cast<float>((*m_)(i...));
  }
  // Every element's copy becomes its master's rounding.
  void publish() {
    if (!held()) return;
    check_sizes();
    const double* m = m_->begin();
    float* c = c_->begin();
    const std::ptrdiff_t n = m_->end() - m;
    for (std::ptrdiff_t k = 0; k < n; ++k) c[k] = static_cast<float>(m[k]);
  }

  // This field becomes its own previous level (level = this), master and copy.
  void shift(kept_field& level) const {
    verify();
    if (held() && level.held()) *level.m_ = *m_;
    *level.c_ = *c_;
  }
  // This field takes its previous level back (a step thrown away).
  void restore(const kept_field& level) {
    level.verify();
    if (held() && level.held()) *m_ = *level.m_;
    *c_ = *level.c_;
  }

  // Check build: every element of the copy is the rounding of its master.
  void verify() const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (!held()) return;
    check_sizes();
    const double* m = m_->begin();
    const float* c = c_->begin();
    const std::ptrdiff_t n = m_->end() - m;
    for (std::ptrdiff_t k = 0; k < n; ++k) {
      const float r = static_cast<float>(m[k]);
      if (!(r == c[k] || (std::isnan(r) && std::isnan(c[k]))))
        throw std::logic_error(c_->label() + " element " + std::to_string(k + 1) + " (in storage order) is " +
                               std::to_string(c[k]) + ", not the rounding of its 8-byte " + m_->label() + " " +
                               std::to_string(m[k]) + ": written other than through set()");
    }
#endif
  }

 private:
  // Check build: copy and master hold the same number of elements.
  void check_sizes() const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (c_->end() - c_->begin() != m_->end() - m_->begin())
      throw std::logic_error(c_->label() + " has " + std::to_string(c_->size()) + " elements, its 8-byte " +
                             m_->label() + " " + std::to_string(m_->size()));
#endif
  }

  template <class... I>
  void put(double v, I... i) {
    if (held()) (*m_)(i...) = v;
    (*c_)(i...) = static_cast<float>(v);
  }
  template <class... I>
  void move(double v, I... i) {
    if (held())
      (*m_)(i...) = v;
    else
      (*c_)(i...) = static_cast<float>(v);
  }

  master_array* m_;
  copy_array* c_;
};

}  // namespace zefrin
