/*
 * Copies one colour, and for a text one font, from a shared palette onto the image or text of the
 * same object. Start and later enables lead to Activate, which finds the palette and the graphic
 * and then picks the mode: with liveUpdate on, Update applies the palette every frame; with it
 * off, the component applies once and disables itself. The slot lookups return pointers into the
 * palette, where null means that the graphic keeps what it has.
 */
#include "game/desktop/shell/theme_color_applier.h"

#include "engine/data/declare.h"
#include "engine/data/resources.h"

using namespace engine;

namespace game {

void ThemePalette::Declare(Declaration<ThemePalette>& d) {
  d.Field("liveUpdate", &ThemePalette::liveUpdate)
      .Field("spareFlag1", &ThemePalette::spareFlag1)
      .Field("spareFlag2", &ThemePalette::spareFlag2)
      .Field("accentMode", &ThemePalette::accentMode)
      .Field("accentColor", &ThemePalette::accentColor)
      .Field("accentColor2", &ThemePalette::accentColor2)
      .Field("color3", &ThemePalette::color3)
      .Field("color4", &ThemePalette::color4)
      .Field("color5", &ThemePalette::color5)
      .Field("color6", &ThemePalette::color6)
      .Field("color7", &ThemePalette::color7)
      .Field("customAccentColor", &ThemePalette::customAccentColor)
      .Field("customAccentColor2", &ThemePalette::customAccentColor2)
      .Field("font1", &ThemePalette::font1)
      .Field("font2", &ThemePalette::font2)
      .Field("font3", &ThemePalette::font3)
      .Field("font4", &ThemePalette::font4)
      .Field("font5", &ThemePalette::font5);
}

ENGINE_REGISTER(ThemePalette)

Ref<ThemePalette> ThemePalette::LoadDefault() { return Resources::Load<ThemePalette>(kResourceName); }

void ThemeColorApplier::Declare(Declaration<ThemeColorApplier>& d) {
  d.Field("palette", &ThemeColorApplier::palette)
      .Field("target", &ThemeColorApplier::target)
      .Field("colorSlot", &ThemeColorApplier::colorSlot)
      .Field("fontSlot", &ThemeColorApplier::fontSlot)
      .Field("keepAlpha", &ThemeColorApplier::keepAlpha)
      .Field("keepFont", &ThemeColorApplier::keepFont)
      .Field("image", &ThemeColorApplier::image)
      .Field("text", &ThemeColorApplier::text)
      .Method("Activate", &ThemeColorApplier::Activate)
      .Method("Apply", &ThemeColorApplier::Apply);
}

ENGINE_REGISTER(ThemeColorApplier)

void ThemeColorApplier::Start() {
  // OnEnable runs before Start the first time and does nothing until this flag is set, so the
  // first activation happens once, from here.
  started_ = true;
  Activate();
}

void ThemeColorApplier::OnEnable() {
  if (started_) Activate();
}

void ThemeColorApplier::Update() {
  if (palette && palette->liveUpdate) Apply();
}

// Fills in only what is missing, so a palette or graphic assigned beforehand is kept.
void ThemeColorApplier::Activate() {
  if (!palette) palette = ThemePalette::LoadDefault();
  if (target == ThemeTarget::Image && !image) image = GetComponent<Image>();
  if (target == ThemeTarget::Text && !text) text = GetComponent<Text>();
  set_enabled(true);
  // Disabling itself stops Update for a palette that does not change live. To pick up later
  // palette changes, the component has to be enabled again or Activate called.
  if (palette && !palette->liveUpdate) {
    Apply();
    set_enabled(false);
  }
}

// The pointer refers to the palette's own field, so it is valid only as long as the palette is.
const Color* ThemeColorApplier::SlotColor(const ThemePalette& p, ThemeColorSlot slot, ThemeTarget target,
                                          bool keepAlpha) {
  switch (slot) {
    case ThemeColorSlot::Color5: return &p.color5;
    case ThemeColorSlot::Color6: return &p.color6;
    case ThemeColorSlot::Color3: return &p.color3;
    case ThemeColorSlot::Color4: return &p.color4;
    case ThemeColorSlot::Accent:
      // Mode 0 gives the built-in colour and mode 1 the custom one; another value, such as 2,
      // gives null and leaves the graphic's colour unchanged.
      return p.accentMode == 0 ? &p.accentColor : p.accentMode == 1 ? &p.customAccentColor : nullptr;
    case ThemeColorSlot::Accent2:
      return p.accentMode == 0 ? &p.accentColor2 : p.accentMode == 1 ? &p.customAccentColor2 : nullptr;
    case ThemeColorSlot::Color7:
      // This slot applies only to images that take the palette's alpha as well; for a text, or
      // with keepAlpha set, it changes nothing.
      return target == ThemeTarget::Image && !keepAlpha ? &p.color7 : nullptr;
  }
  return nullptr;
}

const Ref<TMP_FontAsset>* ThemeColorApplier::SlotFont(const ThemePalette& p, ThemeFontSlot slot) {
  switch (slot) {
    case ThemeFontSlot::Font1: return &p.font1;
    case ThemeFontSlot::Font2: return &p.font2;
    case ThemeFontSlot::Font3: return &p.font3;
    case ThemeFontSlot::Font4: return &p.font4;
    case ThemeFontSlot::Font5: return &p.font5;
  }
  return nullptr;
}

// Needs a palette, which Update and Activate check before calling. Target None, or a graphic that
// was not found, ends it before the palette is touched.
void ThemeColorApplier::Apply() {
  Graphic* graphic = target == ThemeTarget::Image ? static_cast<Graphic*>(image.get())
                     : target == ThemeTarget::Text ? static_cast<Graphic*>(text.get())
                                                   : nullptr;
  if (!graphic) return;
  const ThemePalette& p = *palette;
  if (const Color* c = SlotColor(p, colorSlot, target, keepAlpha)) {
    Color next = *c;
    // Only the alpha stays the graphic's own: palette colour (0.2, 0.4, 0.6, 1) on a graphic with
    // alpha 0.5 becomes (0.2, 0.4, 0.6, 0.5).
    if (keepAlpha) next.a = graphic->color().a;
    graphic->set_color(next);
  }
  // Independent of the colour: a text whose colour slot gave null can still receive its font.
  if (target == ThemeTarget::Text && !keepFont)
    if (const Ref<TMP_FontAsset>* font = SlotFont(p, fontSlot)) text->set_font(*font);
}

}  // namespace game
