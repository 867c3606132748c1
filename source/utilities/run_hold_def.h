// The run's hold on the files it writes: in each folder it writes in, a hold file that lists them, locked
// by the run for as long as it runs (the kernel lets the lock go when the process ends, however it ends).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zefrin {

// One folder's hold file, open and locked while the record lives; closing it lets the lock go and removes
// the file.
class held_folder {
 public:
  held_folder() = default;
  held_folder(std::string folder, std::string hold_file, int fd)
      : folder_(std::move(folder)), hold_file_(std::move(hold_file)), fd_(fd) {}
  held_folder(const held_folder&) = delete;
  held_folder& operator=(const held_folder&) = delete;
  held_folder(held_folder&& o) noexcept;
  held_folder& operator=(held_folder&& o) noexcept;
  ~held_folder();

  const std::string& folder() const { return folder_; }
  const std::string& hold_file() const { return hold_file_; }
  int fd() const { return fd_; }
  std::vector<std::string> files;  // the files held there, absolute

 private:
  void release();
  std::string folder_, hold_file_;
  int fd_ = -1;
};

struct run_hold_def_t {
  // Holds are taken by the program alone: a test program's runs share one working folder with the test
  // programs beside it.
  bool enabled = false;
  std::vector<held_folder> folders;
};

inline run_hold_def_t run_hold_def;

}  // namespace zefrin
