/*
 * Reads, writes, lists, moves and deletes files and folders through POSIX calls, stdio and
 * std::filesystem, and reports system failures as IOException with the path in the text. Reads
 * given a FileKind accept only regular files up to that kind's size limit; the plain reads have no
 * limit. Ordinary writes go straight into the target, while ReplaceAtomically fills a neighbouring
 * temporary file and renames it over the target. The Path methods only edit text and do not touch
 * the disk.
 */
#include "engine/io/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/io/text_reader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

void RequirePath(const std::string& path) {
  if (path.empty()) throw ArgumentException("The path is empty.");
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Picks the message by what is missing: for "a/b.txt" without a folder "a" it blames the path,
// otherwise the file. A bare name has no parent to test and goes straight to the file message.
[[noreturn]] void ThrowNotFound(const std::string& path) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec))
    throw IOException("Could not find a part of the path " + Quote(path) + ".");
  throw IOException("Could not find file " + Quote(path) + ".");
}

// Takes the error number as an argument because the folder lookup and string building here could
// change errno before it is read.
[[noreturn]] void ThrowErrno(const char* what, const std::string& path, int err) {
  if (err == ENOENT) ThrowNotFound(path);
  if (err == EISDIR || err == EACCES || err == EPERM)
    throw IOException("Access to the path " + Quote(path) + " is denied (" + what + ": " +
                      std::strerror(err) + ").");
  throw IOException(std::string(what) + " failed for " + Quote(path) + ": " +
                    std::strerror(err) + ".");
}

[[noreturn]] void ThrowFs(const char* what, const std::string& path, const std::error_code& ec) {
  // Only these two categories carry errno numbers; a value from another category would be given
  // the wrong meaning.
  if (ec.category() == std::generic_category() || ec.category() == std::system_category())
    ThrowErrno(what, path, ec.value());
  throw IOException(std::string(what) + " failed for " + Quote(path) + ": " + ec.message() + ".");
}

FilePtr Open(const std::string& path, const char* mode) {
  RequirePath(path);
  std::error_code ec;
  // Tested first because fopen can open a folder for reading and fail only at the first read, with
  // a less clear error.
  if (fs::is_directory(path, ec))
    throw IOException("Access to the path " + Quote(path) + " is denied: it is a directory.");
  errno = 0;
  FilePtr f(std::fopen(path.c_str(), mode), &std::fclose);
  if (!f) ThrowErrno("Open", path, errno);
  return f;
}

// Mode "wb" empties the target before the first byte is written, so a failure part way leaves a
// short file. Use ReplaceAtomically where the old content must survive that.
void WriteBytes(const std::string& path, const char* mode, const void* data, size_t size) {
  FilePtr f = Open(path, mode);
  // With size 0 the data pointer may be null, so fwrite is skipped; opening has already created or
  // emptied the file.
  if (size && std::fwrite(data, 1, size, f.get()) != size) ThrowErrno("Write", path, errno);
  // Close explicitly: a failed flush on close is a failed write.
  FILE* raw = f.release();
  if (std::fclose(raw) != 0) ThrowErrno("Write", path, errno);
}

void RequireDirectory(const std::string& path) {
  RequirePath(path);
  std::error_code ec;
  if (!fs::is_directory(path, ec))
    throw IOException("Could not find a part of the path " + Quote(path) + ".");
}

// Decodes to whole characters so that '?' matches one character rather than one byte. An invalid
// byte becomes a unit of its own in the surrogate range, 0xFF giving 0xDCFF, and the scan moves on
// by one byte.
std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    Utf8Step st = DecodeUtf8(s, i);
    out += st.valid ? st.codePoint : char32_t(0xDC00 + static_cast<unsigned char>(s[i]));
    i += st.valid ? st.length : 1;
  }
  return out;
}

