/*
 * Finds the graphics of one canvas that lie under the pointer and appends them as raycast results,
 * topmost first. Enabled raycasters register themselves in a shared list, from which
 * enabledRaycasters() hands out a snapshot. Raycast picks the event camera, rejects positions
 * outside the view, filters the cached draw list of the root canvas, sorts the hits by depth, and
 * then drops those facing away or lying behind the ray. A null camera means working directly in
 * screen pixels.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/enabled_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void GraphicRaycaster::Declare(Declaration<GraphicRaycaster>& d) {
  d.Field("ignoreReversedGraphics", &GraphicRaycaster::m_IgnoreReversedGraphics);
}

ENGINE_REGISTER(GraphicRaycaster)

namespace {

EnabledList<GraphicRaycaster>& Enabled() {
  static EnabledList<GraphicRaycaster> raycasters;
  return raycasters;
}

// The comma expression exists for its side effect: it registers the reset during static
// initialization, so a static reset of the world also empties the list.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Enabled().Clear(); }), true);

}  // namespace

std::vector<Ref<GraphicRaycaster>> GraphicRaycaster::enabledRaycasters() { return Enabled().Snapshot(); }

void GraphicRaycaster::LifecycleEnable() {
  Enabled().Add(this);
  MonoBehaviour::LifecycleEnable();
}

void GraphicRaycaster::LifecycleDisable() {
  Enabled().Remove(this);
  MonoBehaviour::LifecycleDisable();
}

Ref<Canvas> GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Ref<Camera> GraphicRaycaster::eventCamera() const {
  Ref<Canvas> c = canvas();
  if (!c) return nullptr;
  Ref<Canvas> root = c->rootCanvas();
  if (root->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  // A camera canvas without a camera yields null here, and Raycast then treats it like an overlay.
  // Only the remaining mode falls back to the main camera.
  if (root->renderMode() == RenderMode::ScreenSpaceCamera) return root->worldCamera();
  return root->worldCamera() ? root->worldCamera() : Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
  Ref<Canvas> c = canvas();
  if (c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
  // The lowest int means no overlay's sorting order can compare below that of a canvas using
  // another mode.
  return std::numeric_limits<int>::min();
}

namespace {

// Draw order within the root canvas: depth first, parents before children.
void CollectDrawn(GameObject& g, int& depth, std::vector<std::pair<Graphic*, int>>& out) {
  if (!g.activeInHierarchy()) return;
  // Depth runs on through the whole tree: a panel gets 0, its child label 1, the panel's next
  // sibling 2. Graphics of nested canvases are counted too, which keeps depths comparable between
  // raycasters under the same root.
  for (auto& graphic : g.GetComponents<Graphic>())
    if (graphic->isActiveAndEnabled()) out.emplace_back(graphic.get(), depth++);
  for (Transform* c : g.transformPtr()->children()) CollectDrawn(*c->gameObjectPtr(), depth, out);
}

}  // namespace

const std::vector<std::pair<Graphic*, int>>& GraphicRaycaster::Drawn(Canvas& root) {
  const unsigned long long version = Graphic::drawOrderVersion();
  // The list holds raw pointers, so it is reused only for the same root and an unchanged draw
  // order version.
  if (m_DrawnRoot != &root || m_DrawnVersion != version) {
    m_Drawn.clear();
    int depth = 0;
    CollectDrawn(*root.gameObjectPtr(), depth, m_Drawn);
    m_DrawnRoot = &root;
    m_DrawnVersion = version;
  }
  return m_Drawn;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
  Ref<Canvas> own = canvas();
  if (!own || !own->isActiveAndEnabled()) return;
  Ref<Camera> cam = eventCamera();
  const Vector2 position = eventData.position();

  // Outside the view nothing is hit.
  Vector2 view;
  if (!cam) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    view = Vector2(position.x / w, position.y / h);
  } else {
    Vector3 v = cam->ScreenToViewportPoint(Vector3(position.x, position.y, 0.0f));
    view = Vector2(v.x, v.y);
  }
  // On a screen 1920 wide, x = 960 gives 0.5 and passes, while x = 2000 gives about 1.04 and ends
  // the cast. Both edges count as inside.
  if (view.x < 0.0f || view.x > 1.0f || view.y < 0.0f || view.y > 1.0f) return;
  Ray ray;
  if (cam) ray = cam->ScreenPointToRay(Vector3(position.x, position.y, 0.0f));

  Ref<Canvas> root = own->rootCanvas();
  // A copy: a raycast filter may switch graphics, and the list with them.
  const std::vector<std::pair<Graphic*, int>> drawn = Drawn(*root);

  std::vector<std::pair<Graphic*, int>> hits;
  for (auto& [g, d] : drawn) {
    // The draw list covers the whole root canvas, so graphics belonging to a nested canvas are
    // left to that canvas's own raycaster; otherwise they could be reported twice.
    if (!g->raycastTarget() || g->canvas() != own) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, position, cam)) continue;
    if (cam && cam->WorldToScreenPoint(rt->position()).z > cam->farClipPlane()) continue;
    if (g->Raycast(position, cam)) hits.emplace_back(g, d);
  }
  // A greater depth is drawn later and so lies on top: depths 0, 3, 1 become 3, 1, 0.
  std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.second > b.second; });

  const bool overlay = !cam || root->renderMode() == RenderMode::ScreenSpaceOverlay;
  for (auto& [g, d] : hits) {
    Transform* t = g->gameObjectPtr()->transformPtr();
    const Vector3 forward = t->forward();
    if (m_IgnoreReversedGraphics) {
      bool facing;
      if (!cam) {
        // With no camera the view looks along +z. A graphic turned 60 degrees about y gives 0.5
        // and stays; one turned 180 degrees gives -1 and is skipped.
        facing = Vector3::Dot(Vector3::forward(), forward) > 0.0f;
      } else {
        Ref<Transform> ct = cam->transform();
        Vector3 camForward = ct->forward() * cam->nearClipPlane();
        // With a camera, the test uses the direction from a point on the near plane to the
        // graphic, so perspective placement counts as well as rotation.
        facing = Vector3::Dot(t->position() - ct->position() - camForward, forward) >= 0.0f;
      }
      if (!facing) continue;
    }
    float distance = 0.0f;
    if (!overlay) {
      // Intersects the ray with the graphic's plane. For a ray from the origin along +z and an
      // unrotated graphic at z = 5 this is 5 / 1 = 5; at z = -5 it is negative, meaning behind the
      // ray's origin, and the hit is dropped.
      distance = Vector3::Dot(forward, t->position() - ray.origin()) / Vector3::Dot(forward, ray.direction());
      if (distance < 0.0f) continue;
    }
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.module = Ref<GraphicRaycaster>(this);
    r.distance = distance;
    // The list may already hold other hits, so the index continues from them: after two earlier
    // results the next gets 2.
    r.index = static_cast<int>(resultAppendList.size());
    r.depth = d;
    // A nested canvas reports its own order only when it overrides sorting; otherwise the root's
    // order applies.
    r.sortingOrder = own->overrideSorting() ? own->sortingOrder() : root->sortingOrder();
    r.screenPosition = position;
    // Overlay hits have no ray to follow, so they carry the pixel position and keep a distance of
    // 0.
    r.worldPosition = overlay ? Vector3(position.x, position.y, 0.0f) : ray.GetPoint(distance);
    r.worldNormal = -forward;
    resultAppendList.push_back(std::move(r));
  }
}

}  // namespace engine
