// Owning and non-owning multi-dimensional arrays with the model's indexing: every dimension has its own
// lower bound (1 unless given), and the first index runs fastest in memory, so face slot k of cell i,
// a(k, i), sits next to a(k+1, i). Built with ZEFRIN_BOUNDS_CHECK every access is checked and a bad index
// throws std::out_of_range naming the array: "flow_def.acoef(5, 0) is out of bounds (1:4, 1:1200)"; inside
// a parallel region, where an exception cannot pass, it prints that text after "ERROR: " and aborts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "utilities/run_stopped.h"

#ifdef ZEFRIN_OPENMP
#include <omp.h>
#endif

namespace zefrin {

// Bounds of one dimension; an integer n stands for 1:n.
struct bounds {
  int lb = 1;
  int ub = 0;
  bounds() = default;
  bounds(int n) : lb(1), ub(n) {}  // NOLINT: implicit on purpose, allocate(n) reads like its Fortran form
  bounds(int l, int u) : lb(l), ub(u) {}
  int extent() const { return ub >= lb ? ub - lb + 1 : 0; }
};

namespace arrays_detail {

template <int R>
std::string describe_bounds(const std::array<bounds, R>& b) {
  std::string s = "(";
  for (int d = 0; d < R; ++d) {
    if (d) s += ", ";
    s += std::to_string(b[d].lb) + ":" + std::to_string(b[d].ub);
  }
  return s + ")";
}

template <int R>
[[noreturn]] inline void out_of_bounds(const std::string& label, const std::array<int, R>& idx,
                                       const std::array<bounds, R>& b) {
  std::string s = (label.empty() ? std::string("array") : label) + "(";
  for (int d = 0; d < R; ++d) {
    if (d) s += ", ";
    s += std::to_string(idx[d]);
  }
  s += ") is out of bounds " + describe_bounds<R>(b);
#ifdef ZEFRIN_OPENMP
  // An exception leaving a parallel region (even one of a single thread) ends the program without its
  // text: print it here and abort.
  if (omp_get_level() > 0) {
    std::fprintf(stderr, "ERROR: %s\n", s.c_str());
    std::fflush(stderr);
    std::abort();
  }
#endif
  throw std::out_of_range(s);
}

// Shape and index arithmetic shared by owning arrays and views.
template <int R>
struct layout {
  std::array<bounds, R> b{};
  std::array<std::ptrdiff_t, R> stride{};
  std::ptrdiff_t offset = 0;  // subtracted so that the lower-bound corner maps to element 0
  std::ptrdiff_t count = 0;

  void set(const std::array<bounds, R>& bb) {
    b = bb;
    std::ptrdiff_t s = 1;
    offset = 0;
    for (int d = 0; d < R; ++d) {
      stride[d] = s;
      offset += s * b[d].lb;
      s *= b[d].extent();
    }
    count = s;
  }
  template <class... I>
  std::ptrdiff_t index(const std::string* label, I... i) const {
    const std::array<int, R> idx{static_cast<int>(i)...};
#ifdef ZEFRIN_BOUNDS_CHECK
    for (int d = 0; d < R; ++d)
      if (idx[d] < b[d].lb || idx[d] > b[d].ub) out_of_bounds<R>(label ? *label : std::string(), idx, b);
#else
    (void)label;
#endif
    // The first stride is always 1 (set above): adding the first index without the multiplication
    // saves about a fifth of the flow step's instructions.
    std::ptrdiff_t k = static_cast<std::ptrdiff_t>(idx[0]) - offset;
    for (int d = 1; d < R; ++d) k += stride[d] * idx[d];
    return k;
  }
};

// The check build keeps a register of every owning array alive, so that a test can list what the data
// blocks hold (every array whose label names a block member, "flow_def.p") without a list of its own.
#if defined(ZEFRIN_BOUNDS_CHECK) && !defined(ZEFRIN_ARRAY_REGISTRY)
#define ZEFRIN_ARRAY_REGISTRY 1
#endif

// What the register knows of one array type: its element type's name ("float", "double", "int", "char",
// "bool"; "other" for records and texts, whose bytes say nothing), and how to read an array of it.
struct array_kind {
  const char* type;
  int rank;
  int element_bytes;
  bool (*allocated)(const void*);
  const std::string& (*label)(const void*);
  const void* (*data)(const void*);
  std::ptrdiff_t (*count)(const void*);
  void (*bounds_of)(const void*, int* lb, int* ub);
};
#ifdef ZEFRIN_ARRAY_REGISTRY
void register_array(const void* self, const array_kind* kind);
void unregister_array(const void* self);
#endif

template <class T>
constexpr const char* element_type_name() {
  if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, int>)
    return "int";
  else if constexpr (std::is_same_v<T, char>)
    return "char";
  else if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else
    return "other";
}

}  // namespace arrays_detail

