// Files replaced whole (the hot-start and statistics files): written under a temporary name beside the
// file, synced, and renamed over it.
#include "output/hotstart_file.h"

#include <fcntl.h>
#include <hdf5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "orvid.h"
#include "utilities/file_helpers.h"
#include "utilities/run_stopped.h"

namespace zefrin {

namespace {

// The file on disk before the rename: data and metadata reach the disk, so that the rename never makes a
// file current whose blocks are still only in memory.
bool sync_path(const std::string& name, bool directory) {
  const int fd = ::open(name.empty() ? "." : name.c_str(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || (directory && errno == EINVAL);
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool replace_file_whole(const std::string& file, bool keep_contents,
                        const std::function<void(const std::string&)>& write,
                        const std::function<bool(const std::string&)>& check) {
  int fd = -1;
  const std::string tmp = create_temporary_beside(file, fd);
  if (tmp.empty()) return false;
  bool ok = true;
  const bool copy = keep_contents && file_exists(file);
  if (copy) {
    // The old contents first: the new steps are appended to them.
    std::FILE* in = std::fopen(file.c_str(), "rb");
    ok = in != nullptr;
    std::vector<char> buf(1 << 16);
    while (ok) {
      const std::size_t n = std::fread(buf.data(), 1, buf.size(), in);
      if (n == 0) break;
      std::size_t done = 0;
      while (ok && done < n) {
        const ssize_t w = ::write(fd, buf.data() + done, n - done);
        ok = w > 0;
        if (ok) done += static_cast<std::size_t>(w);
      }
    }
    if (in != nullptr) {
      ok = ok && !std::ferror(in);
      std::fclose(in);
    }
  }
  ok = (::close(fd) == 0) && ok;

  try {
    if (ok && !copy) {
      hid_t fid = -1;
      orvid::ov_err_t err = -1;
      orvid::ov_create_file(tmp, true, fid, err);
      ok = err >= 0;
      if (ok) orvid::ov_close_file(fid, err);
      ok = ok && err >= 0;
    }
    if (ok) write(tmp);
    ok = ok && (!check || check(tmp)) && sync_path(tmp, false) && std::rename(tmp.c_str(), file.c_str()) == 0;
    // The rename itself reaches the disk with the folder.
    if (ok) sync_path(filepath(file), true);
  } catch (const run_stopped&) {
    ok = false;
  }
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace zefrin
