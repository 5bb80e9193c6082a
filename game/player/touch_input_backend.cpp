/*
 * Answers virtual input queries from records that on-screen controls write to. Reads and writes
 * alike go through Axis or Button, which make a missing record before looking it up, so it does
 * not matter whether a control or a reader names an input first. The calls that set a value and
 * those that read it therefore meet in the same record.
 */
#include "game/player/touch_input_backend.h"

#include "game/player/input_relay.h"

namespace game {

void TouchInputBackend::CreateAxis(const std::string& name) {
  auto axis = std::make_shared<RelayAxis>(name);
  // Reached directly while another back-end is active, the record stays here, where it
  // is read, rather than landing in a registry this one never looks at.
  if (&InputRelay::active() == this)
    InputRelay::RegisterAxis(std::move(axis));
  else
    RegisterAxis(std::move(axis));
}

void TouchInputBackend::CreateButton(const std::string& name) {
  auto button = std::make_shared<RelayButton>(name);
  // Same choice as in CreateAxis: the record must end up in this object's registry, because Button
  // looks it up here straight afterwards.
  if (&InputRelay::active() == this)
    InputRelay::RegisterButton(std::move(button));
  else
    RegisterButton(std::move(button));
}

// The check comes first so that an existing record, with the value it holds, is not replaced. The
// callers below use the result without a null test, so CreateAxis has to leave the record where
// FindAxis looks.
std::shared_ptr<RelayAxis> TouchInputBackend::Axis(const std::string& name) {
  if (!HasAxis(name)) CreateAxis(name);
  return FindAxis(name);
}

std::shared_ptr<RelayButton> TouchInputBackend::Button(const std::string& name) {
  if (!HasButton(name)) CreateButton(name);
  return FindButton(name);
}

// The raw flag is ignored: raw and smoothed reads give the same stored value.
float TouchInputBackend::ReadAxis(const std::string& name, bool) { return Axis(name)->Value(); }
bool TouchInputBackend::IsButtonHeld(const std::string& name) { return Button(name)->IsHeld(); }
bool TouchInputBackend::WasButtonPressed(const std::string& name) { return Button(name)->WasPressed(); }
bool TouchInputBackend::WasButtonReleased(const std::string& name) { return Button(name)->WasReleased(); }
// A press on an unknown name creates the button and then presses it, so the first press is not
// lost.
void TouchInputBackend::PressButton(const std::string& name) { Button(name)->Press(); }
void TouchInputBackend::ReleaseButton(const std::string& name) { Button(name)->Release(); }
void TouchInputBackend::AxisToPlusOne(const std::string& name) { Axis(name)->SetValue(1.0f); }
void TouchInputBackend::AxisToMinusOne(const std::string& name) { Axis(name)->SetValue(-1.0f); }
void TouchInputBackend::AxisToZero(const std::string& name) { Axis(name)->SetValue(0.0f); }
void TouchInputBackend::SetAxisValue(const std::string& name, float value) { Axis(name)->SetValue(value); }

}  // namespace game
