#pragma once
// The media list's text file: the documents the player made or that came from the file,
// one block each (index, title and body lines behind their markers), rewritten whole
// through the engine's atomic replace at every save.
//
// Titles and bodies are escaped as the chat log escapes its values (backslash, line
// breaks and the marker character '@'), so a line break or a marker typed into a document
// can neither cut it nor forge another. A file is read escaped from the line that equals
// the header on; a file without that line is read raw, as the format always was.
//
// A damaged file (a bad index line, bad UTF-8 or UTF-16, a cut block, a text or file over
// its limit) keeps the documents read before the damage, is reported once and is not
// changed by reading; before the next save replaces it, it is moved aside as
// "<path>.corrupt-N", as the saved preferences do.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MediaListScreen;

struct MediaListDocument {
  std::string title;
  std::string body;
  bool operator==(const MediaListDocument&) const = default;
};

// What a file's bytes read as: the documents before any damage, and the damage.
struct MediaListReading {
  std::vector<MediaListDocument> documents;
  bool damaged = false;
  std::string damage;  // the first damage, with its line; empty when there is none
};

class MediaListFile : public engine::MonoBehaviour {
  ENGINE_OBJECT(MediaListFile, engine::MonoBehaviour)

 public:
  static constexpr const char* kHeader = "# Media list, escaped values";
  static constexpr const char* kIndexMarker = "@index: ";
  static constexpr const char* kTitleMarker = "@title: ";
  static constexpr const char* kBodyMarker = "@body: ";
  static constexpr const char* kPathSeparator = "/";
  static constexpr size_t kMaxFileBytes = 4u << 20;
  static constexpr size_t kMaxTextBytes = 64u << 10;

  engine::Ref<MediaListScreen> screen;
  std::string folderName = "MediaList";
  std::string fileName = "documents";
  std::string extension = ".txt";
  std::string path;
  int recordIndex = 0;
  std::string readTitle;
  std::string readBody;

  void Start() override;

  // Builds `path`; a missing file is created with the header only.
  void EnsureFile();
  // Adds every document of the file to the screen; never writes the file.
  void Load();
  // Rewrites the file with the screen's saved documents. A file that read as damaged is
  // moved aside first; when it cannot be, nothing is written. False when nothing was.
  bool Save();

  // Whether Load found damage that the next save must keep.
  bool damaged() const { return damaged_; }

  static MediaListReading Read(std::span<const uint8_t> bytes);
  // The whole file for these documents, each with its position in `indices`.
  static std::string Format(const std::vector<MediaListDocument>& documents, const std::vector<int>& indices);
  // A text too long to be read back; the message says which.
  static bool TooLong(const MediaListDocument& d, std::string* why = nullptr);

  static void Declare(engine::Declaration<MediaListFile>& d);

 private:
  std::string ComposedPath() const;
  void TakeScreen();
  bool damaged_ = false;
};

}  // namespace game
