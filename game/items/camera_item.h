#pragma once
// The camera item: a pickup that, from a HUD button, takes a photo of the finished frame
// without the player camera's analog-video overlay and writes it as a PNG to one fixed
// file in the persistent data folder, replacing the last photo.
#include <string>

#include "engine/core/coroutine.h"
#include "game/items/pickup_item.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnalogVideoEffect;

class CameraItem : public PickupItem {
  ENGINE_OBJECT(CameraItem, PickupItem)

 public:
  static constexpr const char* kPhotoFileName = "Photo.png";

  // From the call until the photo is written or has failed; calls meanwhile are ignored.
  bool busy = false;

  // Taken into the hands with no held view.
  void Interact() override { PickUp(); }
  void Drop(bool throwForward) override { DropOrThrow(throwForward); }
  // Reached from scene data. Runs on the player's camera while the item, in the hands,
  // is inactive.
  void TakePhoto();

  static std::string PhotoPath();
  static void Declare(engine::Declaration<CameraItem>& d);

 private:
  engine::IEnumerator PhotoRoutine();
  // The player camera's enabled overlay, or null.
  engine::Ref<AnalogVideoEffect> FindOverlay();
  // Steps 3 to 5: read the screen, encode, write. Logs its one failure and returns.
  void CaptureAndWrite();
};

}  // namespace game