// Classic wildcard match with backtracking to the last '*'.
bool Matches(std::string_view name, std::string_view pattern) {
  if (pattern == "*" || pattern == "*.*") return true;  // "*.*" is "*" as in .NET
  std::u32string n = CodePoints(name), p = CodePoints(pattern);
  // star is the position of the last '*' met in the pattern, and mark is where the name text that
  // it has not yet absorbed begins.
  size_t ni = 0, pi = 0, star = std::u32string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++ni, ++pi;
    } else if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::u32string::npos) {
      // Lets the last '*' absorb one more character and retries what follows it. For "abab"
      // against "*ab", the first "ab" matches but leaves name over; mark moves to 1, where 'b'
      // fails, then to 2, where the final "ab" fits.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  // The name is used up, so only stars, which can match nothing, may be left: "a*" accepts "a".
  return pi == p.size();
}

// Appends to out the entries of dir whose names match. The pattern filters results only: a
// recursive search also enters folders whose own names do not match.
void Collect(const std::string& dir, const std::string& pattern, bool recursive,
             bool wantDirectories, std::vector<std::string>& out) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) ThrowFs("Listing", dir, ec);
  std::vector<std::string> subdirs;
  for (; it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code ignore;
    // Follows links, so a link to a folder is listed as a folder though not entered, and a
    // dangling link is listed among the files.
    const bool isDir = it->is_directory(ignore);
    if (isDir == wantDirectories && Matches(name, pattern)) out.push_back(Path::Combine(dir, name));
    // Do not follow links into directories: a link cycle would never end.
    if (recursive && isDir && !it->is_symlink(ignore)) subdirs.push_back(Path::Combine(dir, name));
  }
  // A failed increment turns the iterator into the end iterator and leaves the loop normally;
  // without this check a partial listing would pass for a full one.
  if (ec) ThrowFs("Listing", dir, ec);
  for (auto& sub : subdirs) Collect(sub, pattern, true, wantDirectories, out);
}

std::vector<std::string> List(const std::string& path, const std::string& pattern,
                              SearchOption option, bool wantDirectories) {
  RequireDirectory(path);
  std::vector<std::string> out;
  // An empty pattern matches nothing, but the folder must still exist.
  if (pattern.empty()) return out;
  Collect(path, pattern, option == SearchOption::AllDirectories, wantDirectories, out);
  // The system returns entries in no fixed order; sorting by bytes makes results repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Shifting by 20 counts in units of 1048576 bytes, so 16 gives 16777216. A value outside the enum
// gets 0, which makes the bounded read refuse any file with content.
size_t MaxFileBytes(FileKind kind) {
  switch (kind) {
    case FileKind::InputScript: return size_t(16) << 20;
    case FileKind::SaveRecord: return size_t(1) << 20;
    case FileKind::ChatLog: return size_t(64) << 20;
    case FileKind::Preferences: return size_t(16) << 20;
    case FileKind::DataAsset: return size_t(64) << 20;
    case FileKind::StoreState: return size_t(1) << 20;
  }
  return 0;
}

const char* FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::InputScript: return "input script";
    case FileKind::SaveRecord: return "save record";
    case FileKind::ChatLog: return "chat log";
    case FileKind::Preferences: return "preferences file";
    case FileKind::DataAsset: return "data file";
    case FileKind::StoreState: return "store state file";
  }
  return "file";
}

// ---- File

std::vector<uint8_t> File::ReadAllBytes(const std::string& path, FileKind kind) {
  RequirePath(path);
  const size_t limit = MaxFileBytes(kind);
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
  errno = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) ThrowErrno("Open", path, errno);
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // name is pointed elsewhere meanwhile.
  if (::fstat(fd, &st) != 0) ThrowErrno("Open", path, errno);
  if (!S_ISREG(st.st_mode))
    throw IOException("Refused " + Quote(path) + " as " + FileKindName(kind) +
                      ": it is not a regular file.");
  auto tooLarge = [&] {
    return IOException("Refused " + Quote(path) + " as " + FileKindName(kind) + ": larger than " +
                       std::to_string(limit) + " bytes.");
  };
  // Refuses early, before memory is reserved for the reported size. A file of exactly the limit is
  // accepted.
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > limit) throw tooLarge();
  // Non-blocking mode was needed only for the open; the reads below expect to wait for data.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::vector<uint8_t> bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the call before any data came, so the read is simply repeated.
      if (errno == EINTR) continue;
      ThrowErrno("Read", path, errno);
    }
    if (n == 0) break;
    // Counted as read: a file can grow, or report no size at all.
    if (bytes.size() + static_cast<size_t>(n) > limit) throw tooLarge();
    bytes.insert(bytes.end(), buf, buf + n);
  }
  return bytes;
}

