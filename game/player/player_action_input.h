#pragma once
// Turns what the player looks at and presses into item actions: caption and action icon
// of the look target, interact, use, release and crouch. Keys drive it with simple
// controls set; otherwise interface buttons wired in scene data call the *Button
// operations and the update only keeps the HUD.
//
// The control scheme is the scene's QualitySettingsApplier's; the stun is the scene's
// PlayerStateFx's (without one the player is never stunned).
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/items/held_item_hint_panel.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonMotor;
class PlayerStateFx;

class PlayerActionInput : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerActionInput, engine::MonoBehaviour)

 public:
  static constexpr const char* kInteractKey = "e";
  static constexpr const char* kReleaseKey = "q";
  static constexpr const char* kCrouchKey = "c";
  // How far past a carried body part the release flings it.
  static constexpr float kFlingReach = 1.0f;

  engine::Ref<PlayerStateFx> stateFx;
  engine::Ref<HeldItemHintPanel> toolFlags;
  engine::Ref<engine::Image> actionIcon;
  engine::Ref<engine::Behaviour> holdingIndicator;
  engine::Ref<engine::Image> crouchIcon;
  std::vector<engine::Ref<engine::Sprite>> stateSprites;
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<engine::Transform> cameraTransform;
  engine::Ref<engine::GameObject> captionPanel;
  engine::Ref<engine::Text> captionText;

  static inline engine::Ref<PlayerActionInput> instance;

  void Start() override;
  void Update() override;

  void UpdateHud();
  void InteractButton();
  void UseButton();
  bool CrouchButton(bool standUp);
  // Clears the tool flags, flings a carried body part along the view, then throws the
  // first occupied slot.
  void ReleaseAll();
  // Returns the motor's crouch flag, also while stunned (when nothing changes).
  bool ToggleCrouch(bool standUp);

  bool IsStunned() const;
  // Keys (true) or interface buttons drive the actions; needs the QualitySettingsApplier.
  static bool SimpleControls();

  static void Declare(engine::Declaration<PlayerActionInput>& d);

 private:
  void CrouchOrStand(bool standUp);
  void ShowCaption();
};

}  // namespace game
