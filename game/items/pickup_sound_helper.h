#pragma once
// The pickup sound helper's shared flag, which the flag sprite switch shows.
namespace game {

class PickupSoundHelper {
 public:
  static bool GetFlag();
  static void SetFlag(bool value);
};

}  // namespace game
