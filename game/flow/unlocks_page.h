#pragma once
// The six owned-unlock flags, kept in saved preferences, and the unlock page's panels.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MainMenu;

class UnlocksPage : public engine::MonoBehaviour {
  ENGINE_OBJECT(UnlocksPage, engine::MonoBehaviour)

 public:
  // When set, the next frame clears it with ownedTwo and ownedOne and saves.
  bool resetRequested = false;
  bool ownedTwo = false;
  bool ownedOne = false;
  bool ownedThree = false;
  bool ownedFour = false;
  bool ownedFive = false;
  bool ownedSix = false;
  engine::Ref<MainMenu> menu;
  std::vector<engine::Ref<engine::GameObject>> pageObjects;
  engine::Ref<engine::GameObject> backObject;

  void Start() override;
  void Update() override;

  // Absent, another type or any value but 1 reads as not owned.
  void LoadOwned();
  // All six keys (1 or 0), then one save.
  void SaveOwned();
  void ShowPage();
  void HidePage();
  void PlayClick();

  static void Declare(engine::Declaration<UnlocksPage>& d);
};

}  // namespace game
