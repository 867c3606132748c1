/*
 * Keeps a map from the address of each live owning array to a table of functions that read arrays
 * of its type, and turns it into a sorted list on request. Arrays enter and leave through
 * register_array and unregister_array, and block_arrays walks the map under the same lock. Without
 * ZEFRIN_ARRAY_REGISTRY only the label test does any work, and the list comes back empty.
 */
#include "utilities/array_registry.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "utilities/arrays.h"

namespace zefrin {

#ifdef ZEFRIN_ARRAY_REGISTRY
namespace {

struct registry {
  std::mutex lock;
  std::map<const void*, const arrays_detail::array_kind*> live;
};

// Never destroyed: arrays of the blocks outlive every other static object.
registry& the_registry() {
  static registry* r = new registry;
  return *r;
}

}  // namespace

namespace arrays_detail {

void register_array(const void* self, const array_kind* kind) {
  registry& r = the_registry();
  const std::lock_guard<std::mutex> hold(r.lock);
  r.live[self] = kind;
}

void unregister_array(const void* self) {
  registry& r = the_registry();
  const std::lock_guard<std::mutex> hold(r.lock);
  r.live.erase(self);
}

}  // namespace arrays_detail
#endif

// Only the part before the first dot is checked. "flow_def.p" has its dot at 8 and "_def" at 4, so
// it passes; "heatstr.cells" fails, and so does "_def.x", which has no name before "_def".
bool block_array_label(const std::string& label) {
  const std::size_t dot = label.find('.');
  if (dot == std::string::npos || dot < 5 || dot + 1 >= label.size()) return false;
  if (label.compare(dot - 4, 4, "_def") != 0) return false;
  for (std::size_t k = 0; k < dot; ++k) {
    const char c = label[k];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

bool array_registry_on() {
#ifdef ZEFRIN_ARRAY_REGISTRY
  return true;
#else
  return false;
#endif
}

std::vector<block_array> block_arrays() {
  std::vector<block_array> out;
#ifdef ZEFRIN_ARRAY_REGISTRY
  registry& r = the_registry();
  const std::lock_guard<std::mutex> hold(r.lock);
  for (const auto& [self, kind] : r.live) {
    if (!kind->allocated(self)) continue;
    const std::string& label = kind->label(self);
    if (!block_array_label(label)) continue;
    block_array a;
    a.label = label;
    a.type = kind->type;
    a.rank = kind->rank;
    a.lb.resize(static_cast<std::size_t>(kind->rank));
    a.ub.resize(static_cast<std::size_t>(kind->rank));
    kind->bounds_of(self, a.lb.data(), a.ub.data());
    a.self = self;
    a.data = kind->data(self);
    // Records and texts hold pointers or padding, so comparing their raw bytes would be
    // meaningless.
    const bool plain = std::string(kind->type) != "other";
    a.bytes = plain ? static_cast<std::size_t>(kind->count(self)) * static_cast<std::size_t>(kind->element_bytes) : 0;
    out.push_back(std::move(a));
  }
#endif
  // The map runs in address order, which can differ between runs; sorting by label makes lists
  // comparable.
  std::stable_sort(out.begin(), out.end(),
                   [](const block_array& a, const block_array& b) { return a.label < b.label; });
  return out;
}

}  // namespace zefrin
