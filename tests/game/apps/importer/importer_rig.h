#pragma once
// The importer beside a music player built in code: the game's folders under a temporary
// one, the importer's entry prefab of plain objects, and the importer wired to the player.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/io/application.h"
#include "game/apps/importer/user_media_importer.h"
#include "game/desktop/shell/toggle_switch.h"
#include "tests/game/apps/music/music_player_fixture.h"

namespace importertest {

using namespace engine;
using namespace game;
using musictest::Child;

class ImporterRig {
 public:
  // `name` keeps the temporary folders of different users apart.
  explicit ImporterRig(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))), media(dir / "UserMedia") {
    std::filesystem::remove_all(dir);
    ApplicationConfig c;
    c.persistentDataPath = (dir / "persistent").string();
    c.dataPath = (dir / "Game_Data").string();
    c.productName = "Game";
    Application::Configure(c);

    player.screen->importedLibrary = musictest::PlayerRig::Library("Imported");
    player.library->songs.push_back(musictest::Song("Built in", musictest::Clip("built", 3)));
    player.Start();
    // The prefab waits under an inactive holder; its copies come alive under the list.
    Ref<GameObject> holder = GameObject::Create("Prefabs");
    holder->SetActive(false);
    prefab = Child("Entry", *holder);
    Child(UserMediaImporter::kTitleChild, *prefab)->AddComponent<Text>();
    Child(UserMediaImporter::kTextChild, *prefab)->AddComponent<Text>();
    Child(UserMediaImporter::kPictureChild, *prefab)->AddComponent<Image>();
    for (const std::string& badge : {std::string(UserMediaImporter::kBadgePrefix) + UserMediaImporter::kSongKind,
                                    std::string(UserMediaImporter::kFallbackBadge)})
      Child(badge, *prefab)->SetActive(false);
    Ref<GameObject> sw = Child(ToggleSwitch::kSwitchKey, *prefab);
    Ref<AnimatorController> states = AnimatorController::Create();
    for (const char* s : {"Idle", ToggleSwitch::kOnState, ToggleSwitch::kOffState}) states->AddState(s, 0.25f);
    Ref<Animator> animator = sw->AddComponent<Animator>();
    animator->set_keepAnimatorStateOnDisable(true);
    animator->set_runtimeAnimatorController(states);
    sw->AddComponent<ToggleSwitch>();

    Ref<GameObject> app = GameObject::Create("Importer");
    app->SetActive(false);
    importer = app->AddComponent<UserMediaImporter>();
    importer->entryPrefab = prefab;
    importer->entryParent = Child("List", *app)->transform();
    importer->emptyState = Child("Empty", *app);
    importer->musicPlayer = player.screen;
  }
  ~ImporterRig() {
    Application::Reset();
    std::filesystem::remove_all(dir);
  }
  ImporterRig(const ImporterRig&) = delete;
  ImporterRig& operator=(const ImporterRig&) = delete;

  std::filesystem::path dir, media;
  musictest::PlayerRig player;
  Ref<GameObject> prefab;
  Ref<UserMediaImporter> importer;
};

}  // namespace importertest
