#include "game/desktop/kit/pointer_follower.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace game {

void PointerFollower::Declare(Declaration<PointerFollower>& d) {
  d.Field("graphic", &PointerFollower::graphic)
      .Field("fadeSpeed", &PointerFollower::fadeSpeed)
      .Field("visibleAlpha", &PointerFollower::visibleAlpha)
      .Field("fadeIn", &PointerFollower::fadeIn)
      .Field("fadeOut", &PointerFollower::fadeOut)
      .Field("visibleColor", &PointerFollower::visibleColor)
      .Field("hiddenColor", &PointerFollower::hiddenColor);
}

ENGINE_REGISTER(PointerFollower)

namespace {

// One step of the fade; true once the graphic shows the target. The graphic ignores a
// change too small to see, so a step that small finishes the fade instead of stalling it.
bool FadeToward(Graphic& g, const Color& target, float f) {
  const Color current = g.color();
  Color next = Color::Lerp(current, target, f);
  if (f > 0.0f && next == current) next = target;
  g.set_color(next);
  return g.color() == target;
}

}  // namespace

void PointerFollower::Start() {
  Color c = graphic->color();
  c.a = visibleAlpha;
  visibleColor = Color32(c);
  c.a = 0.0f;
  hiddenColor = Color32(c);
}

void PointerFollower::Update() {
  Graphic& g = *graphic;
  const Vector3 mouse = Input::mousePosition();
  g.transform()->set_position(Vector3(mouse.x, mouse.y, 0.0f));
  const float f = Mathf::Clamp01(Time::unscaledDeltaTime() * fadeSpeed);
  if (fadeIn && FadeToward(g, Color(visibleColor), f)) fadeIn = false;
  if (fadeOut && FadeToward(g, Color(hiddenColor), f)) gameObject()->SetActive(false);
}

}  // namespace game
