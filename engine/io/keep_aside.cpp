#include "engine/io/keep_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/core/exceptions.h"

namespace engine {

namespace {

bool Taken(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 || errno != ENOENT;
}

// A rename that fails rather than replace; false with EEXIST when the name is taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: check, then rename (the window is the caller's own).
  if (Taken(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string KeepAside(const std::string& path, const std::function<std::string(int n)>& asideName, int tries) {
  for (int n = 0; n < tries; ++n) {
    const std::string aside = asideName(n);
    if (RenameNoReplace(path, aside)) return aside;
    if (errno == EEXIST || errno == ENOTEMPTY) continue;
    throw IOException("Could not move '" + path + "' aside to '" + aside + "': " + std::strerror(errno) + ".");
  }
  throw IOException("No free name to keep '" + path + "' under.");
}

std::string KeepUnreadableAside(const std::string& path) {
  return KeepAside(path, [&](int n) { return path + ".unreadable" + (n == 0 ? "" : "." + std::to_string(n)); });
}

}  // namespace engine
