#pragma once
// A small interface scene for tests: a screen-space canvas over the 1920 x 1080 screen
// with a raycaster, an event system, and helpers that build rects and drive the mouse
// one frame at a time.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/log_problems.h"

namespace uitest {

using namespace engine;

inline Ref<RectTransform> MakeRect(const std::string& name, Transform* parent, Vector2 anchoredPosition,
                                   Vector2 size, Vector2 anchorMin = Vector2(0.5f, 0.5f),
                                   Vector2 anchorMax = Vector2(0.5f, 0.5f), Vector2 pivot = Vector2(0.5f, 0.5f)) {
  Ref<GameObject> go = GameObject::Create(name);
  Ref<RectTransform> rt = go->AddComponent<RectTransform>();
  if (parent) rt->SetParent(Ref<Transform>(parent), false);
  rt->set_anchorMin(anchorMin);
  rt->set_anchorMax(anchorMax);
  rt->set_pivot(pivot);
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(anchoredPosition);
  return rt;
}

// A rect with an image, the usual thing the pointer hits.
inline Ref<Image> MakePanel(const std::string& name, Transform* parent, Vector2 anchoredPosition, Vector2 size) {
  Ref<RectTransform> rt = MakeRect(name, parent, anchoredPosition, size);
  return rt->gameObject()->AddComponent<Image>();
}

class UiScene {
 public:
  explicit UiScene(double frameDelta = 1.0 / 60.0) : world(WorldOptions{frameDelta, 0}) {
    Log::Clear();
    Ref<GameObject> root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  Transform* root() const { return canvas->transform().get(); }
  // Canvas coordinates (centre at 0, 0) to screen pixels.
  static Vector2 Screen(float x, float y) { return Vector2(960.0f + x, 540.0f + y); }

  void MoveTo(float x, float y) {
    InputState::SetMousePosition(Screen(x, y));
    world.Step();
  }
  void Press(int button = 0) {
    InputState::SetMouseButton(button, true);
    world.Step();
  }
  void Release(int button = 0) {
    InputState::SetMouseButton(button, false);
    world.Step();
  }
  void Click(float x, float y, int button = 0) {
    MoveTo(x, y);
    Press(button);
    Release(button);
  }
  // Press at one point, move in steps to another, release there.
  void Drag(Vector2 from, Vector2 to, int steps = 4) {
    MoveTo(from.x, from.y);
    Press();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      MoveTo(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    Release();
  }

  // Warnings and errors logged since the scene was made, one per line.
  static std::string Problems() { return testing_support::LogProblems(); }

  World world;
  Ref<Canvas> canvas;
  Ref<EventSystem> events;
};

}  // namespace uitest
