#pragma once
// Shows one entry of a StateSpriteList on its object: an image's sprite (and gradient
// colours), a caption, or only the gradient colours.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class StateSpriteList;
struct StateSpriteEntry;
class UiGradientEffect;

enum class SpriteSwitchTarget { None = 0, Image = 1, Label = 2, Gradient = 3 };

class UiSpriteSwitcher : public engine::MonoBehaviour {
  ENGINE_OBJECT(UiSpriteSwitcher, engine::MonoBehaviour)

 public:
  engine::Ref<StateSpriteList> spriteList;
  std::string entryName;
  SpriteSwitchTarget targetKind = SpriteSwitchTarget::None;
  int variant = 0;
  bool applyGradient = true;
  int entryIndex = 0;
  engine::Ref<UiGradientEffect> gradient;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> label;

  void Start() override;
  void Update() override;
  // Finds the entry named entryName (an unknown name keeps the index) and enables the
  // switcher so it refreshes once more.
  void SelectEntry();
  void Refresh();

  static void Declare(engine::Declaration<UiSpriteSwitcher>& d);

 private:
  void FindEntry();
  void ApplyGradient(const StateSpriteEntry& entry);
};

}  // namespace game
