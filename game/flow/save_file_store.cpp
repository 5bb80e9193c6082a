#include "game/flow/save_file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/file.h"

namespace game {

namespace {

std::optional<std::string>& Folder() {
  static std::optional<std::string> folder;
  return folder;
}

[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] {
                                        Folder().reset();
                                        SaveFileStore::currentInt = 0;
                                        SaveFileStore::currentFloat = 0.0f;
                                        SaveFileStore::currentString.clear();
                                        SaveFileStore::currentFourth = SaveValue{};
                                        SaveFileStore::currentFifth = SaveValue{};
                                      }),
                                      true);

enum class Kind { Int, Float, String, Fourth, Fifth, None };

Kind KindOf(const std::string& kind) {
  if (kind == SaveFileStore::kIntKind) return Kind::Int;
  if (kind == SaveFileStore::kFloatKind) return Kind::Float;
  if (kind == SaveFileStore::kStringKind) return Kind::String;
  if (kind == SaveFileStore::kFourthKind) return Kind::Fourth;
  if (kind == SaveFileStore::kFifthKind) return Kind::Fifth;
  return Kind::None;
}

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

// Writes a sibling temporary file, flushes it to the disk and renames it over `path`, so
// a crash leaves either the old file or the new one, never a torn one.
void ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw engine::IOException(ErrnoText("Could not create", temp));
  auto fail = [&](const std::string& what) {
    std::string message = ErrnoText(what, temp);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw engine::IOException(message);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("Could not write");
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail("Could not flush");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail("Could not close");
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("Could not rename over '" + path + "' from");
  // The rename itself lasts only once the folder is flushed; failing that is not fatal.
  std::string dir = std::filesystem::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void ResetAsMissing() {
  SaveFileStore::currentInt = 0;
  SaveFileStore::currentFloat = 0.0f;
  SaveFileStore::currentString.clear();
  SaveFileStore::currentFourth = SaveValue{};
}

}  // namespace

const std::string& SaveFileStore::folderPath() {
  if (!Folder()) Folder() = engine::Application::persistentDataPath();
  return *Folder();
}

std::string SaveFileStore::PathOf(const std::string& key) {
  return folderPath() + kFilePrefix + key + kFileSuffix;
}

void SaveFileStore::Write(const std::string& kind, const std::string& key) {
  const std::string path = PathOf(key);
  SaveFileRecord record;
  switch (KindOf(kind)) {
    case Kind::Int: record.intValue = currentInt; break;
    case Kind::Float: record.floatValue = currentFloat; break;
    case Kind::String: record.stringValue = currentString; break;
    case Kind::Fourth: record.fourthValue = currentFourth; break;
    case Kind::Fifth: record.fifthValue = currentFifth; break;
    case Kind::None: break;
  }
  // Serialised before the file is touched: a value that cannot be stored loses nothing.
  ReplaceFile(path, record.Serialize());
}

void SaveFileStore::Read(const std::string& kind, const std::string& key) {
  const std::string path = PathOf(key);
  if (!engine::File::Exists(path)) {
    ResetAsMissing();
    return;
  }
  SaveFileRecord record;
  try {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes)
      throw engine::FormatException(std::to_string(size) + " bytes, too large for a save record");
    record = SaveFileRecord::Deserialize(engine::File::ReadAllBytes(path));
  } catch (const engine::FormatException& e) {
    engine::Debug::LogWarning("Save file '" + path + "' is unreadable and is read as missing (" + e.what() + ")");
    ResetAsMissing();
    return;
  }
  switch (KindOf(kind)) {
    case Kind::Int: currentInt = record.intValue; break;
    case Kind::Float: currentFloat = record.floatValue; break;
    case Kind::String: currentString = record.stringValue.value_or(std::string()); break;
    case Kind::Fourth: currentFourth = record.fourthValue; break;
    case Kind::Fifth: currentFifth = record.fifthValue; break;
    case Kind::None: break;
  }
}

void SaveFileStore::SaveInt(const std::string& key, int value) {
  currentInt = value;
  Write(kIntKind, key);
}
void SaveFileStore::SaveFloat(const std::string& key, float value) {
  currentFloat = value;
  Write(kFloatKind, key);
}
void SaveFileStore::SaveString(const std::string& key, const std::string& value) {
  currentString = value;
  Write(kStringKind, key);
}
void SaveFileStore::SaveFourth(const std::string& key, const SaveValue& value) {
  currentFourth = value;
  Write(kFourthKind, key);
}
void SaveFileStore::SaveFifth(const std::string& key, const SaveValue& value) {
  currentFifth = value;
  Write(kFifthKind, key);
}

int SaveFileStore::LoadInt(const std::string& key) {
  Read(kIntKind, key);
  return currentInt;
}
float SaveFileStore::LoadFloat(const std::string& key) {
  Read(kFloatKind, key);
  return currentFloat;
}
std::string SaveFileStore::LoadString(const std::string& key) {
  Read(kStringKind, key);
  return currentString;
}
SaveValue SaveFileStore::LoadFourth(const std::string& key) {
  Read(kFourthKind, key);
  return currentFourth;
}
SaveValue SaveFileStore::LoadFifth(const std::string& key) {
  Read(kFifthKind, key);
  return currentFifth;
}

}  // namespace game
