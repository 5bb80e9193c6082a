/*
 * Eases the scale up from zero and the colour from its start value by the same share of the
 * remaining way each frame, then destroys the object once the scale is nearly there.
 */
#include "game/desktop/kit/pop_scale_and_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace game {

void PopScaleAndDestroy::Declare(Declaration<PopScaleAndDestroy>& d) {
  d.Field("useUnscaledTime", &PopScaleAndDestroy::useUnscaledTime)
      .Field("speed", &PopScaleAndDestroy::speed)
      .Field("targetScale", &PopScaleAndDestroy::targetScale)
      .Field("startColor", &PopScaleAndDestroy::startColor)
      .Field("endColor", &PopScaleAndDestroy::endColor)
      .Field("graphic", &PopScaleAndDestroy::graphic);
}

ENGINE_REGISTER(PopScaleAndDestroy)

void PopScaleAndDestroy::Start() {
  transform()->set_localScale(Vector3::zero());
  graphic = GetComponent<Graphic>();
  graphic->set_color(startColor);
}

void PopScaleAndDestroy::Update() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float f = Mathf::Clamp01(dt * speed);
  Transform& t = *transform();
  t.set_localScale(Vector3::Lerp(t.localScale(), Vector3(targetScale, targetScale, targetScale), f));
  graphic->set_color(Color::Lerp(graphic->color(), endColor, f));
  // The easing only approaches the target, so 99.8 percent counts as arrived; at speed 10 with
  // 0.02 s frames f is 0.2 and that takes 28 frames.
  if (static_cast<double>(t.localScale().x) >= static_cast<double>(targetScale) * 0.998) {
    // This object is still a child here because destruction waits for the frame's end, so a count
    // of 1 means it is the last.
    if (Transform* parent = t.parentPtr(); parent && parent->childCount() == 1) parent->gameObject()->SetActive(false);
    Destroy(gameObject());
  }
}

}  // namespace game
