#pragma once
// The two words the desktop stores for flags kept as text in saved preferences.
namespace game {

struct FlagWords {
  static constexpr const char* kTrue = "True";
  static constexpr const char* kFalse = "False";
};

}  // namespace game
