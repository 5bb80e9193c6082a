/*
 * Runs the door from three inputs: the trigger zone, the direction the player faces and the
 * interact key. Start gathers the parts, the trigger callbacks keep playerInZone, and Update picks
 * the action for the current lock and open state. Open and Close drive the same animation state
 * with speeds of opposite sign, so the state's own time says where the leaf is when the direction
 * changes.
 */
#include "game/items/animated_door.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

using namespace engine;

namespace game {

void DoorMotion::Declare(Declaration<DoorMotion>& d) {
  d.Field("openSpeed", &DoorMotion::openSpeed)
      .Field("closeSpeed", &DoorMotion::closeSpeed)
      .Field("closeStart", &DoorMotion::closeStart)
      .Field("activation", &DoorMotion::activation)
      .Field("interactKey", &DoorMotion::interactKey)
      .Field("autoClose", &DoorMotion::autoClose)
      .Field("initialOpen", &DoorMotion::initialOpen);
}

void DoorAnimationNames::Declare(Declaration<DoorAnimationNames>& d) {
  d.Field("openState", &DoorAnimationNames::openState).Field("lockedState", &DoorAnimationNames::lockedState);
}

void DoorSounds::Declare(Declaration<DoorSounds>& d) {
  d.Field("enabled", &DoorSounds::enabled)
      .Field("openClip", &DoorSounds::openClip)
      .Field("closeClip", &DoorSounds::closeClip)
      .Field("lockedClip", &DoorSounds::lockedClip)
      .Field("volume", &DoorSounds::volume)
      .Field("pitchVariation", &DoorSounds::pitchVariation);
}

void DoorPrompts::Declare(Declaration<DoorPrompts>& d) {
  d.Field("enabled", &DoorPrompts::enabled)
      .Field("openPrompt", &DoorPrompts::openPrompt)
      .Field("closePrompt", &DoorPrompts::closePrompt)
      .Field("lockedPrompt", &DoorPrompts::lockedPrompt)
      .Field("promptPrefab", &DoorPrompts::promptPrefab);
}

void DoorLock::Declare(Declaration<DoorLock>& d) {
  d.Field("locked", &DoorLock::locked).Field("hasKey", &DoorLock::hasKey).Field("keyObject", &DoorLock::keyObject);
}

void AnimatedDoor::Declare(Declaration<AnimatedDoor>& d) {
  using D = AnimatedDoor;
  // Open is declared under the same constant that UseKey passes to Invoke, so the delayed call and
  // the declared name stay equal.
  d.Field("playerTag", &D::playerTag)
      .Field("facingReference", &D::facingReference)
      .Field("motion", &D::motion)
      .Field("animationNames", &D::animationNames)
      .Field("sounds", &D::sounds)
      .Field("prompts", &D::prompts)
      .Field("lock", &D::lock)
      .ReadOnly("isOpen", &D::isOpen)
      .ReadOnly("playerInZone", &D::playerInZone)
      .Method(kOpenOperation, &D::Open)
      .Method("Close", &D::Close)
      .Method("UseKey", &D::UseKey)
      .Method("RattleLocked", &D::RattleLocked)
      .Method("PlaySound", &D::PlaySound)
      .Method("ShowPrompt", &D::ShowPrompt)
      .Method("HidePrompt", &D::HidePrompt)
      .Method("HidePromptInKeyMode", &D::HidePromptInKeyMode)
      .Method("ShowPromptForState", &D::ShowPromptForState)
      .Method("ShowOpenPrompt", &D::ShowOpenPrompt)
      .Method("ShowClosePrompt", &D::ShowClosePrompt)
      .Method("ShowLockedPrompt", &D::ShowLockedPrompt)
      .Method("GiveKey", &D::GiveKey)
      .Method("PlayCloseSoundIfClosing", &D::PlayCloseSoundIfClosing)
      .Method("SetupAudio", &D::SetupAudio)
      .Method("SetupKey", &D::SetupKey)
      .Method("SetupPrompt", &D::SetupPrompt)
      .Method("FindFacingReference", &D::FindFacingReference);
}

ENGINE_REGISTER(AnimatedDoor)

void AnimatedDoor::Start() {
  // Taken once before anything is reparented, so both loops walk the same fixed list. If two
  // children share a pivot name, the later one wins.
  children = GetComponentsInChildren<Transform>();
  for (auto& t : children) {
    if (t->name() == kPivotA) pivotA = t;
    else if (t->name() == kPivotB) pivotB = t;
  }
  // A missing pivot leaves its attachments where they are, not at the scene root.
  for (auto& t : children) {
    // True keeps the world pose, so the attachment does not jump when it moves under the pivot.
    if (t->name() == kAttachA && pivotA) t->SetParent(pivotA, true);
    else if (t->name() == kAttachB && pivotB) t->SetParent(pivotB, true);
  }
  // Update closes a door only on a key press, which automatic doors do not take, so they must
  // close when the player leaves the zone.
  if (motion.activation == DoorActivation::Automatic) motion.autoClose = true;
  if (playerTag.empty()) Debug::LogError("The door's player tag is empty", this);
  // The player is looked up only here in this class. Without one IsFacing returns false, yet an
  // automatic door can still open, because the trigger compares tags by itself.
  if (Ref<GameObject> p = GameObject::FindWithTag(playerTag)) {
    player = p->transform();
  } else {
    const std::string& n = gameObjectPtr()->name();
    Debug::LogWarning(n + ": no object carries the player tag '" + playerTag + "', so " + n +
                          " never sees the player facing it",
                      this);
  }
  SetupPrompt();
  SetupKey();
  SetupAudio();
  FindFacingReference();
  // Must come before the first OpenState call, which returns null while animation is unset.
  animation = GetComponent<Animation>();
  if (!OpenState())
    Debug::LogError("The door has no animation state '" + animationNames.openState + "' to move by", this);
  if (motion.initialOpen > 0.0f)
    if (Ref<AnimationState> st = OpenState()) {
      // Speed 0 holds the leaf still at the given point, so 0.5 shows it half way through the
      // state. isOpen stays false, and the first Open carries on from there.
      st->set_normalizedTime(motion.initialOpen);
      st->set_speed(0.0f);
      animation->Play(animationNames.openState);
    }
}

void AnimatedDoor::SetupPrompt() {
  if (!prompts.enabled) return;
  if (!prompts.promptPrefab) {
    Debug::LogWarning(gameObjectPtr()->name() + " shows prompts but has no prompt prefab; it works without them", this);
    return;
  }
  Ref<GameObject> shown = engine::Instantiate(prompts.promptPrefab, Vector3::zero(), Quaternion(0, 0, 0, 0));
  promptRoot = shown->GetComponent<Canvas>();
  if (promptRoot) promptText = promptRoot->GetComponentInChildren<Text>();
  if (!promptRoot || !promptText) {
    Debug::LogWarning(gameObjectPtr()->name() + ": the prompt prefab has no canvas with a text; the door works without prompts",
                      this);
    // From here ShowPrompt and HidePrompt return at once.
    prompts.enabled = false;
  }
}

void AnimatedDoor::SetupKey() {
  // Read only at Start. A door locked later gets no keyAnimation here, and UseKey then waits out
  // its delay without turning a key.
  if (lock.locked && lock.keyObject) keyAnimation = lock.keyObject->GetComponent<Animation>();
}

void AnimatedDoor::SetupAudio() {
  Ref<GameObject> go = GameObject::Create(kSoundObject);
  Ref<Transform> t = go->transform();
  // The child takes the door's pose before it is parented with that pose kept, so the sound comes
  // from the door and moves with it.
  t->SetPositionAndRotation(transform()->position(), transform()->rotation());
  t->SetParent(transform(), true);
  audio = go->AddComponent<AudioSource>();
  audio->set_volume(sounds.volume);
  audio->set_spatialBlend(1.0f);
  audio->set_playOnAwake(false);
  audio->set_clip(sounds.openClip);
}

void AnimatedDoor::FindFacingReference() {
  if (facingReference) return;
  // A reference that is already set wins over the search. True includes inactive children, and of
  // several matches the last is kept.
  for (auto& t : GetComponentsInChildren<Transform>(true))
    if (t->name() == kFacingReference) facingReference = t;
}

// Looks the state up by name on each call and gives null when the component or the state is
// absent, which the callers here test for.
Ref<AnimationState> AnimatedDoor::OpenState() const {
  return animation ? animation->GetState(animationNames.openState) : nullptr;
}

bool AnimatedDoor::IsFacing() const {
  if (!player) return false;
  // Without a facing point the door itself is the point to face.
  const Vector3 target = facingReference ? facingReference->position() : transform()->position();
  // This direction points out of the player's back, so looking straight at the target gives -1.
  // The limit of -0.9 allows about 26 degrees either way: 20 degrees off gives -0.94 and passes,
  // 30 gives -0.87 and fails. Height is not removed, so looking up or down counts too.
  const Vector3 a = player->TransformDirection(Vector3::back()).normalized();
  const Vector3 b = (target - player->position()).normalized();
  const float d = Vector3::Dot(a, b);
  return d < 0.0f && d < -0.9f;
}

void AnimatedDoor::Update() {
  // Cuts a sound that outlasts the movement as soon as the animation has stopped.
  if (animation && !animation->isPlaying() && audio && audio->isPlaying()) audio->Stop();
  if (!playerInZone) {
    if (KeyMode()) HidePrompt();
    return;
  }
  // Stands before the facing test, so an automatic door opens whichever way the player is turned.
  // The isOpen test keeps Open from running again every frame.
  if (motion.activation == DoorActivation::Automatic && !isOpen) Open();
  if (!IsFacing()) {
    if (KeyMode()) HidePrompt();
    return;
  }
  if (KeyMode()) {
    if (isOpen) {
      if (!motion.autoClose) ShowPrompt(prompts.closePrompt);
    } else {
      ShowPrompt(lock.locked && !lock.hasKey ? prompts.lockedPrompt : prompts.openPrompt);
    }
  }
  // The returns above mean a key press counts only inside the zone and while facing the door.
  if (!KeyMode() || !Input::GetKeyDown(motion.interactKey)) return;
  if (isOpen) {
    if (!motion.autoClose) Close();
  } else if (!lock.locked) {
    Open();
  } else if (!lock.hasKey) {
    RattleLocked();
  } else {
    UseKey();
  }
}

void AnimatedDoor::Open() {
  if (Ref<AnimationState> st = OpenState()) {
    st->set_speed(motion.openSpeed);
    // Keeps the present position, so a door reopened while closing, say at 0.4, turns back from
    // there.
    st->set_normalizedTime(st->normalizedTime());
    animation->Play(animationNames.openState);
  }
  if (sounds.openClip) PlaySound(sounds.openClip);
  isOpen = true;
  if (KeyMode()) HidePrompt();
  // Opening also unlocks for good as far as the door itself goes: after it closes, the next press
  // goes straight to Open and not through UseKey.
  lock.locked = false;
}

void AnimatedDoor::Close() {
  if (Ref<AnimationState> st = OpenState()) {
    const float t = st->normalizedTime();
    // A leaf caught part way starts closing from where it is, so 0.4 stays 0.4. At 0, or from 0.98
    // up, closeStart is used instead.
    const float start = t < 0.98f && t > 0.0f ? t : motion.closeStart;
    st->set_speed(-motion.closeSpeed);
    st->set_normalizedTime(start);
    animation->Play(animationNames.openState);
    // Pulls any later point back to closeStart: with the default, a leaf at 0.8 passes the choice
    // above but is then restarted at 0.6.
    if (st->normalizedTime() > motion.closeStart) {
      st->set_speed(-motion.closeSpeed);
      st->set_normalizedTime(motion.closeStart);
      animation->Play(animationNames.openState);
    }
  }
  isOpen = false;
  if (KeyMode() && !motion.autoClose) HidePrompt();
}

void AnimatedDoor::PlayCloseSoundIfClosing() {
  Ref<AnimationState> st = OpenState();
  // One state serves both directions, so only a negative speed tells closing from opening. Close
  // itself plays no sound.
  if (st && st->speed() < 0.0f && sounds.closeClip) PlaySound(sounds.closeClip);
}

void AnimatedDoor::UseKey() {
  // With no key object there is nothing to turn, so the door opens at once.
  if (!lock.keyObject) {
    Open();
    return;
  }
  if (keyAnimation) keyAnimation->Play(kKeyAnimationState);
  // Open runs by name one second later, which leaves time for the key to turn first.
  Invoke(kOpenOperation, kKeyOpenDelay);
}

void AnimatedDoor::RattleLocked() {
  // Without a locked clip the rattle animation is skipped as well.
  if (!sounds.lockedClip) return;
  audio->set_clip(sounds.lockedClip);
  audio->Play();
  if (!animation) return;
  if (Ref<AnimationState> st = animation->GetState(animationNames.lockedState)) {
    animation->Play(animationNames.lockedState);
    st->set_speed(1.0f);
    // Back to the beginning, so a repeated press restarts the rattle even if the last one is still
    // running.
    st->set_normalizedTime(0.0f);
  }
}

void AnimatedDoor::PlaySound(const Ref<AudioClip>& clip) {
  if (!sounds.enabled || !audio) return;
  // A new pitch for each play: a variation of 0.2 draws from 0.8 to 1.2.
  audio->set_pitch(Random::Range(1.0f - sounds.pitchVariation, 1.0f + sounds.pitchVariation));
  audio->set_clip(clip);
  audio->Play();
}

std::string AnimatedDoor::KeyLabel() const {
  return std::string(kKeyQuote) + KeyCodeName(motion.interactKey) + kKeyQuote;
}

void AnimatedDoor::ShowPrompt(const std::string& text) {
  if (!prompts.enabled || !promptRoot || !promptText) return;
  std::string shown = text;
  if (KeyMode()) {
    const std::string placeholder = kKeyPlaceholder;
    const std::string label = KeyLabel();
    // Searching goes on after the inserted label, so a label can never be replaced again and the
    // loop ends. With the default key, "Press {key} to open" becomes "Press 'E' to open".
    for (size_t at = shown.find(placeholder); at != std::string::npos; at = shown.find(placeholder, at + label.size()))
      shown.replace(at, placeholder.size(), label);
  }
  promptRoot->set_enabled(false);
  promptText->set_text(shown);
  promptRoot->set_enabled(true);
}

void AnimatedDoor::HidePrompt() {
  if (!prompts.enabled) return;
  // A missing prefab leaves prompts enabled in SetupPrompt; the first call here then turns them
  // off.
  if (prompts.promptPrefab && promptRoot) promptRoot->set_enabled(false);
  else prompts.enabled = false;
}

void AnimatedDoor::HidePromptInKeyMode() {
  if (KeyMode()) HidePrompt();
}

// Makes the same choice as Update but without testing zone, facing or activation, so the caller
// decides when it fits.
void AnimatedDoor::ShowPromptForState() {
  if (isOpen) {
    if (!motion.autoClose) ShowPrompt(prompts.closePrompt);
  } else {
    ShowPrompt(!lock.locked || lock.hasKey ? prompts.openPrompt : prompts.lockedPrompt);
  }
}

void AnimatedDoor::OnTriggerEnter(Collider& other) {
  if (other.gameObjectPtr()->CompareTag(playerTag)) playerInZone = true;
}

void AnimatedDoor::OnTriggerExit(Collider& other) {
  if (!other.gameObjectPtr()->CompareTag(playerTag)) return;
  // With autoClose this is where the door closes, since Update then neither offers the close
  // prompt nor closes on the key.
  if (isOpen && motion.autoClose) Close();
  playerInZone = false;
}

}  // namespace game
