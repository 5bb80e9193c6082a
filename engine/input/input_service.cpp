#include "engine/input/input_service.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// The frame clock is a sum of deltas; an event due at 1.0 must not wait a frame because
// sixty sixtieths came to 0.99999999.
constexpr double kTimeSlack = 1e-9;

[[maybe_unused]] const bool kRegistered = [] {
  World::AddServiceFactory([](World&) { return std::make_unique<InputService>(); });
  World::RegisterStaticReset([] { InputState::Reset(); });
  return true;
}();

}  // namespace

InputService* InputService::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<InputService>() : nullptr;
}

void InputService::PlayScript(std::vector<InputEvent> events) {
  script_ = std::move(events);
  next_ = 0;
}

void InputService::Queue(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::Key: InputState::SetKey(e.key, e.down); break;
    case InputEventKind::Axis: InputState::SetAxis(e.name, e.x); break;
    case InputEventKind::Button: InputState::SetButton(e.name, e.down); break;
    case InputEventKind::MouseMove: InputState::SetMousePosition(Vector2(e.x, e.y)); break;
    case InputEventKind::MouseButton: InputState::SetMouseButton(e.mouseButton, e.down); break;
    case InputEventKind::Scroll: InputState::AddScroll(Vector2(e.x, e.y)); break;
    case InputEventKind::Type: InputState::TypeText(e.text); break;
    case InputEventKind::Touch:
      if (e.down) InputState::SetTouch(e.finger, Vector2(e.x, e.y));
      else InputState::EndTouch(e.finger, e.canceled);
      break;
    case InputEventKind::Accel: InputState::SetAcceleration(Vector3(e.x, e.y, e.z)); break;
    case InputEventKind::Click:
    case InputEventKind::Mic:  // the runner hands these to the microphone
    case InputEventKind::Service: break;
  }
}

void InputService::DeliverService(const InputEvent& e) {
  // Only registered kinds parse, so the kind is there.
  if (const InputScriptLineKind* kind = FindInputScriptLineKind(e.service)) kind->deliver(e);
}

void InputService::Click(const InputEvent& e) {
  Ref<GameObject> target = GameObject::Find(e.name);
  if (!target) {
    Debug::LogError("click: no active object '" + e.name + "' (" + e.file + ":" + std::to_string(e.line) +
                    ")");
    return;
  }
  PointerEventData data;
  data.set_pointerId(-1);
  data.set_button(PointerEventData::InputButton::Left);
  data.set_position(InputState::mousePosition());
  data.set_clickCount(1);
  data.set_clickTime(Time::unscaledTime());
  SimulateClick(*target, data);
}

void InputService::OnInput() {
  const double now = Time::unscaledTimeAsDouble() + kTimeSlack;
  if (next_ >= script_.size() || script_[next_].time > now) {
    InputState::BeginFrame();
    return;
  }
  // Clicks and service lines run game code: after this frame's input is in, in script order.
  std::vector<InputEvent> clicks;  // a copy: a handler may replace the script
  for (; next_ < script_.size() && script_[next_].time <= now; ++next_) {
    if (script_[next_].kind == InputEventKind::Click || script_[next_].kind == InputEventKind::Service)
      clicks.push_back(script_[next_]);
    else
      Queue(script_[next_]);
  }
  InputState::BeginFrame();
  for (const InputEvent& e : clicks) {
    if (e.kind == InputEventKind::Service)
      DeliverService(e);
    else
      Click(e);
  }
}

}  // namespace engine
