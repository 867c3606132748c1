#include "utilities/run_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "main/zefrin_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files_def.h"
#include "utilities/run_hold_def.h"

namespace zefrin {

held_folder::held_folder(held_folder&& o) noexcept
    : files(std::move(o.files)), folder_(std::move(o.folder_)), hold_file_(std::move(o.hold_file_)), fd_(o.fd_) {
  o.fd_ = -1;
}

held_folder& held_folder::operator=(held_folder&& o) noexcept {
  if (this != &o) {
    release();
    files = std::move(o.files);
    folder_ = std::move(o.folder_);
    hold_file_ = std::move(o.hold_file_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

held_folder::~held_folder() { release(); }

void held_folder::release() {
  if (fd_ < 0) return;
  // Removed while still locked, so that no other run takes it for a stale one and another's at once.
  ::unlink(hold_file_.c_str());
  ::close(fd_);
  fd_ = -1;
}

namespace {

constexpr const char* hold_prefix = ".zefrin-run-";
constexpr const char* hold_suffix = ".hold";

bool is_hold_file(const std::string& name) {
  return name.size() > std::string(hold_prefix).size() + std::string(hold_suffix).size() &&
         name.rfind(hold_prefix, 0) == 0 && name.compare(name.size() - 5, 5, hold_suffix) == 0;
}

std::string host_name() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "unknown";
  std::string h(buf);
  for (char& c : h)
    if (c == '/' || c == ' ' || c == '\n') c = '_';
  return h.empty() ? "unknown" : h;
}

// The file made absolute, with "." and ".." and the links of its existing folders resolved.
std::filesystem::path absolute_name(const std::string& file) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
  if (ec) p = std::filesystem::absolute(file, ec).lexically_normal();
  return p;
}

// What a hold file says of its run, and the files it lists.
struct hold_record {
  std::string pid, host, control;
  std::vector<std::string> files;
};

hold_record read_record(int fd) {
  hold_record r;
  std::string text;
  char buf[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a line still being written
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("pid ", 0) == 0) r.pid = line.substr(4);
    else if (line.rfind("host ", 0) == 0) r.host = line.substr(5);
    else if (line.rfind("control ", 0) == 0) r.control = line.substr(8);
    else if (line.rfind("file ", 0) == 0) r.files.push_back(line.substr(5));
  }
  return r;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string run_input() {
  const zefrin_def_t& z = zefrin_def;
  if (!rtrim_blanks(z.ctlfile).empty()) return absolute_name(rtrim_blanks(z.ctlfile)).string();
  const std::string sim = rtrim_blanks(z.wavepath) + rtrim_blanks(z.wavsimfile);
  return sim.empty() ? std::string("none") : absolute_name(sim).string();
}

// The folder locked while its hold files are read and this run's is written.
class folder_lock {
 public:
  explicit folder_lock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  folder_lock(const folder_lock&) = delete;
  folder_lock& operator=(const folder_lock&) = delete;
  ~folder_lock() {
    if (fd_ >= 0) ::close(fd_);  // lets the lock go
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The run that holds one of this run's files, and which.
struct other_run {
  hold_record record;
  std::vector<std::string> ours;
};

// The hold files of other runs in the folder: a run that has ended (no lock on its file) leaves it to be
// removed; a run still running that lists one of `mine` is returned.
bool find_holder(const std::string& folder, const std::string& own, const std::vector<std::string>& mine,
                 other_run& found) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!is_hold_file(name)) continue;
    const std::string path = it->path().string();
    if (path == own) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      // Its run has ended: no process holds the lock.
      ::unlink(path.c_str());
      ::close(fd);
      continue;
    }
    hold_record r = read_record(fd);
    ::close(fd);
    std::vector<std::string> ours;
    for (const std::string& f : mine)
      if (std::find(r.files.begin(), r.files.end(), f) != r.files.end()) ours.push_back(f);
    if (!ours.empty()) {
      found = other_run{std::move(r), std::move(ours)};
      return true;
    }
  }
  return false;
}

[[noreturn]] void held_elsewhere(const std::string& file, const std::string& folder, const other_run& o) {
  // The log the other run writes is not this run's to write in: the message goes to the console alone.
  const std::string log = absolute_name(rtrim_blanks(diag_def.dgfile)).string();
  if (std::find(o.record.files.begin(), o.record.files.end(), log) != o.record.files.end()) diag_def.console_only = true;
  std::string names;
  for (const std::string& f : o.ours) names += (names.empty() ? "" : " ") + std::filesystem::path(f).filename().string();
  std::string held;
  std::size_t shown = 0;
  for (const std::string& f : o.record.files) {
    if (shown == 8) {
      held += " and " + std::to_string(o.record.files.size() - shown) + " more";
      break;
    }
    held += (held.empty() ? "" : " ") + std::filesystem::path(f).filename().string();
    ++shown;
  }
  diag_lib::diag_print_error("Could not access output file ", file,
                             "  Another run is writing it: process " + o.record.pid + " on " + o.record.host +
                                 ", control file " + o.record.control,
                             "  Files of this run that it holds: " + names,
                             "  It holds in " + folder + ": " + held,
                             "  Let that run end, or run this case in a folder of its own");
}

}  // namespace

void enable_run_holds() { run_hold_def.enabled = true; }

void hold_output(const std::string& name) {
  run_hold_def_t& h = run_hold_def;
  if (!h.enabled) return;
  const std::string file = rtrim_blanks(name);
  if (file.empty()) return;
  const std::filesystem::path abs = absolute_name(file);
  const std::string folder = abs.parent_path().string();
  const std::string full = abs.string();
  auto mine = std::find_if(h.folders.begin(), h.folders.end(), [&](const held_folder& f) { return f.folder() == folder; });
  if (mine != h.folders.end() && std::find(mine->files.begin(), mine->files.end(), full) != mine->files.end()) return;

  folder_lock lock(folder);
  // A folder that cannot be opened is one no file can be written in: its writer says so.
  if (!lock.ok()) return;
  // Every file of this run in the folder, so that the message names all of them that the other run holds.
  std::vector<std::string> ours{full};
  if (mine != h.folders.end()) ours.insert(ours.end(), mine->files.begin(), mine->files.end());
  other_run o;
  if (find_holder(folder, mine != h.folders.end() ? mine->hold_file() : std::string(), ours, o))
    held_elsewhere(file, folder, o);

  if (mine == h.folders.end()) {
    const std::string hold_file =
        (std::filesystem::path(folder) / (hold_prefix + host_name() + "-" + std::to_string(::getpid()) + hold_suffix)).string();
    const int fd = ::open(hold_file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder the run may not create a file in: nothing to hold (the writer reports the folder).
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        !write_all(fd, "zefrin run\npid " + std::to_string(::getpid()) + "\nhost " + host_name() + "\ncontrol " +
                           run_input() + "\n")) {
      ::unlink(hold_file.c_str());
      ::close(fd);
      return;
    }
    h.folders.emplace_back(folder, hold_file, fd);
    mine = h.folders.end() - 1;
  }
  if (write_all(mine->fd(), "file " + full + "\n")) mine->files.push_back(full);
}

}  // namespace zefrin
