#pragma once
// The desktop's theme: one palette asset of colours, a custom accent pair and fonts, and
// the applier on every themed image or text that copies one palette colour (and, for a
// text, one palette font) onto it, every frame or once.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/scriptable_object.h"
#include "engine/math/color.h"
#include "engine/text/font_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class ThemePalette : public engine::ScriptableObject {
  ENGINE_OBJECT(ThemePalette, engine::ScriptableObject)

 public:
  // Loaded by this name when a component has none.
  static constexpr const char* kResourceName = "Desktop/ThemePalette";
  // The defaults are 255, not 1: far above range, shown as opaque white.
  static constexpr engine::Color kDefaultColor{255.0f, 255.0f, 255.0f, 255.0f};

  bool liveUpdate = true;
  bool spareFlag1 = true;
  bool spareFlag2 = true;
  int accentMode = 0;  // 0: built-in accent pair, 1: custom pair
  engine::Color accentColor = kDefaultColor;
  engine::Color accentColor2 = kDefaultColor;
  engine::Color color3 = kDefaultColor;
  engine::Color color4 = kDefaultColor;
  engine::Color color5 = kDefaultColor;
  engine::Color color6 = kDefaultColor;
  engine::Color color7 = kDefaultColor;
  engine::Color customAccentColor = kDefaultColor;
  engine::Color customAccentColor2 = kDefaultColor;
  engine::Ref<engine::TMP_FontAsset> font1;
  engine::Ref<engine::TMP_FontAsset> font2;
  engine::Ref<engine::TMP_FontAsset> font3;
  engine::Ref<engine::TMP_FontAsset> font4;
  engine::Ref<engine::TMP_FontAsset> font5;

  static engine::Ref<ThemePalette> LoadDefault();

  static void Declare(engine::Declaration<ThemePalette>& d);
};

enum class ThemeTarget { Text = 0, Image = 1, None = 2 };

enum class ThemeColorSlot { Color5 = 0, Color6 = 1, Color3 = 2, Color4 = 3, Accent = 4, Accent2 = 5, Color7 = 6 };

enum class ThemeFontSlot { Font1 = 0, Font2 = 1, Font3 = 2, Font4 = 3, Font5 = 4 };

class ThemeColorApplier : public engine::MonoBehaviour {
  ENGINE_OBJECT(ThemeColorApplier, engine::MonoBehaviour)

 public:
  engine::Ref<ThemePalette> palette;
  ThemeTarget target = ThemeTarget::Text;
  ThemeColorSlot colorSlot = ThemeColorSlot::Color3;
  ThemeFontSlot fontSlot = ThemeFontSlot::Font3;
  bool keepAlpha = false;
  bool keepFont = false;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;

  // Activate runs at start and at every later enable, so it comes before the first Update.
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void Activate();
  void Apply();

  // The palette colour a slot names for this target and alpha rule; null when it sets none.
  static const engine::Color* SlotColor(const ThemePalette& palette, ThemeColorSlot slot, ThemeTarget target,
                                        bool keepAlpha);
  // Null for a slot outside the five.
  static const engine::Ref<engine::TMP_FontAsset>* SlotFont(const ThemePalette& palette, ThemeFontSlot slot);

  static void Declare(engine::Declaration<ThemeColorApplier>& d);

 private:
  bool started_ = false;
};

}  // namespace game
