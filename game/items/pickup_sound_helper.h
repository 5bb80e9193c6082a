#pragma once
// The pickup sound helper's shared flag, which the flag sprite switch shows.
namespace engine {
class Component;
}

namespace game {

class PickupSoundHelper {
 public:
  // The pickup clip at the component, then its object goes.
  static void TakeWithSound(const engine::Component& item);
  static bool GetFlag();
  static void SetFlag(bool value);
};

}  // namespace game
