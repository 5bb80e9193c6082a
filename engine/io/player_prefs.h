#pragma once
// The engine's PlayerPrefs: typed values by key, kept in memory and written to
// "<persistentDataPath>/prefs.txt" only on Save (or SaveIfDirty at quit).
//
// File format, UTF-8, one entry per line, every line ending in '\n':
//   engine-playerprefs 1
//   i "<key>" <decimal int>
//   f "<key>" <shortest round-trip decimal | inf | -inf | nan:<8 hex digits of the bits>>
//   s "<key>" "<value>"
// Inside quotes: \\ \" \n \r \t, and \xHH for other control bytes and bytes that are not
// valid UTF-8; everything else is literal. Entries are sorted by key.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.txt";

  static bool HasKey(const std::string& key);
  // A key holding another type reads as the default, as in the engine.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Setting replaces whatever the key held, whatever its type.
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes atomically (temporary file, flush, rename). Failures are logged, never thrown,
  // and the values stay unsaved in memory.
  static void Save();
  // What the frame loop calls at quit.
  static void SaveIfDirty();
  // Drops the in-memory state unsaved; the next access reloads from the current
  // Application::persistentDataPath().
  static void Reset();

  // The file the next load would read; for tools and tests.
  static std::string filePath();
  // Reads the text of a preferences file as a load does: true with the text a save of
  // the same values writes, false with "line N: reason". For tools and fuzzing.
  static bool Reformat(std::string_view fileText, std::string* saved, std::string* error);
};

}  // namespace engine
