#pragma once
// A fire-and-reload counter for the touch pads: while the look pad is held it fires
// every fireInterval (logging a shot, or the empty message once the magazine is out); a
// release of the action pad reloads a magazine that is not full. A label shows the count.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/ui/gui.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerInputState;

class TouchShotCounter : public engine::MonoBehaviour {
  ENGINE_OBJECT(TouchShotCounter, engine::MonoBehaviour)

 public:
  static constexpr const char* kReloadRoutine = "ReloadRoutine";
  static constexpr const char* kShotMessage = "Shot fired";
  static constexpr const char* kEmptyMessage = "Click: the magazine is empty";
  static constexpr const char* kReloadStartMessage = "Reloading";
  static constexpr const char* kReloadDoneMessage = "Reloaded";
  static constexpr const char* kLabelText = "Shots: ";

  engine::Ref<PlayerInputState> input;
  float fireInterval = 0.15f;
  float reloadTime = 1.0f;
  int shots = 15;

  int magazineSize = 0;
  float nextFireTime = 0.0f;
  bool reloading = false;

  void Setup();
  void UpdateShots();
  void Fire();
  engine::IEnumerator ReloadRoutine();
  void DrawLabel();

  void Start() override { Setup(); }
  void Update() override { UpdateShots(); }
  void OnGUI() override { DrawLabel(); }

  static void Declare(engine::Declaration<TouchShotCounter>& d);
};

}  // namespace game
