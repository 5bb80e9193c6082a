#pragma once
// The named icon and caption entries shared by taskbar buttons and other switchers.
#include <string>
#include <vector>

#include "engine/data/declare.h"
#include "engine/data/scriptable_object.h"
#include "engine/math/color.h"
#include "engine/ui/sprite.h"

namespace game {

struct StateSpriteEntry {
  static constexpr const char* kDefaultName = "Entry";

  std::string name = kDefaultName;
  engine::Ref<engine::Object> extraReference;
  engine::Ref<engine::Sprite> spriteVariant2;
  engine::Ref<engine::Sprite> spriteVariant1;
  engine::Ref<engine::Sprite> spriteVariant0;
  engine::Color gradientColor1{215.0f / 255.0f, 215.0f / 255.0f, 215.0f / 255.0f, 1.0f};
  engine::Color gradientColor2 = engine::Color::white();

  static void Declare(engine::Declaration<StateSpriteEntry>& d);
};

class StateSpriteList : public engine::ScriptableObject {
  ENGINE_OBJECT(StateSpriteList, engine::ScriptableObject)

 public:
  // Where switchers without a list load it from.
  static constexpr const char* kResourcePath = "UI/StateSpriteList";

  bool refreshEveryFrame = false;
  bool disableAfterRefresh = true;
  std::vector<StateSpriteEntry> entries;

  static void Declare(engine::Declaration<StateSpriteList>& d);
};

}  // namespace game
