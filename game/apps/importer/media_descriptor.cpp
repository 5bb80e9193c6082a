/*
 * Turns a folder of descriptor files into entry values and item paths, keeping no state of its
 * own. Scan groups the listed files by directory and yields one descriptor path per folder.
 * ReadFile loads such a path, at most one byte past the cap, and passes the bytes to Read, which
 * matches keys line by line into values the caller owns and passes in again for the next file.
 * ItemPath joins an entry's names once RejectName has passed each one, then has StaysUnder compare
 * the canonical forms. Refusals come back as text for the caller to report.
 */
#include "game/apps/importer/media_descriptor.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/io/file.h"
#include "engine/io/text_reader.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Left to right without rescanning, so removing one key never forms another to remove.
std::string Without(const std::string& line, std::string_view key) {
  // Every occurrence goes, not just the first: "Title:One Title:Two" without "Title:" gives "One
  // Two". The key must not be empty, since an empty match would never move `from` forward and the
  // loop would not end.
  std::string out;
  size_t from = 0;
  for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, from)) {
    out.append(line, from, at - from);
    from = at + key.size();
  }
  out.append(line, from);
  return out;
}

// Only A to Z change, whatever the locale, so the bytes of a non-ASCII letter must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap round for a name shorter than the
  // suffix.
  return s.size() >= suffix.size() && EqualsIgnoringCase(s.substr(s.size() - suffix.size()), suffix);
}

std::optional<fs::path> Canonical(const std::string& path) {
  // Links are resolved in the part of the path that exists and the rest is normalised as text, so
  // a missing file still gets a form to compare. A bare root such as "/" has no relative part and
  // stays as it is.
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return std::nullopt;
  // A trailing separator would leave an empty last part.
  if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p;
}

}  // namespace

// A key counts anywhere in a line, not only at its start, so "File:Text: a" sets the text and adds
// no entry. Since `current` is kept, one title and kind followed by two file lines give two
// entries that differ only in `file`. Lines without a key are ignored.
bool MediaDescriptor::Read(std::span<const uint8_t> bytes, DescriptorValues& current,
                           std::vector<DescriptorValues>& entries, std::string& error) {
  if (bytes.size() > kMaxBytes) {
    error = "descriptor larger than " + std::to_string(kMaxBytes) + " bytes";
    return false;
  }
  engine::TextReader reader(bytes);
  // The first key a line holds decides, in this order.
  const std::array<std::pair<const char*, std::string DescriptorValues::*>, 5> keys{{
      {kTitleKey, &DescriptorValues::title},
      {kTextKey, &DescriptorValues::text},
      {kImageKey, &DescriptorValues::imageFile},
      {kKindKey, &DescriptorValues::kind},
      {kFileKey, &DescriptorValues::file},
  }};
  while (std::optional<std::string> line = reader.ReadLine()) {
    for (const auto& [key, field] : keys) {
      if (line->find(key) == std::string::npos) continue;
      current.*field = Without(*line, key);
      if (field == &DescriptorValues::file) entries.push_back(current);
      break;
    }
  }
  return true;
}