template <class T, int R>
class view_nd;

// Owning array of rank R. Zero-filled on allocation; never copied by accident (no copy construction);
// copy assignment requires equal shapes unless the target is not allocated yet.
template <class T, int R>
class array_nd {
 public:
  array_nd() { enrol(); }
  explicit array_nd(std::string label) : label_(std::move(label)) { enrol(); }
  array_nd(const array_nd&) = delete;
  // A move takes the storage and leaves the source unallocated. The label names the variable, not its
  // storage: the source keeps its own, and a labelled target keeps its own too.
  array_nd(array_nd&& o) noexcept
      : label_(o.label_), lay_(o.lay_), data_(std::move(o.data_)), allocated_(o.allocated_) {
    o.lay_ = {};
    o.allocated_ = false;
    enrol();
  }
#ifdef ZEFRIN_ARRAY_REGISTRY
  ~array_nd() { arrays_detail::unregister_array(this); }
#endif
  array_nd& operator=(array_nd&& o) noexcept {
    if (this == &o) return *this;
    if (label_.empty()) label_ = o.label_;
    lay_ = o.lay_;
    data_ = std::move(o.data_);
    allocated_ = o.allocated_;
    o.lay_ = {};
    o.allocated_ = false;
    return *this;
  }
  array_nd& operator=(const array_nd& o) {
    if (this == &o) return *this;
    if (!allocated()) {
      if (o.allocated_) {
        lay_ = o.lay_;
        data_ = std::make_unique<T[]>(static_cast<std::size_t>(lay_.count));
        std::copy(o.begin(), o.end(), data_.get());
        allocated_ = true;
      }
      return *this;
    }
    for (int d = 0; d < R; ++d)
      if (lay_.b[d].lb != o.lay_.b[d].lb || lay_.b[d].ub != o.lay_.b[d].ub)
        throw std::length_error("cannot assign " + o.label_or() + arrays_detail::describe_bounds<R>(o.lay_.b) +
                                " to " + label_or() + arrays_detail::describe_bounds<R>(lay_.b) +
                                ": shapes differ");
    std::copy(o.begin(), o.end(), data_.get());
    return *this;
  }
  // Fills every element, as a whole-array assignment of a scalar does.
  array_nd& operator=(const T& v) {
    fill(v);
    return *this;
  }

  // Memory that cannot be had throws allocation_failed naming the array; the array is left as it was.
  template <class... B>
  void allocate(B... bb) {
    static_assert(sizeof...(B) == R, "one bounds argument per dimension");
    arrays_detail::layout<R> lay;
    lay.set(std::array<bounds, R>{bounds(bb)...});
    try {
      data_ = std::make_unique<T[]>(static_cast<std::size_t>(lay.count));  // value-initialised: zeros
    } catch (const std::bad_alloc&) {
      throw allocation_failed(label_or(), static_cast<long long>(lay.count),
                              static_cast<long long>(lay.count) * static_cast<long long>(sizeof(T)));
    }
    lay_ = lay;
    allocated_ = true;
  }
  void deallocate() {
    data_.reset();
    lay_ = {};
    allocated_ = false;
  }
  bool allocated() const { return allocated_; }

