/*
 * Start launches one coroutine that builds the chosen label and then changes its text once a
 * frame. The steps that differ between the 3D and interface versions are virtual, so the UI class
 * swaps the label components while the counting, the font lookup and the text-package setup stay
 * shared.
 */
#include "game/flow/counting_text_benchmark.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace game {

namespace {

// Prefers the reference it was given and loads the named resource only when that is null. A failed
// load is logged and returns null, so callers test the result before using it.
template <class T>
Ref<T> Given(const Ref<T>& given, const char* resource, const Object* context) {
  if (given) return given;
  Ref<T> loaded = Resources::Load<T>(resource);
  if (!loaded) Debug::LogWarning(std::string("CountingTextBenchmark: no resource '") + resource + "'", context);
  return loaded;
}

}  // namespace

void CountingTextBenchmark::Start() { StartCoroutine(Count()); }

void CountingTextBenchmark::SetUpTextLabel() {
  textLabel = AddTextLabel();
  const Ref<TMP_FontAsset> font = Given(fontAsset, kFontAssetResource, this);
  if (font) textLabel->set_font(font);
  textLabel->set_fontSize(kFontSize);
  textLabel->set_alignment(TextAlignmentOptions::Center);
  textLabel->set_extraPadding(true);
  textLabel->set_enableKerning(false);
  // Read after the font is set, because the label's shared material comes with its font; read
  // earlier, it would be the material of the font being replaced.
  defaultMaterial = textLabel->fontSharedMaterial();
  // The empty reference makes this load from the resources every time.
  alternateMaterial = Given(Ref<Material>(), kAlternateMaterialResource, this);
}

IEnumerator CountingTextBenchmark::Count() {
  // Any kind other than 0 means the legacy label. `labelKind` must not change after this, since
  // the loop reads it again each frame and only the label built here exists.
  if (labelKind == 0) SetUpTextLabel();
  else AddLegacyLabel(Given(legacyFont, kLegacyFontResource, this));
  // The end value is included, so a full run takes 1,000,001 steps.
  for (int i = 0; i <= kLastCount; ++i) {
    count = i;
    // Wraps every thousand: 999 stays 999, 1000 shows 0 and 1999 shows 999 again.
    const int shown = i % 1000;
    if (labelKind == 0) {
      textLabel->SetText(kFormat, static_cast<float>(shown));
      // True once in a thousand frames. The first time the default material gives way to the
      // alternate, the next time it comes back; with either one missing no swap happens.
      if (shown == 999 && defaultMaterial && alternateMaterial)
        textLabel->set_fontSharedMaterial(textLabel->fontSharedMaterial() == defaultMaterial ? alternateMaterial
                                                                                             : defaultMaterial);
    } else {
      SetLegacyText(kPrefix + std::to_string(shown));
    }
    co_yield nullptr;
  }
}

Ref<TMP_Text> CountingTextBenchmark::AddTextLabel() { return gameObject()->AddComponent<TextMeshPro>(); }

void CountingTextBenchmark::AddLegacyLabel(const Ref<Font>& font) {
  legacyMesh = gameObject()->AddComponent<TextMesh>();
  if (font) {
    legacyMesh->set_font(font);
    // The glyphs are drawn from the font's own texture, so the renderer needs that font's material
    // as well.
    if (Ref<Renderer> r = GetComponent<Renderer>()) r->set_sharedMaterial(font->material());
  }
  legacyMesh->set_fontSize(static_cast<int>(kFontSize));
  legacyMesh->set_anchor(TextAnchor::MiddleCenter);
}

void CountingTextBenchmark::SetLegacyText(const std::string& s) { legacyMesh->set_text(s); }

void CountingTextBenchmark::Declare(Declaration<CountingTextBenchmark>& d) {
  d.Field("labelKind", &CountingTextBenchmark::labelKind)
      .Field("fontAsset", &CountingTextBenchmark::fontAsset)
      .Field("legacyFont", &CountingTextBenchmark::legacyFont)
      .Field("textLabel", &CountingTextBenchmark::textLabel)
      .Field("legacyMesh", &CountingTextBenchmark::legacyMesh)
      .Field("defaultMaterial", &CountingTextBenchmark::defaultMaterial)
      .Field("alternateMaterial", &CountingTextBenchmark::alternateMaterial)
      .ReadOnly("count", &CountingTextBenchmark::count);
}

ENGINE_REGISTER(CountingTextBenchmark)

Ref<TMP_Text> CountingTextBenchmarkUi::AddTextLabel() { return gameObject()->AddComponent<TextMeshProUGUI>(); }

void CountingTextBenchmarkUi::AddLegacyLabel(const Ref<Font>& font) {
  // Stores the font that was found, so one loaded from the resources stays reachable through the
  // inherited field.
  legacyFont = font;
  legacyText = gameObject()->AddComponent<Text>();
  legacyText->set_fontSize(static_cast<int>(kFontSize));
}

void CountingTextBenchmarkUi::SetLegacyText(const std::string& s) { legacyText->set_text(s); }

// Declares only the field this class adds; the inherited ones are in the base class's declaration.
void CountingTextBenchmarkUi::Declare(Declaration<CountingTextBenchmarkUi>& d) {
  d.Field("legacyText", &CountingTextBenchmarkUi::legacyText);
}

ENGINE_REGISTER(CountingTextBenchmarkUi)

}  // namespace game
