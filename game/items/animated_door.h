/*
 * Declares the door component and the five groups of settings that tune it. Trigger messages and
 * Update feed the operations, which other code can also call directly, and OpenGate lets a caller
 * ask for the open state without knowing the door type. The lock and prompt groups are working
 * state as well as settings, because the door changes them while it runs.
 */
#pragma once
// A door the player opens with its own key and prompt while facing it, or that opens by
// itself when the player walks into its zone. The leaf moves by one legacy animation
// state played forwards to open and backwards to close; a locked door rattles until the
// player holds its key. Sounds play from a child object the door makes for itself.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/key_code.h"
#include "engine/physics/physics_messages.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/items/open_gate.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

enum class DoorActivation { KeyPress = 0, Automatic = 1 };

// Times here are normalised positions in the open state, from 0 at its start to 1 at its end, and
// speeds are multipliers of its playback.
struct DoorMotion {
  float openSpeed = 1.0f;
  // Kept positive; Close negates it to play backwards.
  float closeSpeed = 1.3f;
  // The furthest point closing starts from, so 0.6 leaves out the last 40 percent of the state.
  float closeStart = 0.6f;
  DoorActivation activation = DoorActivation::KeyPress;
  engine::KeyCode interactKey = engine::KeyCode::E;
  // Closes the door when the player leaves the zone. Start forces it on for automatic doors.
  bool autoClose = false;
  // Zero leaves the leaf in its authored pose.
  float initialOpen = 0.0f;
  static void Declare(engine::Declaration<DoorMotion>& d);
};

struct DoorAnimationNames {
  // Needed for movement: without it Start logs an error, while Open and Close still change isOpen.
  std::string openState = "DoorOpen";
  // Optional; a missing state only leaves out the rattle movement.
  std::string lockedState = "DoorLocked";
  static void Declare(engine::Declaration<DoorAnimationNames>& d);
};

struct DoorSounds {
  bool enabled = true;
  engine::Ref<engine::AudioClip> openClip;
  engine::Ref<engine::AudioClip> closeClip;
  engine::Ref<engine::AudioClip> lockedClip;
  float volume = 1.0f;
  // Zero makes PlaySound use the normal pitch of 1.
  float pitchVariation = 0.2f;
  static void Declare(engine::Declaration<DoorSounds>& d);
};

struct DoorPrompts {
  // The door clears this itself when the prompt cannot be shown.
  bool enabled = false;
  std::string openPrompt = "Press {key} to open";
  std::string closePrompt = "Press {key} to close";
  std::string lockedPrompt = "It is locked. Find the key";
  engine::Ref<engine::GameObject> promptPrefab;
  static void Declare(engine::Declaration<DoorPrompts>& d);
};

// Open clears locked and GiveKey sets hasKey; the door never reverses either.
struct DoorLock {
  bool locked = false;
  bool hasKey = false;
  engine::Ref<engine::GameObject> keyObject;
  static void Declare(engine::Declaration<DoorLock>& d);
};

class AnimatedDoor : public engine::MonoBehaviour, public engine::PhysicsMessages, public OpenGate {
  ENGINE_OBJECT(AnimatedDoor, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultPlayerTag = "Player";
  static constexpr const char* kPivotA = "PivotA";
  static constexpr const char* kPivotB = "PivotB";
  static constexpr const char* kAttachA = "AttachA";
  static constexpr const char* kAttachB = "AttachB";
  static constexpr const char* kFacingReference = "FacingPoint";
  static constexpr const char* kSoundObject = "DoorSound";
  static constexpr const char* kKeyAnimationState = "KeyTurn";
  static constexpr const char* kOpenOperation = "Open";
  static constexpr const char* kKeyPlaceholder = "{key}";
  static constexpr const char* kKeyQuote = "'";
  static constexpr float kKeyOpenDelay = 1.0f;

  std::vector<engine::Ref<engine::Transform>> children;
  engine::Ref<engine::Transform> pivotA;
  engine::Ref<engine::Transform> pivotB;
  std::string playerTag = kDefaultPlayerTag;
  engine::Ref<engine::Transform> facingReference;
  DoorMotion motion;
  DoorAnimationNames animationNames;
  DoorSounds sounds;
  DoorPrompts prompts;
  DoorLock lock;
  engine::Ref<engine::Transform> player;
  // Changes when the movement begins, not when it ends, so IsOpen is already true while the leaf
  // is still swinging open.
  bool isOpen = false;
  bool playerInZone = false;
  engine::Ref<engine::Canvas> promptRoot;
  engine::Ref<engine::Text> promptText;
  // Null until SetupAudio has run, which PlaySound and Update allow for.
  engine::Ref<engine::AudioSource> audio;
  engine::Ref<engine::Animation> animation;
  engine::Ref<engine::Animation> keyAnimation;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void Open();
  void Close();
  void UseKey();
  void RattleLocked();
  void PlaySound(const engine::Ref<engine::AudioClip>& clip);
  void ShowPrompt(const std::string& text);
  void HidePrompt();
  void HidePromptInKeyMode();
  void ShowPromptForState();
  void ShowOpenPrompt() { ShowPrompt(prompts.openPrompt); }
  void ShowClosePrompt() { ShowPrompt(prompts.closePrompt); }
  void ShowLockedPrompt() { ShowPrompt(prompts.lockedPrompt); }
  bool IsFacing() const;
  // Does not open or unlock anything: the next key press on a locked door then takes the UseKey
  // path.
  void GiveKey() { lock.hasKey = true; }
  void PlayCloseSoundIfClosing();
  void SetupAudio();
  void SetupKey();
  void SetupPrompt();
  void FindFacingReference();

  bool IsOpen() const override { return isOpen; }
  // The key label that replaces the placeholder: 'E' for the default key.
  std::string KeyLabel() const;

  static void Declare(engine::Declaration<AnimatedDoor>& d);

 private:
  // Prompts driven by Update and all key handling depend on this, so an automatic door gets
  // neither from it.
  bool KeyMode() const { return motion.activation == DoorActivation::KeyPress; }
  engine::Ref<engine::AnimationState> OpenState() const;
};

}  // namespace game