std::string File::ReadAllText(const std::string& path, FileKind kind) {
  return TextReader(ReadAllBytes(path, kind)).ReadToEnd();
}

// Takes the whole file whatever its size; callers that need a bound use the overload with a
// FileKind.
std::vector<uint8_t> File::ReadAllBytes(const std::string& path) {
  FilePtr f = Open(path, "rb");
  std::vector<uint8_t> bytes;
  uint8_t buf[1 << 16];
  // Read in chunks rather than trusting the size: some files do not report one.
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.insert(bytes.end(), buf, buf + n);
  if (std::ferror(f.get())) ThrowErrno("Read", path, errno);
  return bytes;
}

std::string File::ReadAllText(const std::string& path) {
  return TextReader(ReadAllBytes(path)).ReadToEnd();
}

std::vector<std::string> File::ReadAllLines(const std::string& path) {
  TextReader reader(ReadAllBytes(path));
  std::vector<std::string> lines;
  while (auto line = reader.ReadLine()) lines.push_back(std::move(*line));
  return lines;
}

void File::WriteAllText(const std::string& path, std::string_view text) {
  WriteBytes(path, "wb", text.data(), text.size());
}

void File::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteBytes(path, "wb", bytes.data(), bytes.size());
}

void File::WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  // The last line is ended too: "a" and "b" give "a\nb\n", and an empty list gives an empty file.
  for (auto& l : lines) text.append(l).append("\n");
  WriteAllText(path, text);
}

void File::AppendAllText(const std::string& path, std::string_view text) {
  WriteBytes(path, "ab", text.data(), text.size());
}

bool File::Exists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  auto st = fs::status(path, ec);
  // Links are followed, so a dangling link does not exist here, while a pipe or device does. A
  // failed lookup also answers false.
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

void File::Delete(const std::string& path) {
  RequirePath(path);
  std::error_code ec;
  // Looks at the link itself, so deleting a link, even a dangling one or one to a folder, removes
  // the link and not its target.
  auto st = fs::symlink_status(path, ec);
  if (!fs::exists(st)) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
      throw IOException("Could not find a part of the path " + Quote(path) + ".");
    // Deleting a file that is already gone succeeds, provided its folder exists.
    return;
  }
  if (fs::is_directory(st))
    throw IOException("Access to the path " + Quote(path) + " is denied: it is a directory.");
  // False without an error means the file vanished after the check above, which counts as deleted.
  if (!fs::remove(path, ec) && ec) ThrowFs("Delete", path, ec);
}

void File::Copy(const std::string& source, const std::string& dest, bool overwrite) {
  RequirePath(source);
  RequirePath(dest);
  // Exists is false for a folder as well as for nothing, so the two are told apart here to give
  // the right message.
  if (!Exists(source)) {
    std::error_code ec;
    if (fs::is_directory(source, ec))
      throw IOException("Access to the path " + Quote(source) + " is denied: it is a directory.");
    ThrowNotFound(source);
  }
  std::error_code ec;
  if (fs::exists(dest, ec)) {
    if (!overwrite) throw IOException("The file " + Quote(dest) + " already exists.");
    if (fs::is_directory(dest, ec))
      throw IOException("Access to the path " + Quote(dest) + " is denied: it is a directory.");
    if (fs::equivalent(source, dest, ec)) return;  // copying onto itself would truncate it
  }
  auto opts = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  if (!fs::copy_file(source, dest, opts, ec) && ec) ThrowFs("Copy", dest, ec);
}

