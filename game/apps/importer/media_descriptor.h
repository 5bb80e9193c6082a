#pragma once
// The user media folder as outside input: descriptor files read into entry values, item
// folders collected from a scan, and item paths built only from names that cannot leave
// the folder. Nothing here touches a scene, so the importer and the fuzz target share it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The values a descriptor's lines set; they carry over between lines and files.
struct DescriptorValues {
  std::string title;
  std::string text;
  std::string imageFile;
  std::string kind;
  std::string file;
  bool operator==(const DescriptorValues&) const = default;
};

class MediaDescriptor {
 public:
  static constexpr const char* kTitleKey = "Title:";
  static constexpr const char* kTextKey = "Text:";
  static constexpr const char* kImageKey = "Image:";
  static constexpr const char* kKindKey = "Kind:";
  static constexpr const char* kFileKey = "File:";
  static constexpr size_t kMaxBytes = 64u * 1024;

  // Decodes the bytes (a byte-order mark picks the encoding) and applies each line to
  // `current`; every file line appends a copy of `current` to `entries`. Bytes over
  // kMaxBytes are refused whole: false with `error` set, nothing applied.
  static bool Read(std::span<const uint8_t> bytes, DescriptorValues& current,
                   std::vector<DescriptorValues>& entries, std::string& error);
  // The same for a file; an unreadable or oversized file is refused the same way.
  static bool ReadFile(const std::string& path, DescriptorValues& current,
                       std::vector<DescriptorValues>& entries, std::string& error);
};

struct MediaFolderScan {
  // Existing descriptor paths, one per item folder, in byte order.
  std::vector<std::string> descriptors;
  // One line per skipped folder or file.
  std::vector<std::string> reports;
};

class UserMediaFolder {
 public:
  static constexpr size_t kMaxItems = 1000;
  static constexpr size_t kMaxTitleLength = 256;
  static constexpr const char* kSkippedName = "readme";

  // Every folder under `mediaFolder` holding a file with `extension` (compared without
  // regard to case) gives its descriptor once, when that descriptor exists; a folder
  // whose matching files are all the skipped name is left out silently.
  static MediaFolderScan Scan(const std::string& mediaFolder, const std::string& descriptorName,
                              const std::string& extension);
  // Why a title, kind or file name may not be part of a path; nothing when it may.
  static std::optional<std::string> RejectName(std::string_view name, size_t maxLength = kMaxTitleLength);
  // mediaFolder + kind / title / file, each checked by RejectName, and whose canonical form
  // (links resolved) stays under the canonical media folder. Nothing, with `error` set,
  // otherwise.
  static std::optional<std::string> ItemPath(const std::string& mediaFolder, const std::string& kind,
                                             const std::string& title, const std::string& file,
                                             std::string& error);
  // Whether `path`'s canonical form is `folder`'s canonical form or below it.
  static bool StaysUnder(const std::string& folder, const std::string& path);
};

}  // namespace game
