#pragma once
// Rendering as a frame-loop service: after LateUpdate every enabled camera renders in
// order (depth, then creation order), running its callbacks and
// its image effects, and every command lands in the frame's log. It also keeps the
// per-world render state behind the engine's statics: the active target, the current
// camera, global shader values, the shader objects and the temporary target pool.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/core/components_cache.h"
#include "engine/core/world.h"
#include "engine/render/property_sheet.h"
#include "engine/render/render_log.h"
#include "engine/render/render_texture.h"

namespace engine {

class Behaviour;
class Camera;
class CameraCallbacks;
class ImageEffect;
class Renderer;
class Shader;
class WillRenderCallback;

class RenderService : public EngineService {
 public:
  // The current world's service; InvalidOperationException without a world.
  static RenderService& Current();
  static RenderService* CurrentOrNull();

  void OnRender() override;
  void OnObjectDestroyed(Object& obj) override;

  // Cameras register while enabled.
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  // Enabled cameras in render order.
  std::vector<Ref<Camera>> cameras() const;
  // Renders one camera now: callbacks, the scene pass, image effects.
  void RenderCamera(Camera& camera);
  Ref<Camera> current() const { return current_; }

  // Renderers register while enabled on an active object; each camera's scene pass
  // culls them, tells their will-render callbacks, then draws them ordered by render
  // queue, sorting layer, sorting order and registration.
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  size_t rendererCount() const { return renderers_.size(); }

  // Other drawing in a camera's scene pass hooks in here; a hook runs after the
  // renderers, with the camera's scene target active.
  using SceneHook = std::function<void(Camera&)>;
  int AddSceneHook(SceneHook hook);
  void RemoveSceneHook(int id);

  Ref<RenderTexture> active() const { return active_; }
  void set_active(const Ref<RenderTexture>& rt);
  Ref<RenderTexture> GetTemporary(int width, int height, int depth, RenderTextureFormat format);
  void ReleaseTemporary(const Ref<RenderTexture>& rt);
  size_t temporaryCount() const { return pool_.size(); }

  Ref<Shader> FindShader(const std::string& name);
  PropertySheet& globals() { return globals_; }
  std::set<std::string>& globalKeywords() { return globalKeywords_; }

  // The log. Recording fills in the frame, camera and target.
  void Record(RenderCommand c);
  const std::vector<RenderCommand>& frameLog();
  // What the last SetPass made current, for DrawMeshNow.
  void set_currentPass(MaterialState s) {
    currentPass_ = std::move(s);
    passSet_ = true;
  }
  const MaterialState& currentPass() const { return currentPass_; }

 private:
  struct PoolEntry {
    Ref<RenderTexture> rt;
    bool inUse = false;
    int lastUsedFrame = 0;
  };
  // A component of an object that rendering calls, in component order, with what it
  // answers to: found once per set of components instead of per frame.
  struct Participant {
    Ref<Component> component;
    Behaviour* behaviour = nullptr;  // null: no enabled switch
    WillRenderCallback* willRender = nullptr;
    CameraCallbacks* callbacks = nullptr;
    ImageEffect* effect = nullptr;
    bool usable() const;
  };
  using ParticipantList = std::vector<Participant>;
  std::shared_ptr<const ParticipantList> ParticipantsOf(const GameObject& go);

  void SyncFrame();
  void FreeStalePool();
  void DrawRenderers(Camera& camera);

  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Renderer>> renderers_;
  Ref<Camera> current_;
  // The names last recorded: a name is looked up again only when it changes.
  LogName cameraName_;
  LogName targetName_;
  Ref<RenderTexture> active_;
  std::vector<PoolEntry> pool_;
  std::map<std::string, Ref<Shader>> shaders_;
  PropertySheet globals_;
  std::set<std::string> globalKeywords_;
  std::vector<std::pair<int, SceneHook>> hooks_;
  int nextHookId_ = 1;
  std::vector<RenderCommand> log_;
  int logFrame_ = -1;
  MaterialState currentPass_;
  bool passSet_ = false;  // a frame that set no pass has none to forget
  ComponentsCache<ParticipantList> participants_;
};

}  // namespace engine
