#pragma once
// The saved-preference keys and mode tags of the points and unlocks, in one place.
#include <array>
#include <cstdint>

namespace game {

inline constexpr const char* kPointsKey = "points";
// Unlocks 1 to 6, in key order.
inline constexpr std::array<const char*, 6> kOwnedKeys = {"ownedUnlock1", "ownedUnlock2", "ownedUnlock3",
                                                          "ownedUnlock4", "ownedUnlock5", "ownedUnlock6"};
// Modes 0 to 5.
inline constexpr std::array<const char*, 6> kModeTags = {"modeZero",  "modeOne",  "modeTwo",
                                                         "modeThree", "modeFour", "modeFive"};

// The runtime's 32-bit int addition: a hand-edited total near the limit wraps, never UB.
inline int AddWrapped(int total, std::int64_t n) {
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(total) + n));
}

// Saved preferences as the points and unlocks read them: a key holding another type
// counts as absent.
bool HasSavedInt(const char* key);
int SavedIntOr(const char* key, int absent);
// The engine's integer setter, then a save to disk.
void SavePrefInt(const char* key, int value);

}  // namespace game
