/*
 * Connects level buttons and sliders to the player, item and sequence code. ToolUseButton polls
 * the player's hands every frame, while the other components act when one of their handlers is
 * called. TuningSliders reaches its target by field position, so it needs no knowledge of the
 * target's type.
 */
#include "game/flow/level_buttons.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/declared_field.h"
#include "game/items/delayed_activation_sequence.h"
#include "game/items/pickup_sound_helper.h"
#include "game/items/player_hands.h"
#include "game/player/player_action_input.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { FlagSpriteSwitch::instance = nullptr; }), true);
}  // namespace

void ToolUseButton::Awake() { image = GetComponent<engine::Image>(); }

void ToolUseButton::Update() {
  const engine::Ref<InteractableItem>& tool = PlayerHands::instance->tool;
  // The null test comes first because the hands may hold no tool.
  const bool ready = tool && tool->IsReadyToAct();
  engine::Image& i = *image;
  // Hiding the image and its hit area, not the object, keeps Update running so the button can
  // return.
  i.set_enabled(ready);
  i.set_raycastTarget(ready);
}

// Needs a tool in hand. Update leaves the image clickable only while one is ready; any other
// caller must see to that itself.
void ToolUseButton::Click() { PlayerHands::instance->tool->Use(); }

void ToolUseButton::Declare(engine::Declaration<ToolUseButton>& d) {
  d.Field("image", &ToolUseButton::image).Method("Click", &ToolUseButton::Click);
}

void CrouchToggleButton::Click() {
  PlayerActionInput& input = *PlayerActionInput::instance;
  const bool crouched = input.ToggleCrouch(false);
  // Icon 0 stands for crouched and 1 for upright, so the list needs both.
  input.crouchIcon->set_sprite(icons.at(crouched ? 0 : 1));
}

void CrouchToggleButton::Declare(engine::Declaration<CrouchToggleButton>& d) {
  d.Field("icons", &CrouchToggleButton::icons).Method("Click", &CrouchToggleButton::Click);
}

void FlagSpriteSwitch::Awake() { instance = engine::Ref<FlagSpriteSwitch>(this); }

// The flag is read only on this call, so whatever changes it must have Refresh called afterwards.
void FlagSpriteSwitch::Refresh() { image->set_sprite(PickupSoundHelper::GetFlag() ? spriteOn : spriteOff); }

void FlagSpriteSwitch::Declare(engine::Declaration<FlagSpriteSwitch>& d) {
  d.Field("image", &FlagSpriteSwitch::image)
      .Field("spriteOff", &FlagSpriteSwitch::spriteOff)
      .Field("spriteOn", &FlagSpriteSwitch::spriteOn)
      // The two handlers that scene events name share this body.
      .Method("Refresh", &FlagSpriteSwitch::Refresh)
      .Method("RefreshOnClick", &FlagSpriteSwitch::Refresh);
}

void SequenceStartButton::Start() { sequence = engine::FindObjectOfType<DelayedActivationSequence>(); }

void SequenceStartButton::Click() {
  DelayedActivationSequence& s = *sequence;
  // Started on the sequence, so the coroutine belongs to that component and not to this button.
  s.StartCoroutine(s.Begin());
}

void SequenceStartButton::Declare(engine::Declaration<SequenceStartButton>& d) {
  d.Field("sequence", &SequenceStartButton::sequence).Method("Click", &SequenceStartButton::Click);
}

void TuningSliders::Set(std::size_t offset, float value) {
  // Checked before the cast: -1 would become the largest std::size_t, and adding offset 1 would
  // wrap round to field 0.
  if (firstField < 0) {
    engine::Debug::LogError("TuningSliders: firstField must not be negative", this);
    return;
  }
  // With firstField 3, offset 2 writes declared field 5. Inserting a field earlier in the target's
  // declaration therefore shifts what each slider changes.
  WriteDeclaredFloat(*target, static_cast<std::size_t>(firstField) + offset, value);
}

void TuningSliders::Declare(engine::Declaration<TuningSliders>& d) {
  d.Field("target", &TuningSliders::target)
      .Field("firstField", &TuningSliders::firstField)
      .Method("SetFirst", &TuningSliders::SetFirst)
      .Method("SetSecond", &TuningSliders::SetSecond)
      .Method("SetThird", &TuningSliders::SetThird)
      .Method("SetFourth", &TuningSliders::SetFourth);
}

ENGINE_REGISTER(ToolUseButton)
ENGINE_REGISTER(CrouchToggleButton)
ENGINE_REGISTER(FlagSpriteSwitch)
ENGINE_REGISTER(SequenceStartButton)
ENGINE_REGISTER(TuningSliders)

}  // namespace game
