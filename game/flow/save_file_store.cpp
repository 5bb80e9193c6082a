/*
 * Saves and loads single values, one file per key, by way of shared current values. A Save method
 * sets the current value of its kind and calls Write, which builds a record from it; a Load method
 * calls Read, which fills the current value, and returns that. Read also marks paths it could not
 * decode, and Write uses the marks to move such files aside before replacing them. The folder, the
 * marks and the current values are static and are reset together for a new world.
 */
#include "game/flow/save_file_store.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/io/keep_aside.h"

namespace game {

namespace {

// A static inside a function is built on first use, so it is ready whatever order the program's
// static objects are initialised in. An empty optional means the folder has not been asked for
// yet.
std::optional<std::string>& Folder() {
  static std::optional<std::string> folder;
  return folder;
}

// Files a Read could not make sense of; the next Write keeps them before replacing them.
std::set<std::string>& UnreadablePaths() {
  static std::set<std::string> paths;
  return paths;
}

[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] {
                                        Folder().reset();
                                        UnreadablePaths().clear();
                                        SaveFileStore::currentInt = 0;
                                        SaveFileStore::currentFloat = 0.0f;
                                        SaveFileStore::currentString.clear();
                                        SaveFileStore::currentFourth = SaveValue{};
                                        SaveFileStore::currentFifth = SaveValue{};
                                      }),
                                      true);

enum class Kind { Int, Float, String, Fourth, Fifth, None };

// The texts are compared by content and case, so "Int" gives None.
Kind KindOf(const std::string& kind) {
  if (kind == SaveFileStore::kIntKind) return Kind::Int;
  if (kind == SaveFileStore::kFloatKind) return Kind::Float;
  if (kind == SaveFileStore::kStringKind) return Kind::String;
  if (kind == SaveFileStore::kFourthKind) return Kind::Fourth;
  if (kind == SaveFileStore::kFifthKind) return Kind::Fifth;
  return Kind::None;
}

// True only for a regular file of the same size and bytes; anything else is rewritten.
bool HoldsExactly(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Comparing sizes first avoids reading a file that cannot match. stat follows links, so a link
  // to a matching regular file counts as a match.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != bytes.size())
    return false;
  try {
    return engine::File::ReadAllBytes(path, engine::FileKind::SaveRecord) == bytes;
  } catch (const std::exception&) {
    // A failed read counts as different, so Write goes on to replace the file instead of giving up
    // here.
    return false;
  }
}

// Moves an unreadable file aside before it is replaced. A folder in its place cannot be
// replaced anyway, so it stays. Throws IOException (writing nothing) when the move fails.
void KeepUnreadable(const std::string& path) {
  // Only a path marked by an earlier Read is moved; a Write with no such Read before it replaces
  // the file directly.
  if (!UnreadablePaths().count(path)) return;
  std::error_code ec;
  // This looks at a link itself and not at its target, so a link whose target is gone is still
  // moved aside.
  const auto type = std::filesystem::symlink_status(path, ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::directory) {
    const std::string aside = engine::KeepUnreadableAside(path);
    engine::Debug::Log("The unreadable save file '" + path + "' was kept as '" + aside + "'.");
  }
  // The mark goes only after the move has worked. If the move throws, the path stays marked and
  // the next Write tries again.
  UnreadablePaths().erase(path);
}

// Read calls this for missing and unreadable files alike, so LoadInt then returns 0 and LoadString
// an empty string.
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

// The key goes into the path unchanged: "level" gives the folder followed by "/level.dat".
std::string SaveFileStore::PathOf(const std::string& key) {
  return folderPath() + kFilePrefix + key + kFileSuffix;
}

void SaveFileStore::Write(const std::string& kind, const std::string& key) {
  const std::string path = PathOf(key);
  // A fresh record is filled with one kind only and the other members keep their defaults. Saving
  // a float under a key that held an integer replaces the whole file, and LoadInt on that key then
  // gives 0.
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
  // Callers save the same value again and again (each level start): spare the disk.
  if (HoldsExactly(path, bytes)) return;
  KeepUnreadable(path);
  engine::File::ReplaceAtomically(path, bytes.data(), bytes.size());
}

SaveFileStore::ReadResult SaveFileStore::Read(const std::string& kind, const std::string& key) {
  const std::string path = PathOf(key);
  std::error_code ec;
  // Only a definite "not found" counts as missing. Another status failure, such as denied access,
  // goes on to the read below and ends as Unreadable, which keeps the file protected from the next
  // Write.
  if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) {
    UnreadablePaths().erase(path);
    ResetAsMissing();
    return ReadResult::Missing;
  }
  // Decoding goes into a local record, so a failure halfway leaves no partly loaded current value.
  SaveFileRecord record;
  try {
    const std::vector<uint8_t> bytes = engine::File::ReadAllBytes(path, engine::FileKind::SaveRecord);
    // The limit is 262144 bytes: a file of that size is still decoded, one byte more is refused.
    if (bytes.size() > kMaxFileBytes)
      throw engine::FormatException(std::to_string(bytes.size()) + " bytes, too large for a save record");
    record = SaveFileRecord::Deserialize(bytes);
  } catch (const std::exception& e) {
    // Whatever failed (format, access, memory), the caller gets the missing-file values.
    engine::Debug::LogWarning("Save file '" + path + "' is unreadable and is read as missing (" + e.what() + ")");
    UnreadablePaths().insert(path);
    ResetAsMissing();
    return ReadResult::Unreadable;
  }
  // A good read removes an older mark, so the next Write does not move a readable file aside.
  UnreadablePaths().erase(path);
  // Only the member of the requested kind is taken over; the other current values stay as they
  // were.
  switch (KindOf(kind)) {
    case Kind::Int: currentInt = record.intValue; break;
    case Kind::Float: currentFloat = record.floatValue; break;
    case Kind::String: currentString = record.stringValue.value_or(std::string()); break;
    case Kind::Fourth: currentFourth = record.fourthValue; break;
    case Kind::Fifth: currentFifth = record.fifthValue; break;
    case Kind::None: break;
  }
  return ReadResult::Read;
}

// The current value changes before the write, so it keeps the new value even when Write throws.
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

// The read result is dropped, so a stored 0 and a missing file look the same to the caller. Code
// that must tell them apart calls Read itself.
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
