// The run ends on an error: the message service has written its block; main turns this into exit status 1.
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace zefrin {

class run_stopped : public std::runtime_error {
 public:
  explicit run_stopped(const std::string& what) : std::runtime_error(what) {}
};

// Memory that could not be had for an array: its label and size. main reports it with the grid's size and
// what the run was doing.
class allocation_failed : public std::bad_alloc {
 public:
  allocation_failed(std::string label, long long count, long long bytes)
      : label_(std::move(label)),
        count_(count),
        bytes_(bytes),
        text_("Not enough memory for " + label_ + ": " + std::to_string(count_) + " values") {}
  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& label() const { return label_; }
  long long count() const { return count_; }
  long long bytes() const { return bytes_; }

 private:
  std::string label_;
  long long count_;
  long long bytes_;
  std::string text_;
};

}  // namespace zefrin
