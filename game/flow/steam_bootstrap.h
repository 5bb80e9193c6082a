#pragma once
// Starts the Steam client when the first scene starts, pumps its callbacks every frame
// and shuts it down when the game ends. The first instance is kept across scene loads,
// so the client runs in every level; later copies destroy themselves.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SteamBootstrap : public engine::MonoBehaviour {
  ENGINE_OBJECT(SteamBootstrap, engine::MonoBehaviour)

 public:
  static inline engine::Ref<SteamBootstrap> instance;

  void Awake() override;
  // A client that cannot start is logged; the game goes on without it.
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void Shutdown();
  void LogUserName();

  static void Declare(engine::Declaration<SteamBootstrap>& d);

 private:
  bool Owner() const { return instance.get() == this; }
};

}  // namespace game
