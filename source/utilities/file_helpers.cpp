/*
 * Cuts and joins file names as plain text, and creates, deletes and reserves room for files
 * through the standard library and Linux calls. The functions that split a name work on a copy
 * trimmed by rtrim_blanks, so padded names behave like trimmed ones. create_temporary_beside and
 * is_temporary_of rely on the same name form and must change together. reserve_file_space belongs
 * before a write and release_file_space after it, with the same byte count. Nothing is remembered
 * between calls.
 */
#include "utilities/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zefrin {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string rtrim_blanks(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// The trimmed copy is taken before any output is written, so name may be a view of one of the
// output strings. "run/a.b.txt" gives "run/", "a.b" and "txt".
void fileparts(std::string_view name, std::string& folder, std::string& base, std::string& ext) {
  const std::string t = rtrim_blanks(name);
  const std::size_t n = t.size();
  std::size_t s = 0;  // characters up to and including the last separator
  for (std::size_t k = n; k > 0; --k) {
    if (is_separator(t[k - 1])) {
      s = k;
      break;
    }
  }
  folder = t.substr(0, s);
  base = t.substr(s);
  ext.clear();
  // The search stops at the last separator, so a dot in a folder name is not taken for the start
  // of an extension.
  for (std::size_t p = n; p > s; --p) {
    if (t[p - 1] == '.') {
      ext = t.substr(p);
      // Blanks in front of the dot go too: "grid .txt" has the base "grid".
      base = rtrim_blanks(std::string_view(t).substr(s, p - 1 - s));
      break;
    }
  }
}

std::string filepath(std::string_view name) {
  const std::string t = rtrim_blanks(name);
  for (std::size_t k = t.size(); k > 0; --k) {
    if (is_separator(t[k - 1])) return t.substr(0, k);
  }
  return {};
}

std::string fileext(std::string_view name) {
  const std::string t = rtrim_blanks(name);
  std::size_t s = t.find('\\');
  // A "/" counts only when the name holds no "\" at all. In "a/b.c\d" the search therefore covers
  // "d" alone and finds no extension.
  if (s == std::string::npos) s = t.find('/');
  s = (s == std::string::npos) ? 0 : s + 1;
  for (std::size_t p = t.size(); p > s; --p) {
    if (t[p - 1] == '.') return t.substr(p);
  }
  return {};
}

void remove_underscores(std::string& s) {
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
}

void uppercase(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void lowercase(std::string& s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

int trimspace(std::string_view s) { return static_cast<int>(rtrim_blanks(s).size()); }

// Without a pair the text keeps even its trailing blanks, since only the copy is trimmed. Blanks
// inside the quotes are kept, and "" gives an empty text.
void removequotes(std::string& s) {
  const std::string t = rtrim_blanks(s);
  const std::size_t i = t.find('"');
  // A quote standing last cannot open a pair.
  if (i == std::string::npos || i + 1 >= t.size()) return;
  const std::size_t j = t.find('"', i + 1);
  if (j == std::string::npos) return;
  s = t.substr(i + 1, j - i - 1);
}

void delete_file(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(rtrim_blanks(name));
  // Only a file: a folder of the same name is left alone, as opening it as a file would fail.
  if (p.empty() || !fs::exists(p, ec) || fs::is_directory(p, ec)) return;
  fs::remove(p, ec);
}

// mkstemp overwrites the six X in place, hence the writable copy with its closing null. On success
// the caller owns fd and has to close it.
std::string create_temporary_beside(const std::string& file, int& fd) {
  const std::string tmpl = file + std::string(temporary_infix) + "XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  // mkstemp makes the file private; the new file gets the permissions of any file the user creates.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 the file gets 0644. If this fails the new file is closed and removed, so
  // no temporary stays behind.
  if (::fchmod(fd, 0666 & ~mask) != 0) {
    ::close(fd);
    fd = -1;
    std::remove(name.data());
    return {};
  }
  return std::string(name.data());
}

bool is_temporary_of(std::string_view name, std::string_view base) {
  // The exact length is tested first, which keeps the substr calls within the name. The 6 matches
  // the six X of the mkstemp template.
  const std::size_t head = base.size() + temporary_infix.size();
  if (base.empty() || name.size() != head + 6 || name.substr(0, base.size()) != base ||
      name.substr(base.size(), temporary_infix.size()) != temporary_infix)
    return false;
  for (const char c : name.substr(head))
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

bool reserve_file_space(const std::string& file, long long bytes) {
  if (bytes <= 0) return true;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    int r = ::fstat(fd, &st);
    if (r == 0) {
      do {
        // The range starts at the present end of the file, so existing data is not touched. A call
        // interrupted by a signal is repeated.
        r = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, static_cast<off_t>(bytes));
      } while (r != 0 && errno == EINTR);
    }
    // Saved at once, because close may change errno.
    const int e = errno;
    ::close(fd);
    if (r == 0) return true;
    // Only "not supported" leads on to the comparison of free space; any other error, a full disk
    // included, means no.
    if (e != EOPNOTSUPP && e != ENOSYS) return false;
  }
  const std::string folder = filepath(file);
  struct statvfs vs {};
  // A folder whose space cannot be asked about is left to the write itself.
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &vs) != 0) return true;
  // Floating point keeps the product of blocks and block size from overflowing. 1000 free blocks
  // of 4096 bytes are 4096000 bytes, enough for a request of 4000000.
  return static_cast<long double>(vs.f_bavail) * static_cast<long double>(vs.f_frsize) >=
         static_cast<long double>(bytes);
}

// The range starts at the size the file has now, so call this after the write is finished. If 100
// bytes were reserved and 30 appended, the 100 bytes from the new end cover the 70 left over.
// Errors are ignored.
void release_file_space(const std::string& file, long long bytes) {
  if (bytes <= 0) return;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0)
    (void)::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, st.st_size, static_cast<off_t>(bytes));
  ::close(fd);
}

std::string name_in_folder(std::string_view name, std::string_view folder) {
  const std::string n = rtrim_blanks(name);
  if (n.empty() || n.front() == '/') return n;
  // Plain joining, so folder must bring its separator: "../a.txt" with "run/" gives
  // "run/../a.txt".
  return rtrim_blanks(folder) + n;
}

std::string name_as_given(std::string_view file, std::string_view folder) {
  const std::string f = rtrim_blanks(file), d = rtrim_blanks(folder);
  // Undoes the joining of name_in_folder by comparing text only. A name equal to the folder stays
  // whole, so the result is not empty.
  if (!d.empty() && f.size() > d.size() && f.compare(0, d.size(), d) == 0) return f.substr(d.size());
  return f;
}

// An error while asking counts as "no such file". The name is used untrimmed here, unlike in
// delete_file.
bool file_exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec) && !std::filesystem::is_directory(name, ec);
}

}  // namespace zefrin
