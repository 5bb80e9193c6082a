#pragma once
// The tags the small level scripts test: one text per role for every level and prefab.
namespace game::level_tags {

inline constexpr const char* kPlayer = "Player";
// What a toggle volume answers to, other than the player.
inline constexpr const char* kToggle = "Toggler";
// The props a gathering volume waits for.
inline constexpr const char* kGathering = "Gatherable";
// Objects that carry something to a volume (a follower, the door key).
inline constexpr const char* kCarrier = "Carrier";

}  // namespace game::level_tags
