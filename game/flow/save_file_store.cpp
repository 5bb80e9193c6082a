#include "game/flow/save_file_store.h"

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
  const std::vector<uint8_t> bytes = record.Serialize();
  engine::File::ReplaceAtomically(path, bytes.data(), bytes.size());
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