  template <class... I>
  T& operator()(I... i) {
    static_assert(sizeof...(I) == R, "one index per dimension");
    return data_[static_cast<std::size_t>(lay_.index(&label_, i...))];
  }
  template <class... I>
  const T& operator()(I... i) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    return data_[static_cast<std::size_t>(lay_.index(&label_, i...))];
  }

  int size() const { return static_cast<int>(lay_.count); }
  int size(int dim) const { return lay_.b[dim - 1].extent(); }
  int lbound(int dim = 1) const { return lay_.b[dim - 1].lb; }
  int ubound(int dim = 1) const { return lay_.b[dim - 1].ub; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T* begin() { return data_.get(); }
  T* end() { return data_.get() + lay_.count; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + lay_.count; }
  void fill(const T& v) { std::fill(begin(), end(), v); }

  const std::string& label() const { return label_; }
  void set_label(std::string l) { label_ = std::move(l); }

  view_nd<T, R> view();
  view_nd<const T, R> view() const;

 private:
  std::string label_or() const { return label_.empty() ? std::string("array") : label_; }
  void enrol() {
#ifdef ZEFRIN_ARRAY_REGISTRY
    static const arrays_detail::array_kind kind{
        arrays_detail::element_type_name<T>(),
        R,
        static_cast<int>(sizeof(T)),
        [](const void* a) { return static_cast<const array_nd*>(a)->allocated_; },
        [](const void* a) -> const std::string& { return static_cast<const array_nd*>(a)->label_; },
        [](const void* a) -> const void* { return static_cast<const array_nd*>(a)->data_.get(); },
        [](const void* a) { return static_cast<const array_nd*>(a)->lay_.count; },
        [](const void* a, int* lb, int* ub) {
          const array_nd* x = static_cast<const array_nd*>(a);
          for (int d = 0; d < R; ++d) {
            lb[d] = x->lay_.b[d].lb;
            ub[d] = x->lay_.b[d].ub;
          }
        }};
    arrays_detail::register_array(this, &kind);
#endif
  }
  friend class view_nd<T, R>;
  friend class view_nd<const T, R>;
  std::string label_;
  arrays_detail::layout<R> lay_;
  std::unique_ptr<T[]> data_;
  bool allocated_ = false;
};

// Non-owning view for hot loops: same indexing and checks, no ownership. Valid while its array lives
// and is not reallocated.
template <class T, int R>
class view_nd {
 public:
  view_nd() = default;
  view_nd(T* p, const arrays_detail::layout<R>& lay, const std::string* label) : p_(p), lay_(lay), label_(label) {}
  // A view of T converts to a view of const T, as a pointer does.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  view_nd(const view_nd<U, R>& o) : p_(o.p_), lay_(o.lay_), label_(o.label_) {}  // NOLINT: implicit on purpose
  template <class... I>
  T& operator()(I... i) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    return p_[lay_.index(label_, i...)];
  }
  int size() const { return static_cast<int>(lay_.count); }
  int size(int dim) const { return lay_.b[dim - 1].extent(); }
  int lbound(int dim = 1) const { return lay_.b[dim - 1].lb; }
  int ubound(int dim = 1) const { return lay_.b[dim - 1].ub; }
  T* data() const { return p_; }

 private:
  template <class U, int S>
  friend class view_nd;
  T* p_ = nullptr;
  arrays_detail::layout<R> lay_;
  const std::string* label_ = nullptr;
};

template <class T, int R>
view_nd<T, R> array_nd<T, R>::view() {
  return view_nd<T, R>(data_.get(), lay_, &label_);
}
template <class T, int R>
view_nd<const T, R> array_nd<T, R>::view() const {
  return view_nd<const T, R>(data_.get(), lay_, &label_);
}

template <class T>
using array1 = array_nd<T, 1>;
template <class T>
using array2 = array_nd<T, 2>;
template <class T>
using array3 = array_nd<T, 3>;
template <class T>
using view1 = view_nd<T, 1>;
template <class T>
using view2 = view_nd<T, 2>;
template <class T>
using view3 = view_nd<T, 3>;

// A filled table with lower bound lb, for constant tables that must be usable as soon as their block exists.
template <class T, class V = T>
array1<T> array1_of(const char* label, int lb, std::initializer_list<V> values) {
  array1<T> a{label};
  a.allocate(bounds(lb, lb + static_cast<int>(values.size()) - 1));
  int k = lb;
  for (const V& e : values) a(k++) = T(e);
  return a;
}

// A list grown or shrunk to n entries (1..n), the first min(old, n) moved over in order and the rest
// value-initialised; n <= 0 leaves it unallocated. The label stays.
template <class T>
void array1_resize_keep(array1<T>& a, int n) {
  const int old = a.allocated() ? a.size() : 0;
  if (old == n && (n > 0 || !a.allocated())) return;
  array1<T> grown{a.label()};
  if (n > 0) {
    grown.allocate(n);
    for (int k = 1; k <= std::min(old, n); ++k) grown(k) = std::move(a(k));
  }
  a = std::move(grown);
}

}  // namespace zefrin
