#pragma once
// The apps the store offers, as a data asset: one listing per app, whose name is its
// identity everywhere (object names, saved-preference keys, lookups).
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct StoreListing {
  static constexpr const char* kDefaultName = "New App";
  static constexpr const char* kDefaultDescription = "No description";

  std::string name = kDefaultName;
  std::string description = kDefaultDescription;
  float size = 128.0f;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::Sprite> thumbnail;
  engine::Ref<engine::Sprite> banner;
  engine::Ref<engine::Sprite> preview;
  engine::Ref<engine::GameObject> windowPrefab;
  bool preinstalled = false;
  bool downloading = false;

  static void Declare(engine::Declaration<StoreListing>& d);
};

class StoreCatalog : public engine::ScriptableObject {
  ENGINE_OBJECT(StoreCatalog, engine::ScriptableObject)

 public:
  std::vector<StoreListing> listings;

  static void Declare(engine::Declaration<StoreCatalog>& d);
};

}  // namespace game