bool MediaDescriptor::ReadFile(const std::string& path, DescriptorValues& current,
                               std::vector<DescriptorValues>& entries, std::string& error) {
  std::error_code ec;
  // The error_code form reports failure by returning false instead of throwing, and directories
  // and devices are turned away before the open.
  if (!fs::is_regular_file(path, ec)) {
    error = "'" + path + "' is not a readable file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "'" + path + "' cannot be opened";
    return false;
  }
  // One byte past the cap tells an oversized file without trusting its reported size.
  std::vector<uint8_t> bytes(kMaxBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
  // normal case here, so only the bad bit counts as a failure.
  if (in.bad()) {
    error = "'" + path + "' cannot be read";
    return false;
  }
  // A file of exactly 65536 bytes passes; a larger one arrives as 65537 bytes and is refused by
  // Read, whose message then gains the path.
  if (!Read(bytes, current, entries, error)) {
    error = "'" + path + "': " + error;
    return false;
  }
  return true;
}

MediaFolderScan UserMediaFolder::Scan(const std::string& mediaFolder, const std::string& descriptorName,
                                      const std::string& extension) {
  MediaFolderScan scan;
  std::vector<std::string> files;
  try {
    files = engine::Directory::GetFiles(mediaFolder, "*", engine::SearchOption::AllDirectories);
  } catch (const std::exception& e) {
    scan.reports.push_back(std::string("media folder cannot be listed: ") + e.what());
    return scan;
  }
  const std::string wanted = descriptorName + extension;
  const std::string skipped = std::string(kSkippedName) + extension;
  // Per folder: its descriptor's real name (empty when none) and whether a stray file matched.
  struct Folder {
    std::string descriptor;
    bool stray = false;
  };
  std::map<std::string, Folder> folders;
  for (const std::string& file : files) {
    const std::string name = engine::Path::GetFileName(file);
    if (!EndsWithIgnoringCase(name, extension) || EqualsIgnoringCase(name, skipped)) continue;
    // A folder enters the map only through a file that got past the filter above, so one with no
    // such file is neither listed nor reported.
    Folder& folder = folders[engine::Path::GetDirectoryName(file)];
    if (EqualsIgnoringCase(name, wanted)) {
      // Where a file system tells "Info.txt" from "info.txt" and a folder holds both, the one
      // listed first is kept.
      if (folder.descriptor.empty()) folder.descriptor = file;
    } else {
      folder.stray = true;
    }
  }
  for (const auto& [dir, folder] : folders) {
    if (folder.descriptor.empty()) {
      scan.reports.push_back("'" + dir + "' holds no " + wanted + "; skipped");
      continue;
    }
    if (!StaysUnder(mediaFolder, folder.descriptor)) {
      scan.reports.push_back("'" + folder.descriptor + "' leads outside the media folder; skipped");
      continue;
    }
    // Tested before the push, so exactly kMaxItems descriptors pass without a report and the next
    // one ends the loop.
    if (scan.descriptors.size() == kMaxItems) {
      scan.reports.push_back("more than " + std::to_string(kMaxItems) + " items; the rest are skipped");
      break;
    }
    scan.descriptors.push_back(folder.descriptor);
  }
  return scan;
}

// The result is the end of a sentence that the caller starts with the name. The length is counted
// in bytes, and ".." is refused even inside a name, as in "a..b".
std::optional<std::string> UserMediaFolder::RejectName(std::string_view name, size_t maxLength) {
  if (name.empty()) return "is empty";
  if (name.size() > maxLength) return "is longer than " + std::to_string(maxLength) + " characters";
  if (name == "." || name == "..") return "names a relative folder";
  if (name.find("..") != std::string_view::npos) return "holds '..'";
  for (char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative and look like control characters;
    // as unsigned they let UTF-8 names through.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "holds a path separator";
    if (u < 0x20 || u == 0x7f) return "holds a control character";
  }
  if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return "starts with a drive prefix";
  return std::nullopt;
}

std::optional<std::string> UserMediaFolder::ItemPath(const std::string& mediaFolder, const std::string& kind,
                                                     const std::string& title, const std::string& file,
                                                     std::string& error) {
  const std::array<std::pair<const char*, const std::string*>, 3> parts{{
      {"kind", &kind}, {"title", &title}, {"file name", &file}}};
  for (const auto& [what, value] : parts) {
    if (std::optional<std::string> why = RejectName(*value)) {
      error = std::string("the ") + what + " '" + *value + "' " + *why;
      return std::nullopt;
    }
  }
  std::string path = mediaFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += kind + "/" + title + "/" + file;
  // Clean names are not enough: a kind or title folder may itself be a link to another place,
  // which shows only in the canonical form.
  if (!StaysUnder(mediaFolder, path)) {
    error = "'" + path + "' leads outside the media folder";
    return std::nullopt;
  }
  return path;
}

// A path that cannot be made canonical counts as outside. A target that runs out of parts before
// the root does is above it and fails too.
bool UserMediaFolder::StaysUnder(const std::string& folder, const std::string& path) {
  std::optional<fs::path> root = Canonical(folder);
  std::optional<fs::path> target = Canonical(path);
  if (!root || !target) return false;
  // Compared part by part, so "/a/bc" is not under "/a/b".
  auto r = root->begin();
  auto t = target->begin();
  for (; r != root->end(); ++r, ++t) {
    if (t == target->end() || *r != *t) return false;
  }
  return true;
}

}  // namespace game
