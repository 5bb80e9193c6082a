/*
 * Decides each frame whether an object is near enough and in view, then enables either its
 * renderer or its substitute. Start finds the player and takes the camera from it; Update
 * refreshes the distance from the menu before testing. The frustum planes live in a static
 * per-frame cache used by all cullers, while the public query works them out afresh and leaves
 * that cache alone.
 */
#include "game/effects/frustum_renderer_culler.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/geometry_utility.h"
#include "game/flow/detail_settings_panel.h"
#include "game/threats/player_capture_handler.h"

namespace game {

namespace {

struct CameraPlanes {
  int camera = 0;
  std::array<engine::Plane, 6> planes;
};
struct SharedPlanes {
  // No real frame has the number -1, so the first request always starts a new list.
  int frame = -1;
  std::vector<CameraPlanes> cameras;
};
SharedPlanes& Shared() {
  static SharedPlanes shared;
  return shared;
}
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { Shared() = SharedPlanes{}; }), true);

}  // namespace

// The reference points into a vector that grows with each new camera and is emptied on a new
// frame, so use it at once and do not store it. A camera moved after the first request keeps its
// earlier planes until the next frame.
const std::array<engine::Plane, 6>& FrustumRendererCuller::FramePlanes(const engine::Camera& camera) {
  SharedPlanes& s = Shared();
  const int frame = engine::Time::frameCount();
  if (s.frame != frame) {
    s.frame = frame;
    s.cameras.clear();
  }
  const int id = camera.GetInstanceID();
  for (const CameraPlanes& c : s.cameras)
    if (c.camera == id) return c.planes;
  s.cameras.push_back({id, engine::GeometryUtility::CalculateFrustumPlanes(camera)});
  return s.cameras.back().planes;
}

void FrustumRendererCuller::Initialise() {
  if (hasSubstitute) substitute->set_enabled(true);
  player = engine::FindObjectOfType<PlayerCaptureHandler>();
  ownRenderer = GetComponent<engine::Renderer>();
  // Depends on the player found just above, and replaces whatever camera was set in the scene
  // data.
  viewCamera = player->camera;
}

void FrustumRendererCuller::ApplyDistanceChoice() {
  const DetailSettingsPanel& menu = *DetailSettingsPanel::instance;
  // Separate ifs, not a chain: with low and high both set, 6 is written first and 12 replaces it.
  if (menu.detailLow) viewDistance = kDistances[0];
  if (menu.detailMedium) viewDistance = kDistances[1];
  if (menu.detailHigh) viewDistance = kDistances[2];
}

bool FrustumRendererCuller::Visible(bool sharedPlanes) const {
  const float distance = engine::Vector3::Distance(transform()->position(), player->transform()->position());
  // The cheap distance test comes first and spares far objects the plane work. The limit itself is
  // still in range: at 8.5, an object 8.5 away goes on to the frustum test and one 8.6 away does
  // not.
  if (distance > viewDistance) return false;
  const engine::Camera& camera = *viewCamera;
  if (sharedPlanes) return engine::GeometryUtility::TestPlanesAABB(FramePlanes(camera), ownRenderer->bounds());
  return engine::GeometryUtility::TestPlanesAABB(engine::GeometryUtility::CalculateFrustumPlanes(camera),
                                                 ownRenderer->bounds());
}

void FrustumRendererCuller::Update() {
  // With the switch off, both renderers keep the state they were last given.
  if (!DetailSettingsPanel::instance->distanceCulling) return;
  ApplyDistanceChoice();
  const bool visible = Visible(true);
  ownRenderer->set_enabled(visible);
  if (hasSubstitute) substitute->set_enabled(!visible);
}

bool FrustumRendererCuller::IsVisible() const {
  return Visible(false);
}

void FrustumRendererCuller::Declare(engine::Declaration<FrustumRendererCuller>& d) {
  d.Field("hasSubstitute", &FrustumRendererCuller::hasSubstitute)
      .Field("substitute", &FrustumRendererCuller::substitute)
      .Field("viewCamera", &FrustumRendererCuller::viewCamera)
      .Field("player", &FrustumRendererCuller::player)
      .Field("viewDistance", &FrustumRendererCuller::viewDistance)
      .Field("ownRenderer", &FrustumRendererCuller::ownRenderer);
}
ENGINE_REGISTER(FrustumRendererCuller)

}  // namespace game