void File::Move(const std::string& source, const std::string& dest, bool overwrite) {
  RequirePath(source);
  RequirePath(dest);
  if (!Exists(source)) ThrowNotFound(source);
  std::error_code ec;
  if (fs::exists(dest, ec)) {
    // Tested before the overwrite rule, so moving a file to its own path succeeds in either mode;
    // Copy without overwrite reports that the target exists.
    if (fs::equivalent(source, dest, ec)) return;
    if (!overwrite) throw IOException("The file " + Quote(dest) + " already exists.");
    if (fs::is_directory(dest, ec))
      throw IOException("Access to the path " + Quote(dest) + " is denied: it is a directory.");
  }
  fs::rename(source, dest, ec);
  // A rename cannot cross file systems, so the file is copied and then deleted. Copy throws on
  // failure, which keeps the source until its content has arrived. Overwriting is allowed because
  // the target was already checked above.
  if (ec == std::errc::cross_device_link) {
    Copy(source, dest, true);
    Delete(source);
    return;
  }
  if (ec) ThrowFs("Move", dest, ec);
}

// ---- Directory

bool Directory::Exists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void Directory::CreateDirectory(const std::string& path) {
  RequirePath(path);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return;
  fs::create_directories(path, ec);
  if (ec) {
    // Either code can come back when a plain file stands where the folder, or one of its parents,
    // should go.
    if (ec == std::errc::file_exists || ec == std::errc::not_a_directory)
      throw IOException("Cannot create " + Quote(path) + ": a file is in the way.");
    ThrowFs("Create directory", path, ec);
  }
}

std::vector<std::string> Directory::GetFiles(const std::string& path,
                                             const std::string& searchPattern,
                                             SearchOption option) {
  return List(path, searchPattern, option, false);
}

std::vector<std::string> Directory::GetDirectories(const std::string& path,
                                                   const std::string& searchPattern,
                                                   SearchOption option) {
  return List(path, searchPattern, option, true);
}

void Directory::Delete(const std::string& path, bool recursive) {
  RequirePath(path);
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (!fs::exists(st))
    throw IOException("Could not find a part of the path " + Quote(path) + ".");
  // The status was read without following links, so a link to a folder is refused here and its
  // target is left alone.
  if (!fs::is_directory(st)) throw IOException("The directory name " + Quote(path) + " is invalid.");
  if (recursive) {
    // Links inside the tree are removed as links, not followed. A failure part way leaves the tree
    // partly deleted.
    fs::remove_all(path, ec);
    if (ec) ThrowFs("Delete", path, ec);
    return;
  }
  if (!fs::is_empty(path, ec)) throw IOException("The directory " + Quote(path) + " is not empty.");
  fs::remove(path, ec);
  if (ec) ThrowFs("Delete", path, ec);
}

// ---- Path

namespace {
bool IsSep(char c) { return c == Path::DirectorySeparatorChar; }

// Gives a view into path, which must outlive it. A trailing separator leaves an empty name: "a/b/"
// gives "".
std::string_view FileNamePart(std::string_view path) {
  size_t i = path.find_last_of('/');
  return i == std::string_view::npos ? path : path.substr(i + 1);
}
}  // namespace

bool Path::IsPathRooted(std::string_view path) { return !path.empty() && IsSep(path[0]); }

std::string Path::Combine(std::initializer_list<std::string_view> parts) {
  // Start from the last rooted part; everything before it is discarded.
  auto start = parts.begin();
  for (auto it = parts.begin(); it != parts.end(); ++it)
    if (IsPathRooted(*it)) start = it;
  std::string out;
  // Empty parts are skipped and an existing separator is not doubled: "a", "/b", "", "c" give
  // "/b/c", and "a/", "b" give "a/b".
  for (auto it = start; it != parts.end(); ++it) {
    if (it->empty()) continue;
    if (!out.empty() && !IsSep(out.back())) out += DirectorySeparatorChar;
    out.append(*it);
  }
  return out;
}

