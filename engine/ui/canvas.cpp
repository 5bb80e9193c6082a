/*
 * Sizes and places root screen-space canvases, finds the root above a nested canvas, and combines
 * the canvas groups above an object. Setters that affect placement, enabling and
 * ForceUpdateCanvases all go through UpdatePlacement, which leaves nested and world-space canvases
 * alone. The root is cached against a version number that moves with canvas switching and
 * hierarchy changes. Group queries are not cached and walk up the parents on every call.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/enabled_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Canvas::Declare(Declaration<Canvas>& d) {
  d.Field("renderMode", &Canvas::m_RenderMode)
      .Field("worldCamera", &Canvas::m_Camera)
      .Field("planeDistance", &Canvas::m_PlaneDistance)
      .Field("scaleFactor", &Canvas::m_ScaleFactor)
      .Field("sortingOrder", &Canvas::m_SortingOrder)
      .Field("overrideSorting", &Canvas::m_OverrideSorting)
      .Field("pixelPerfect", &Canvas::m_PixelPerfect);
}

ENGINE_REGISTER(Canvas)

namespace {

EnabledList<Canvas>& Enabled() {
  static EnabledList<Canvas> canvases;
  return canvases;
}

// Bumped on both enable and disable, as either can change which canvas is the root.
unsigned long long& EnableChanges() {
  static unsigned long long changes = 0;
  return changes;
}

// Evaluated for its side effect during static initialisation: it registers a reset that empties
// the enabled list, so canvases do not carry over between worlds.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Enabled().Clear(); }), true);

}  // namespace

unsigned long long Canvas::hierarchyVersion() { return EnableChanges() + Transform::hierarchyVersion(); }

void Canvas::set_renderMode(RenderMode m) {
  m_RenderMode = m;
  UpdatePlacement();
}

Ref<Camera> Canvas::worldCamera() const { return m_Camera; }

void Canvas::set_worldCamera(const Ref<Camera>& c) {
  m_Camera = c;
  UpdatePlacement();
}

void Canvas::set_planeDistance(float v) {
  m_PlaneDistance = v;
  UpdatePlacement();
}

void Canvas::set_scaleFactor(float v) {
  // Written as a negated comparison so that NaN is refused too; the factor is a divisor in
  // UpdatePlacement.
  if (!(v > 0.0f)) {
    Debug::LogError("Canvas scale factor must be above 0", this);
    return;
  }
  m_ScaleFactor = v;
  UpdatePlacement();
}

// Walks to the top without stopping at the first hit, so the highest active and enabled canvas
// wins; with none above, the canvas is its own root. The cached raw pointer is used only while the
// version is unchanged, so whatever can change the answer must move the version.
Canvas* Canvas::FindRoot() const {
  const unsigned long long version = hierarchyVersion();
  if (m_RootVersion == version) return m_Root;
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* g = gameObjectPtr()->ParentObject(); g; g = g->ParentObject())
    for (auto& c : g->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) root = c.get();
  m_Root = root;
  m_RootVersion = version;
  return root;
}

bool Canvas::isRootCanvas() const { return FindRoot() == this; }

Ref<Canvas> Canvas::rootCanvas() const { return Ref<Canvas>(FindRoot()); }

RectTransform* Canvas::rectTransform() const { return AsRect(gameObjectPtr()->transformPtr()); }

bool Canvas::UsesCamera() const { return m_RenderMode != RenderMode::ScreenSpaceOverlay && m_Camera; }

Ref<Camera> Canvas::eventCamera() const {
  // The root's mode and camera decide, so a nested canvas's own settings play no part.
  const Canvas& root = *rootCanvas();
  if (root.m_RenderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root.m_Camera;
}

Rect Canvas::pixelRect() const {
  if (m_RenderMode == RenderMode::ScreenSpaceCamera && m_Camera) return m_Camera->pixelRect();
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdatePlacement() {
  RectTransform* rt = rectTransform();
  if (!rt || m_RenderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  const Rect pixels = pixelRect();
  const float s = m_ScaleFactor;
  // Writes a property only when it differs, so repeated placement passes leave a settled rect's
  // layout values untouched.
  auto setIf = [](Vector2 now, Vector2 want, auto setter) {
    if (now != want) setter(want);
  };
  setIf(rt->anchorMin(), Vector2(0, 0), [&](Vector2 v) { rt->set_anchorMin(v); });
  setIf(rt->anchorMax(), Vector2(0, 0), [&](Vector2 v) { rt->set_anchorMax(v); });
  setIf(rt->pivot(), Vector2(0.5f, 0.5f), [&](Vector2 v) { rt->set_pivot(v); });
  setIf(rt->sizeDelta(), Vector2(pixels.width() / s, pixels.height() / s), [&](Vector2 v) { rt->set_sizeDelta(v); });

  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  float scale = s;
  if (UsesCamera() && m_RenderMode == RenderMode::ScreenSpaceCamera) {
    const Camera& cam = *m_Camera;
    Ref<Transform> ct = cam.transform();
    const float h = pixels.height() > 0 ? pixels.height() : 1.0f;
    // World height of the view at the canvas plane. Orthographic size 5 gives 10; with 1000 pixels
    // and scale factor 2 the scale is 10 / 1000 * 2 = 0.02, and the 500 units of canvas height
    // span exactly those 10 world units.
    const float worldHeight = cam.orthographic()
                                  ? 2.0f * cam.orthographicSize()
                                  : 2.0f * m_PlaneDistance * std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    scale = worldHeight / h * s;
    rotation = ct->rotation();
    position = ct->position() + ct->forward() * m_PlaneDistance;
  } else {
    // Overlay, or camera mode without a camera: world units are pixels, so a 1920 x 1080 screen
    // centres the canvas at (960, 540).
    position = Vector3(pixels.x() + pixels.width() * 0.5f, pixels.y() + pixels.height() * 0.5f, 0.0f);
  }
  rt->SetPositionAndRotation(position, rotation);
  // Dividing by the parent's world scale keeps the canvas at the wanted scale under a scaled
  // parent; an axis the parent scales to 0 gets 0 instead of a division by zero.
  Vector3 parentScale = rt->parentPtr() ? rt->parentPtr()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  rt->set_localScale(Vector3(div(scale, parentScale.x), div(scale, parentScale.y), div(scale, parentScale.z)));
}

void Canvas::LifecycleEnable() {
  // Must come before UpdatePlacement, which asks for the root and would otherwise accept one
  // cached before this change.
  ++EnableChanges();
  Enabled().Add(this);
  UpdatePlacement();
}

void Canvas::LifecycleDisable() {
  ++EnableChanges();
  Enabled().Remove(this);
}

void Canvas::ForceUpdateCanvases() {
  for (auto& c : Enabled().Snapshot())
    if (c && c->isActiveAndEnabled()) c->UpdatePlacement();
}

void CanvasGroup::Declare(Declaration<CanvasGroup>& d) {
  d.Field("alpha", &CanvasGroup::m_Alpha)
      .Field("interactable", &CanvasGroup::m_Interactable)
      .Field("blocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

ENGINE_REGISTER(CanvasGroup)

void CanvasGroup::set_alpha(float v) { m_Alpha = Mathf::Clamp01(v); }

bool CanvasGroup::IsRaycastLocationValid(const Vector2&, const Ref<Camera>&) const { return m_BlocksRaycasts; }

// Goes from the object upwards, skipping disabled groups. A non-interactable group refuses before
// its ignore flag is read, so that flag shields from groups further up but not from the group
// itself.
bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->ParentObject())
    for (auto& group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->m_Interactable) return false;
      if (group->m_IgnoreParentGroups) return true;
    }
  return true;
}

// Multiplies alphas upwards: 0.5 under 0.5 gives 0.25, or 0.5 if the inner group ignores its
// parents. Without enabled groups the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& go) {
  float a = 1.0f;
  for (const GameObject* g = &go; g; g = g->ParentObject())
    for (auto& group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      a *= group->m_Alpha;
      if (group->m_IgnoreParentGroups) return a;
    }
  return a;
}

}  // namespace engine
