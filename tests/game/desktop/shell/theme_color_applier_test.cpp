/*
 * Covers two components that copy shared theme data onto UI graphics: one applies a palette's
 * colours and fonts, the other picks a sprite from an icon set. Both follow their asset every
 * frame while its live update is on, and otherwise apply once and disable themselves. The scene
 * structs build the asset and a configured object; the tests then change the asset or flags and
 * look at the graphic.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/application.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/icon_set_image.h"
#include "game/desktop/shell/theme_color_applier.h"

namespace {

using namespace engine;
using namespace game;

struct ThemeScene {
  // Declared first because members initialise in order and the palette and font are created in the
  // current world.
  World world;
  Ref<ThemePalette> palette = ScriptableObject::CreateInstance<ThemePalette>();

  ThemeScene() {
    palette->color3 = Color(0.1f, 0.2f, 0.3f, 1.0f);
    palette->color7 = Color(0.7f, 0.7f, 0.7f, 1.0f);
    palette->accentColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    palette->customAccentColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    palette->font3 = Ref<TMP_FontAsset>(World::Current().CreateAsset<TMP_FontAsset>());
  }
  // Adds the graphic before the applier and fills in the applier's fields afterwards, so a test
  // must finish any further settings before its first world step.
  template <class G>
  Ref<ThemeColorApplier> Add(ThemeTarget target, ThemeColorSlot slot, Color start, Ref<G>& graphic) {
    Ref<GameObject> go = GameObject::Create("Themed");
    graphic = go->AddComponent<G>();
    graphic->set_color(start);
    Ref<ThemeColorApplier> a = go->AddComponent<ThemeColorApplier>();
    a->palette = palette;
    a->target = target;
    a->colorSlot = slot;
    return a;
  }
};

// Compares channel by channel with float tolerance; the label tells which stage of a test failed.
void ExpectColor(const Color& got, const Color& want, const char* what) {
  EXPECT_FLOAT_EQ(got.r, want.r) << what;
  EXPECT_FLOAT_EQ(got.g, want.g) << what;
  EXPECT_FLOAT_EQ(got.b, want.b) << what;
  EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

TEST(ThemeColorApplier, KeepAlphaOnAHalfTransparentImageChangesOnlyRedGreenAndBlue) {
  ThemeScene s;
  Ref<Image> image;
  Ref<ThemeColorApplier> a = s.Add(ThemeTarget::Image, ThemeColorSlot::Color3, Color(1, 1, 1, 0.5f), image);
  // The start colour is white at alpha 0.5 and Color3 has alpha 1, so the result takes 0.1, 0.2,
  // 0.3 from the palette and keeps 0.5.
  a->keepAlpha = true;
  s.world.Step();
  ExpectColor(image->color(), Color(0.1f, 0.2f, 0.3f, 0.5f), "keepAlpha");
}

TEST(ThemeColorApplier, LiveAccentFollowsTheAccentModeInTheNextFrame) {
  ThemeScene s;
  Ref<Image> image;
  // Mode 1 selects the custom accent (green here) and mode 0 the built-in one (red), so each
  // switch is visible in the colour.
  s.palette->accentMode = 1;
  s.Add(ThemeTarget::Image, ThemeColorSlot::Accent, Color(), image);
  s.world.Step();
  ExpectColor(image->color(), s.palette->customAccentColor, "custom");
  s.palette->accentMode = 0;
  s.world.Step();
  ExpectColor(image->color(), s.palette->accentColor, "built-in");
  s.palette->accentMode = 2;  // no pair: the colour stays
  s.world.Step();
  ExpectColor(image->color(), s.palette->accentColor, "mode 2");
}

TEST(ThemeColorApplier, WithoutLiveUpdateItAppliesOnceDisablesItselfAndAppliesAgainWhenReenabled) {
  ThemeScene s;
  s.palette->liveUpdate = false;
  Ref<Image> image;
  Ref<ThemeColorApplier> a = s.Add(ThemeTarget::Image, ThemeColorSlot::Color3, Color(), image);
  s.world.Step();
  ExpectColor(image->color(), s.palette->color3, "first apply");
  EXPECT_FALSE(a->enabled());
  s.palette->color3 = Color(0.9f, 0.9f, 0.9f, 1.0f);
  // The applier is disabled by now, so three frames with a changed palette leave the first colour
  // in place.
  s.world.Step(3);
  ExpectColor(image->color(), Color(0.1f, 0.2f, 0.3f, 1.0f), "no later frame applies");
  // Enabling applies the palette within the call: the new colour is checked with no step in
  // between, and the component is off again.
  a->set_enabled(true);
  ExpectColor(image->color(), s.palette->color3, "re-enabled");
  EXPECT_FALSE(a->enabled());
}

// Which combinations set a colour and a font: Color7 only on an image without keepAlpha,
// fonts only on texts without keepFont.
TEST(ThemeColorApplier, TargetsSlotsAndFlagsDecideWhatIsSet) {
  // The last two flags are the expected outcome; the fields before them are the settings that lead
  // to it.
  struct Case {
    const char* name;
    ThemeTarget target;
    ThemeColorSlot slot;
    bool keepAlpha, keepFont;
    bool colourSet, fontSet;
  };
  const Case cases[] = {
      {"text colour and font", ThemeTarget::Text, ThemeColorSlot::Color3, false, false, true, true},
      {"text keeps its font", ThemeTarget::Text, ThemeColorSlot::Color3, false, true, true, false},
      {"Color7 on a text", ThemeTarget::Text, ThemeColorSlot::Color7, false, false, false, true},
      {"Color7 on an image", ThemeTarget::Image, ThemeColorSlot::Color7, false, false, true, false},
      {"Color7 keeping alpha", ThemeTarget::Image, ThemeColorSlot::Color7, true, false, false, false},
      {"third target", ThemeTarget::None, ThemeColorSlot::Color3, false, false, false, false},
  };
  for (const Case& c : cases) {
    ThemeScene s;
    // Differs from the palette colours used here in red, green and blue, so any inequality
    // afterwards means a colour was applied.
    const Color start(0.5f, 0.5f, 0.5f, 0.25f);
    Ref<GameObject> go = GameObject::Create("Themed");
    Ref<Graphic> graphic;
    Ref<Text> text;
    if (c.target == ThemeTarget::Image) graphic = go->AddComponent<Image>();
    else graphic = text = go->AddComponent<Text>();
    graphic->set_color(start);
    Ref<ThemeColorApplier> a = go->AddComponent<ThemeColorApplier>();
    a->palette = s.palette;
    a->target = c.target;
    a->colorSlot = c.slot;
    a->keepAlpha = c.keepAlpha;
    a->keepFont = c.keepFont;
    if (c.target == ThemeTarget::None) a->text = go->AddComponent<Text>();
    s.world.Step();
    EXPECT_EQ(graphic->color() != start, c.colourSet) << c.name;
    if (text) {
      // The font comes from font3 even in the Color7 row, so a slot that sets no colour on a text
      // does not hold back the font.
      EXPECT_EQ(text->font() == s.palette->font3, c.fontSet) << c.name;
    }
  }
}

struct IconScene {
  World world;
  Ref<IconSet> set = ScriptableObject::CreateInstance<IconSet>();
  // A separate sprite, not part of the set, so an untouched image can be told from one showing a
  // variant.
  Ref<Sprite> start = Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
  std::vector<Ref<Sprite>> variants;

  IconScene() {
    IconSetEntry e;
    e.name = "Folder";
    // The four look alike on purpose-neutral terms: the tests compare references, so only identity
    // distinguishes them.
    for (int i = 0; i < 4; ++i) variants.push_back(Sprite::Create(nullptr, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f)));
    e.sprite0 = variants[0];
    e.sprite1 = variants[1];
    e.sprite2 = variants[2];
    e.sprite3 = variants[3];
    set->iconEntries = {e};
  }
  // Made inactive and configured, then woken as scene data would be.
  Ref<IconSetImage> Add(const std::string& name, int variant, Ref<Image>& image, bool active = true) {
    Ref<GameObject> go = GameObject::Create("Icon");
    // Kept inactive while the set, name and variant are filled in; otherwise the component could
    // wake with nothing configured and apply too early.
    go->SetActive(false);
    image = go->AddComponent<Image>();
    image->set_sprite(start);
    Ref<IconSetImage> i = go->AddComponent<IconSetImage>();
    i->iconSet = set;
    i->iconName = name;
    i->variant = variant;
    if (active) go->SetActive(true);
    return i;
  }
};

TEST(IconSetImage, ShowsTheNamedVariantOnceAndUnknownNamesOrVariantsLeaveTheImage) {
  struct Case {
    const char* name;
    int variant;
    int want;  // index into variants, -1 for the starting sprite
  };
  // Valid variants are 0 to 3, so 4 finds nothing and the start sprite stays, just as for an
  // unknown name.
  const Case cases[] = {{"Folder", 2, 2}, {"Folder", 0, 0}, {"Folder", 4, -1}, {"Missing", 1, -1}};
  for (const Case& c : cases) {
    IconScene s;
    Ref<Image> image;
    Ref<IconSetImage> icon = s.Add(c.name, c.variant, image);
    // Checked without a world step, so the sprite must already have been applied when the object
    // was activated.
    EXPECT_EQ(image->sprite(), c.want < 0 ? s.start : s.variants[static_cast<size_t>(c.want)]) << c.name << c.variant;
    EXPECT_FALSE(icon->enabled()) << c.name << c.variant;  // liveUpdate off
  }
}

TEST(IconSetImage, LiveUpdateFollowsTheSetUntilPlayStopsItAndAnInactiveObjectKeepsItsSprite) {
  IconScene s;
  s.set->liveUpdate = true;
  s.set->stopInPlay = false;
  Ref<Image> image;
  Ref<IconSetImage> icon = s.Add("Folder", 1, image);
  s.world.Step();
  // Swaps the sprite inside the set, not on the component; the next frame must pick it up through
  // the live update.
  s.set->iconEntries[0].sprite1 = s.variants[3];
  s.world.Step();
  EXPECT_EQ(image->sprite(), s.variants[3]);
  EXPECT_TRUE(icon->enabled());
  s.set->stopInPlay = true;
  s.world.Step();
  // stopInPlay takes effect only while the application is playing, so the expected state is
  // derived from isPlaying().
  EXPECT_EQ(icon->enabled(), !Application::isPlaying());

  Ref<Image> asleep;
  Ref<IconSetImage> idle = s.Add("Folder", 0, asleep, false);
  // Assigned by hand because the object was never activated. "Folder" variant 0 exists, so the
  // unchanged sprite comes from the object being inactive and not from a failed lookup.
  idle->image = asleep;
  idle->Apply();
  EXPECT_EQ(asleep->sprite(), s.start);
}

}  // namespace
