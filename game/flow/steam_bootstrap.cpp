/*
 * Ties the Steam client's lifetime to one persistent component. Awake settles ownership through
 * the static instance, and Start, Update and OnDestroy act only for that owner, so a duplicate in
 * a later scene neither restarts nor stops the client. If Start fails, Update finds no valid
 * client and skips the pump.
 */
#include "game/flow/steam_bootstrap.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/platform/steam_client.h"

namespace game {

namespace {
// The comma expression makes static initialization register the reset, which clears instance so
// that the next Awake can claim it.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { SteamBootstrap::instance = nullptr; }), true);
}  // namespace

void SteamBootstrap::Awake() {
  if (instance == nullptr) {
    instance = engine::Ref<SteamBootstrap>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
  } else if (!Owner()) {
    engine::Object::Destroy(gameObject());
  }
}

void SteamBootstrap::Start() {
  if (!Owner()) return;
  try {
    engine::SteamClient::Init(engine::SteamSettings::AppId(), /*asyncCallbacks=*/true);
    LogUserName();
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("Steam client not started, playing without it: ") + e.what(), this);
  }
}

void SteamBootstrap::Update() {
  // Without a client there is nothing to pump, and nothing may fail for it.
  if (Owner() && engine::SteamClient::IsValid()) engine::SteamClient::RunCallbacks();
}

void SteamBootstrap::OnApplicationQuit() { Shutdown(); }

void SteamBootstrap::OnDestroy() {
  // A duplicate destroyed by Awake also ends here; the owner test keeps it from shutting down the
  // running client.
  if (Owner()) Shutdown();
}

void SteamBootstrap::Shutdown() { engine::SteamClient::Shutdown(); }

void SteamBootstrap::LogUserName() {
  if (!engine::SteamClient::IsValid()) {
    engine::Debug::LogWarning("Steam client not running: no persona name.", this);
    return;
  }
  engine::Debug::Log("Steam user: " + engine::SteamClient::Name(), this);
}

void SteamBootstrap::Declare(engine::Declaration<SteamBootstrap>& d) {
  d.Method("Shutdown", &SteamBootstrap::Shutdown).Method("LogUserName", &SteamBootstrap::LogUserName);
}

ENGINE_REGISTER(SteamBootstrap)

}  // namespace game
