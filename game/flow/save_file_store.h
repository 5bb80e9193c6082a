#pragma once
// Small values in files, one file per key under the persistent data folder, each file
// one MS-NRBF stream of a SaveFileRecord. Static, as the game has it: the current value
// of each kind is shared by every caller.
#include <string>

#include "game/flow/save_file_record.h"

namespace game {

class SaveFileStore {
 public:
  // The kind texts select a record member; any other text selects nothing.
  static constexpr const char* kIntKind = "int";
  static constexpr const char* kFloatKind = "float";
  static constexpr const char* kStringKind = "string";
  static constexpr const char* kFourthKind = "fourth";
  static constexpr const char* kFifthKind = "fifth";
  // The file of a key is folderPath + kFilePrefix + key + kFileSuffix.
  static constexpr const char* kFilePrefix = "/";
  static constexpr const char* kFileSuffix = ".dat";
  // Anything larger cannot be a record and is not read in.
  static constexpr size_t kMaxFileBytes = 256 * 1024;

  enum class ReadResult { Read, Missing, Unreadable };

  // Writes the current value of `kind` into the key's file, replacing it whole: the old
  // file stays until the new one is complete. A file that already holds exactly these
  // bytes is left alone. A file that the last Read of its key found unreadable is first
  // moved aside (KeepUnreadableAside), so nothing is lost; when that move fails nothing is
  // written. I/O failures throw IOException.
  static void Write(const std::string& kind, const std::string& key);
  // Reads the key's file into the current value of `kind`. A missing file, or one that
  // cannot be read for any reason (with one warning, left on disk), resets the integer,
  // float, string and fourth values instead.
  static ReadResult Read(const std::string& kind, const std::string& key);

  static void SaveInt(const std::string& key, int value);
  static void SaveFloat(const std::string& key, float value);
  static void SaveString(const std::string& key, const std::string& value);
  static void SaveFourth(const std::string& key, const SaveValue& value);
  static void SaveFifth(const std::string& key, const SaveValue& value);
  static int LoadInt(const std::string& key);
  static float LoadFloat(const std::string& key);
  static std::string LoadString(const std::string& key);
  static SaveValue LoadFourth(const std::string& key);
  static SaveValue LoadFifth(const std::string& key);

  static std::string PathOf(const std::string& key);
  // The persistent data folder, read on first use (and again in each new world).
  static const std::string& folderPath();

  static inline int currentInt = 0;
  static inline float currentFloat = 0.0f;
  // A null string member reads as empty: the store's strings are never null.
  static inline std::string currentString;
  static inline SaveValue currentFourth;
  static inline SaveValue currentFifth;
};

}  // namespace game
