#pragma once
// The desktop's icons: one asset of named icons in four variants each, and the image
// component that names an icon and a variant and shows its sprite.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct IconSetEntry {
  static constexpr const char* kDefaultName = "Icon";

  std::string name = kDefaultName;
  engine::Ref<engine::Sprite> sprite0;
  engine::Ref<engine::Sprite> sprite1;
  engine::Ref<engine::Sprite> sprite2;
  engine::Ref<engine::Sprite> sprite3;

  // Null for a variant outside 0..3.
  const engine::Ref<engine::Sprite>* Variant(int variant) const;

  static void Declare(engine::Declaration<IconSetEntry>& d);
};

class IconSet : public engine::ScriptableObject {
  ENGINE_OBJECT(IconSet, engine::ScriptableObject)

 public:
  static constexpr const char* kResourceName = "Desktop/IconSet";

  bool liveUpdate = false;
  bool stopInPlay = true;
  std::vector<IconSetEntry> iconEntries;

  static void Declare(engine::Declaration<IconSet>& d);
};

class IconSetImage : public engine::MonoBehaviour {
  ENGINE_OBJECT(IconSetImage, engine::MonoBehaviour)

 public:
  static constexpr const char* kNotFoundText = "Icon set has no icon named '";
  static constexpr const char* kNotFoundEnd = "'";

  engine::Ref<IconSet> iconSet;
  std::string iconName;
  int variant = 0;
  engine::Ref<engine::Image> image;

  void OnEnable() override;
  void Update() override;
  void Activate();
  void Apply();
  void SetIcon(const std::string& name, int variant);
  void SetSprite(int entryIndex, int variant);

  static void Declare(engine::Declaration<IconSetImage>& d);
};

}  // namespace game