std::string Path::Combine(std::string_view a, std::string_view b) { return Combine({a, b}); }
std::string Path::Combine(std::string_view a, std::string_view b, std::string_view c) {
  return Combine({a, b, c});
}
std::string Path::Combine(std::string_view a, std::string_view b, std::string_view c,
                          std::string_view d) {
  return Combine({a, b, c, d});
}

std::string Path::GetFileName(std::string_view path) { return std::string(FileNamePart(path)); }

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
  std::string_view name = FileNamePart(path);
  size_t dot = name.find_last_of('.');
  // Cuts at the last dot only: "archive.tar.gz" gives "archive.tar", and ".profile" gives an empty
  // name.
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string Path::GetExtension(std::string_view path) {
  std::string_view name = FileNamePart(path);
  size_t dot = name.find_last_of('.');
  // The result keeps its dot, and a dot at the very end counts as no extension, so HasExtension is
  // false for "a.".
  if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
  return std::string(name.substr(dot));
}

bool Path::HasExtension(std::string_view path) { return !GetExtension(path).empty(); }

std::string Path::GetDirectoryName(std::string_view path) {
  // A leading separator is protected from both trimming loops: "/a/b" gives "/a" and "/a" gives
  // "/", while "/" itself and a bare "a" give an empty string.
  const size_t root = IsPathRooted(path) ? 1 : 0;
  size_t end = path.size();
  if (end <= root) return "";
  while (end > root && !IsSep(path[--end])) {
  }
  // Trailing separators of the parent go too ("a//b" gives "a").
  while (end > root && IsSep(path[end - 1])) --end;
  std::string out;
  // Runs of separators inside the result shrink to one: "/a//b/c" gives "/a/b".
  for (size_t i = 0; i < end; ++i)
    if (!(IsSep(path[i]) && !out.empty() && IsSep(out.back()))) out += path[i];
  return out;
}

std::string Path::ChangeExtension(std::string_view path,
                                  std::optional<std::string_view> extension) {
  std::string_view stem = path;
  for (size_t i = path.size(); i-- > 0;) {
    if (path[i] == '.') {
      stem = path.substr(0, i);
      break;
    }
    // Stops at the last separator, so a dot in a folder name is not mistaken for an extension:
    // "v1.2/readme" with "txt" becomes "v1.2/readme.txt".
    if (IsSep(path[i])) break;
  }
  std::string out(stem);
  // No value strips the extension, "a.txt" giving "a", whereas an empty string leaves the dot,
  // giving "a.". An empty path stays empty.
  if (extension && !path.empty()) {
    if (extension->empty() || extension->front() != '.') out += '.';
    out.append(*extension);
  }
  return out;
}

namespace {
std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}
}  // namespace

void File::ReplaceAtomically(const std::string& path, const void* data, size_t size) {
  // Lies beside the target so that the rename stays within one file system. The name is fixed, so
  // only one writer may replace a given path at a time; a leftover from an earlier run is emptied
  // on opening.
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw IOException(ErrnoText("Could not create", temp));
  auto fail = [&](const std::string& what) {
    // Built first, because close and unlink may overwrite the errno that the text reports.
    std::string message = ErrnoText(what, temp);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw IOException(message);
  };
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  // One write may take fewer bytes than asked, so the loop continues from where it stopped.
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("Could not write");
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file with missing content.
  if (::fsync(fd) != 0) fail("Could not flush");
  int closed = ::close(fd);
  // Cleared before the result is tested, so fail does not close the same descriptor twice.
  fd = -1;
  if (closed != 0) fail("Could not close");
  // Readers of path see either the old content or the complete new one. On failure the temporary
  // file is removed and the old target stays.
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("Could not rename over '" + path + "' from");
  // The rename itself lasts only once the folder is flushed; failing that is not fatal.
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent text, so the working directory is flushed instead.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace engine
