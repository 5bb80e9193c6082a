// Sends OnMouseOver (physics_messages.h) to the object under the mouse, once per frame.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

// Does its work before the frame's updates, reading the camera and mouse afresh each time, so it
// keeps no state between frames.
class PointerMessageService : public EngineService {
 public:
  void OnBeforeUpdate() override {
    // With no live receivers the frame costs one comparison and no raycast.
    if (PointerMessages::live() > 0) Send();
  }

 private:
  [[gnu::noinline]] void Send() {
    const Ref<Camera> cam = Camera::main();
    if (!cam) return;
    const Vector3 mouse = Input::mousePosition();
    if (!cam->pixelRect().Contains(mouse)) return;
    RaycastHit hit;
    // The ray is as long as the depth between the clip planes: near 0.3 and far 1000 give 999.7.
    const float reach = cam->farClipPlane() - cam->nearClipPlane();
    // A layer must be both in the camera's culling mask and in the default raycast layers to be
    // hit.
    if (!Physics::Raycast(cam->ScreenPointToRay(mouse), hit, reach, cam->cullingMask() & Physics::DefaultRaycastLayers))
      return;
    const Ref<Collider> collider = hit.collider();
    if (!collider || !collider->gameObject()->activeInHierarchy()) return;
    // Taken first, so a receiver that adds or removes components cannot upset the walk.
    std::vector<Ref<Component>> receivers;
    collider->gameObject()->ForEachComponent<Component>([&](Component* c) {
      if (dynamic_cast<PointerMessages*>(c)) receivers.emplace_back(c);
      return true;
    });
    // Each reference is tested again, since an earlier handler may have destroyed a later
    // receiver. The cast cannot fail, as the list holds only components that passed it.
    for (const Ref<Component>& r : receivers)
      if (r) World::Guard(r.get(), [&] { dynamic_cast<PointerMessages&>(*r).OnMouseOver(); });
  }
};

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<PointerMessageService>(); }), true);

}  // namespace

}  // namespace engine
