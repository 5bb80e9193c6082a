#pragma once
// System.IO's File, Directory and Path as the game uses them, with .NET's behaviour on a
// Unix host: '/' is the only separator and names are case-sensitive. Failures throw
// IOException with a message naming the path.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SearchOption { TopDirectoryOnly, AllDirectories };

// What the game reads from outside, each with the largest file it accepts. A file larger
// than its kind's limit is refused rather than read: nothing real comes close.
enum class FileKind { InputScript, SaveRecord, ChatLog, Preferences, DataAsset, StoreState };
size_t MaxFileBytes(FileKind kind);
const char* FileKindName(FileKind kind);

class File {
 public:
  // Text is UTF-8; reading honours a byte-order mark (UTF-8 and UTF-16) as .NET does.
  static std::string ReadAllText(const std::string& path);
  static std::vector<uint8_t> ReadAllBytes(const std::string& path);
  // Reads only a regular file of at most MaxFileBytes(kind), counting what it reads rather
  // than trusting a reported size. A FIFO, a device or a directory is refused at once
  // (opening never blocks), as is a larger file: IOException naming the path and why.
  static std::vector<uint8_t> ReadAllBytes(const std::string& path, FileKind kind);
  static std::string ReadAllText(const std::string& path, FileKind kind);
  // Writes a sibling temporary file, flushes it to the disk and renames it over `path`,
  // so a crash leaves either the old file or the new one, never a torn one. On failure
  // the temporary is removed, the old file stays, and IOException is thrown.
  static void ReplaceAtomically(const std::string& path, const void* data, size_t size);
  static std::vector<std::string> ReadAllLines(const std::string& path);
  // Writing creates or truncates the file; UTF-8 without a byte-order mark.
  static void WriteAllText(const std::string& path, std::string_view text);
  static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
  // Each line is followed by "\n", the Unix newline.
  static void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
  static void AppendAllText(const std::string& path, std::string_view text);
  // False for directories, empty paths and anything that cannot be checked.
  static bool Exists(const std::string& path);
  // A missing file is not an error; a missing folder is.
  static void Delete(const std::string& path);
  static void Copy(const std::string& source, const std::string& dest, bool overwrite = false);
  static void Move(const std::string& source, const std::string& dest, bool overwrite = false);
};

class Directory {
 public:
  static bool Exists(const std::string& path);
  // Creates every missing parent; an existing directory is fine.
  static void CreateDirectory(const std::string& path);
  // Paths are `path` joined with each name, sorted by byte order for determinism. The
  // pattern matches names with '*' (any run) and '?' (one character).
  static std::vector<std::string> GetFiles(const std::string& path,
                                           const std::string& searchPattern = "*",
                                           SearchOption option = SearchOption::TopDirectoryOnly);
  static std::vector<std::string> GetDirectories(
      const std::string& path, const std::string& searchPattern = "*",
      SearchOption option = SearchOption::TopDirectoryOnly);
  static void Delete(const std::string& path, bool recursive = false);
};

// Pure string operations; nothing here touches the disk.
class Path {
 public:
  static constexpr char DirectorySeparatorChar = '/';
  static constexpr char AltDirectorySeparatorChar = '/';
  static constexpr char PathSeparator = ':';

  // Empty parts are skipped and a rooted part discards everything before it.
  static std::string Combine(std::string_view a, std::string_view b);
  static std::string Combine(std::string_view a, std::string_view b, std::string_view c);
  static std::string Combine(std::string_view a, std::string_view b, std::string_view c,
                             std::string_view d);
  static std::string Combine(std::initializer_list<std::string_view> parts);
  static std::string GetFileName(std::string_view path);
  static std::string GetFileNameWithoutExtension(std::string_view path);
  // With the dot; empty when there is none or the name ends with the dot.
  static std::string GetExtension(std::string_view path);
  static bool HasExtension(std::string_view path);
  // Empty for a root or a bare name (where .NET gives null or "").
  static std::string GetDirectoryName(std::string_view path);
  // nullopt removes the extension and its dot; "" leaves a trailing dot, as .NET does.
  static std::string ChangeExtension(std::string_view path,
                                     std::optional<std::string_view> extension);
  static bool IsPathRooted(std::string_view path);
};

}  // namespace engine
