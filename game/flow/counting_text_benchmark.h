#pragma once
// Counting benchmarks: a label on the component's own object whose text follows a count
// that goes up by one a frame from 0 to kLastCount.
//
// Kind 0, a text-package label (3D here, interface text in CountingTextBenchmarkUi): the
// given font asset (or kFontAssetResource), size 48, centred both ways, extra padding on
// and kerning off; its text is kFormat with count mod 1000, and whenever that is 999
// the label's material swaps between the font's and kAlternateMaterialResource.
// Kind 1, a legacy label (TextMesh here, the legacy interface Text in the UI variant):
// the given font (or kLegacyFontResource) and its material, size 48, middle-centre;
// its text is kPrefix + count mod 1000.
// A font or material missing from the resources is reported once; the label keeps the
// material it has and is never given a null one.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/render/material.h"
#include "engine/text/font_asset.h"
#include "engine/text/text_mesh.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CountingTextBenchmark : public engine::MonoBehaviour {
  ENGINE_OBJECT(CountingTextBenchmark, engine::MonoBehaviour)

 public:
  static constexpr const char* kFontAssetResource = "Fonts/LiberationSans SDF";
  static constexpr const char* kAlternateMaterialResource = "Fonts/LiberationSans SDF - Outline";
  static constexpr const char* kLegacyFontResource = "Fonts/LiberationSans";
  static constexpr const char* kFormat = "The <color=#0050FF>count is: </color>{0}";
  static constexpr const char* kPrefix = "The count is: ";
  static constexpr int kLastCount = 1000000;
  static constexpr float kFontSize = 48;

  int labelKind = 0;
  engine::Ref<engine::TMP_FontAsset> fontAsset;
  engine::Ref<engine::Font> legacyFont;
  engine::Ref<engine::TMP_Text> textLabel;
  engine::Ref<engine::TextMesh> legacyMesh;
  engine::Ref<engine::Material> defaultMaterial;
  engine::Ref<engine::Material> alternateMaterial;
  int count = -1;  // the count shown last; -1 before the first

  void Start() override;
  engine::IEnumerator Count();

  static void Declare(engine::Declaration<CountingTextBenchmark>& d);

 protected:
  virtual engine::Ref<engine::TMP_Text> AddTextLabel();
  // `font` is null when missing.
  virtual void AddLegacyLabel(const engine::Ref<engine::Font>& font);
  virtual void SetLegacyText(const std::string& s);

 private:
  void SetUpTextLabel();
};

class CountingTextBenchmarkUi : public CountingTextBenchmark {
  ENGINE_OBJECT(CountingTextBenchmarkUi, CountingTextBenchmark)

 public:
  engine::Ref<engine::Text> legacyText;

  static void Declare(engine::Declaration<CountingTextBenchmarkUi>& d);

 protected:
  engine::Ref<engine::TMP_Text> AddTextLabel() override;
  // The legacy interface text has no font or material of its own: the font stays in
  // `legacyFont`.
  void AddLegacyLabel(const engine::Ref<engine::Font>& font) override;
  void SetLegacyText(const std::string& s) override;
};

}  // namespace game
