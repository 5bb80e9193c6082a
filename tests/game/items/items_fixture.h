/*
 * Gives each item test a freshly loaded level and the small builders it fills that level with.
 * SetUp works in a fixed order: data root and settings first, then the scene, then the objects
 * that rely on what the scene brought. Test classes derive from the fixture, call its SetUp first
 * and add their own objects to the shared members. The static helpers read results back from the
 * running world, such as the one-shot sounds and the active view slot. TearDown undoes the
 * process-wide changes, the application configuration and the resource root, so that they don't
 * leak into the next test.
 */
#pragma once
// The killer's test level plus what the items need: the hands, the camera marker, the
// view rig, the caption entries and a noisy and a quiet surface far from the killer.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/flow/language_selector.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "game/threats/killer_ai.h"

namespace items_test {

using namespace engine;
using namespace game;

// A clip played with PlayClipAtPoint, as its one-shot object shows it.
struct Played {
  std::string clip;
  float volume;
};

class ItemsFixture : public ::testing::Test {
 protected:
  // Far from the killer's floor, so nothing it does reaches the items.
  static inline const Vector3 kArea{-100.0f, 0.0f, 0.0f};
  // kArea has to stay declared above this, because kEye is computed from it: (-100, 1.6, 0).
  static inline const Vector3 kEye = kArea + Vector3(0.0f, 1.6f, 0.0f);

  void SetUp() override {
    // Saved before SetRoot replaces it, since TearDown has to put it back.
    previousRoot_ = Resources::root();
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    ApplicationConfig c;
    // Anything the game saves goes to this test's own temporary directory, so tests don't see each
    // other's files.
    c.persistentDataPath = dir_.str();
    Application::Configure(c);
    // Both reloads come after SetRoot and before the scene, so that the level is loaded with the
    // layers and navigation settings of the game's data.
    LayerSettings::Reload();
    NavigationSettings::Reload();
    std::string error;
    // Ends SetUp with the loader's message; without the level, the lookup of the killer below
    // would have no object to work on.
    ASSERT_TRUE(SceneManager::LoadSceneNow("KillerTest", &error)) << error;
    killer = GameObject::Find("Killer")->GetComponent<KillerAI>();

    auto language = GameObject::Create("Language")->AddComponent<LanguageSelector>();
    language->captionEntries = {{"cup", "taza", "cup"}, {"key", "llave", "key"}};

    // No library is created here: the instance has to exist once the level is loaded, and the
    // tests replace its clips with named ones they can recognise.
    library = SoundLibrary::instance;
    library->pickupClip = Clip("pickup");
    library->impactClips = {Clip("impact A"), Clip("impact B")};
    library->softImpactClip = Clip("soft");
    library->quietLandingClip = Clip("quiet");

    hands = GameObject::Create("Hands")->AddComponent<PlayerHands>();
    camera = GameObject::Create("Camera");
    camera->transform()->set_position(kEye);
    camera->AddComponent<PlayerViewMarker>();

    // All slots share this controller. It has a state for each take name, so a take started in a
    // slot finds its state there.
    auto controller = AnimatorController::Create("Views");
    for (const char* s : {TakeStates::A, TakeStates::B, TakeStates::C, TakeStates::D, TakeStates::E, TakeStates::F,
                          TakeStates::G, TakeStates::I, TakeStates::J, TakeStates::K, TakeStates::L, TakeStates::M,
                          TakeStates::Shot})
      controller->AddState(s, 1.0f);
    rig = GameObject::Create("Rig");
    // Child i becomes slot i. The children must be parented before HeldItemViews is added, because
    // the slots are usable right after that, without a frame in between.
    for (int i = 0; i < HeldItemViews::kSlotCount; ++i) {
      auto child = GameObject::Create("child " + std::to_string(i));
      child->transform()->SetParent(rig->transform(), false);
      child->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
    }
    rig->AddComponent<HeldItemViews>();

    // The box is 0.2 thick and centred at -0.1, so its top lies at height 0. The noisy surface
    // spans z 1 to 3 and the quiet one -3 to -1, which leaves a gap between them.
    noisy = Surface("Noisy", PickupItem::kNoisySurfaceTag, kArea + Vector3(0.0f, -0.1f, 2.0f));
    quiet = Surface("Quiet", PickupItem::kQuietSurfaceTag, kArea + Vector3(0.0f, -0.1f, -2.0f));
  }
  void TearDown() override {
    // Runs while dir_ still exists, so the application lets go of the path before the directory is
    // removed.
    Application::Reset();
    Resources::SetRoot(previousRoot_);
  }

  // One second of mono sound; the tests tell clips apart by name alone.
  static Ref<AudioClip> Clip(const std::string& name) { return AudioClip::Create(name, 44100, 1, 44100); }
  static Ref<GameObject> Surface(const std::string& name, const std::string& tag, const Vector3& at) {
    auto go = GameObject::Create(name);
    go->set_tag(tag);
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->set_size(Vector3(2.0f, 0.2f, 2.0f));
    return go;
  }
  // A small box item with a body, lying at `at`; it starts on the next frame.
  template <class T = PickupView1>
  Ref<T> Item(const std::string& name, const Vector3& at, const std::string& captionKey = "cup") {
    auto go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->set_layer(LayerMask::NameToLayer("Item"));
    go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    auto rb = go->AddComponent<Rigidbody>();
    // Kinematic, so the item stays where it was put until something releases it.
    rb->set_isKinematic(true);
    auto item = go->AddComponent<T>();
    item->captionKey = captionKey;
    // Lets T be a plain interactable without a releaseObject member: for such a type this block is
    // not compiled at all.
    if constexpr (std::is_base_of_v<PickupItem, T>) {
      item->releaseObject = GameObject::Create(name + " release");
      item->releaseObject->SetActive(false);
    }
    return item;
  }
  // A hint panel with its two icons, all flags clear and no stage source.
  static Ref<HeldItemHintPanel> HintPanel() {
    auto hint = GameObject::Create("Tool hint")->AddComponent<HeldItemHintPanel>();
    hint->panel = GameObject::Create("Hint panel");
    hint->icon1 = GameObject::Create("Hint icon 1");
    hint->icon1->AddComponent<Image>();
    hint->icon2 = GameObject::Create("Hint icon 2");
    hint->icon2->AddComponent<Image>();
    return hint;
  }
  // The one-shot clips alive now, oldest first.
  static std::vector<Played> PlayedClips() {
    std::vector<Played> out;
    // One-shot sounds live on objects of this name, which sets them apart from the sources the
    // level or a test owns. A clip that has finished and lost its object no longer counts, so
    // check soon after the action.
    for (auto& s : FindObjectsOfType<AudioSource>(false))
      if (s->gameObject()->name() == "One shot audio" && s->clip()) out.push_back({s->clip()->name(), s->volume()});
    return out;
  }
  // The volume is compared exactly, so pass the very constant the game code plays with and not a
  // rounded copy.
  static bool HasPlayed(const std::string& clip, float volume) {
    for (const Played& p : PlayedClips())
      if (p.clip == clip && p.volume == volume) return true;
    return false;
  }
  static bool ActiveView(int slot) { return HeldItemViews::slots[static_cast<size_t>(slot)]->activeSelf(); }

  // Declared before the references, so it is built before them and destroyed after them.
  World world;
  Ref<KillerAI> killer;
  Ref<SoundLibrary> library;
  Ref<PlayerHands> hands;
  Ref<GameObject> camera, rig, noisy, quiet;

 private:
  test::TempDir dir_;
  std::string previousRoot_;
};

}  // namespace items_test
