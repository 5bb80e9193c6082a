/*
 * Runs the camera image through a chain of materials and writes the result to the destination. Two
 * tables, kFloats and kKeywords, drive shader registration, field declaration and the upload of
 * values, so a new setting mostly needs one table row. OnRenderImage leads each frame: it makes
 * materials and targets when they are missing, pushes the current field values, then blits source
 * to mainTarget to colour. With history on, the colour result is also mixed with two targets kept
 * from the previous frame. The ramp is baked on the CPU and must exist before colour mode 3
 * samples it.
 */
#include "game/effects/retro_screen_effect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite.h"

namespace game {

using engine::Material;
using engine::Ref;
using engine::RenderTexture;
using engine::Shader;

namespace {

using E = RetroScreenEffect;
// One bit per material that receives a table row. Bits combine: patternCValue2 has kMain |
// kPattern = 5, so both PushMain and PushPattern send it.
enum Use : unsigned { kMain = 1, kColour = 2, kPattern = 4, kHistory = 8 };

// The member pointer lets one static row serve every instance: PushFields reads the value through
// `this`, and Declare exposes the same member as a field.
struct FloatField {
  float E::*member;  // its property is "_" + the field's name
  const char* property;
  unsigned use;
};

// Floats by the volume's property names where the volume has the same value.
const FloatField kFloats[] = {
    {&E::featureLValue1, "_featureLValue1", kMain}, {&E::featureLValue2, "_featureLValue2", kMain},
    {&E::featureLValue3, "_featureLValue3", kMain}, {&E::featureLValue4, "_featureLValue4", kMain},
    {&E::patternLines, "_patternLines", kMain},     {&E::patternValue, "_patternValue", kMain},
    {&E::featureCValue1, "_featureCValue1", kMain}, {&E::featureCValue2, "_featureCValue2", kMain},
    {&E::patternCValue2, "_patternCValue2", kMain | kPattern},
    {&E::featureDValue, "_featureDValue", kMain},   {&E::featureEValue, "_featureEValue", kMain},
    {&E::featureIValue, "_featureIValue", kMain},   {&E::featureJValue, "_featureJValue", kMain},
    {&E::featureGValue, "_featureGValue", kMain},   {&E::featureHValue1, "_featureHValue1", kMain},
    {&E::featureHValue2, "_featureHValue2", kMain}, {&E::finalAmount, "_finalAmount", kColour},
    {&E::featureMValue1, "_featureMValue1", kColour}, {&E::featureMValue2, "_featureMValue2", kColour},
    {&E::featureNValue1, "_featureNValue1", kColour}, {&E::featureNValue2, "_featureNValue2", kColour},
    {&E::featureKOffset1, "_featureKOffset1", kColour}, {&E::featureKOffset2, "_featureKOffset2", kColour},
    {&E::featureKOffset3, "_featureKOffset3", kColour}, {&E::featureKScale1, "_featureKScale1", kColour},
    {&E::featureKScale2, "_featureKScale2", kColour}, {&E::featureKScale3, "_featureKScale3", kColour},
    {&E::featureKExtra, "_featureKExtra", kColour}, {&E::patternAAmount, "_patternAAmount", kPattern},
    {&E::patternCValue1, "_patternCValue1", kPattern}, {&E::patternCValue3, "_patternCValue3", kPattern},
    {&E::patternBValue1, "_patternBValue1", kPattern}, {&E::patternBValue2, "_patternBValue2", kPattern},
    {&E::historyValue1, "_historyValue1", kHistory}, {&E::historyValue2, "_historyValue2", kHistory},
    {&E::historyValue3, "_historyValue3", kHistory},
};

// Unlike a float row, this one spells out the field name, because the keyword text can't be turned
// into it by dropping a character.
struct KeywordField {
  const char* name;
  bool E::*member;
  const char* keyword;
  unsigned use;
};

// A row with two bits switches the keyword on both materials. featureLEnabled has kMain | kColour
// = 3, so the main and colour passes always agree on it.
const KeywordField kKeywords[] = {
    {"colourSwitch", &E::colourSwitch, E::kColourKeyword, kColour},
    {"finalEnabled", &E::finalEnabled, E::kFinalKeyword, kColour},
    {"featureLEnabled", &E::featureLEnabled, "RETRO_FEATURE_L", kMain | kColour},
    {"featureNEnabled", &E::featureNEnabled, "RETRO_FEATURE_N", kColour},
    {"featureCEnabled", &E::featureCEnabled, "RETRO_FEATURE_C", kMain},
    {"featureDEnabled", &E::featureDEnabled, "RETRO_FEATURE_D", kMain},
    {"featureEEnabled", &E::featureEEnabled, "RETRO_FEATURE_E", kMain},
    {"featureFEnabled", &E::featureFEnabled, "RETRO_FEATURE_F", kMain},
    {"featureGEnabled", &E::featureGEnabled, "RETRO_FEATURE_G", kMain},
    {"featureHEnabled", &E::featureHEnabled, "RETRO_FEATURE_H", kMain},
    {"featureIEnabled", &E::featureIEnabled, "RETRO_FEATURE_I", kMain},
    {"featureJEnabled", &E::featureJEnabled, "RETRO_FEATURE_J", kMain},
    {"featureKEnabled", &E::featureKEnabled, "RETRO_FEATURE_K", kColour},
    {"patternAEnabled", &E::patternAEnabled, "RETRO_PATTERN_A", kMain | kPattern},
    {"patternBEnabled", &E::patternBEnabled, "RETRO_PATTERN_B", kMain | kPattern},
    {"patternCEnabled", &E::patternCEnabled, "RETRO_PATTERN_C", kMain | kPattern},
};
// Kept out of kKeywords because it depends on the integer featureMMode being 1, not on a bool
// member; PushColour sets it by hand.
constexpr const char* kFeatureMKeyword = "RETRO_FEATURE_M";

// The names from here on have no row in kFloats: their values are computed, or are textures,
// vectors or integers, so each is set explicitly.
constexpr const char* kTime = "_RetroTime";
constexpr const char* kLines = "_RetroLines";
constexpr const char* kPatternTexture = "_RetroPatternTexture";
constexpr const char* kRamp = "_RetroRamp";
constexpr const char* kRampOffsets = "_RetroRampOffsets";
constexpr const char* kRampSamples = "_RetroRampSamples";
constexpr const char* kHistoryTexture = "_RetroHistory";
constexpr const char* kPreviousInput = "_RetroPreviousInput";
constexpr const char* kHistoryColour = "_historyColour";
constexpr const char* kHistoryBlend = "_RetroHistoryBlend";

// `floats` runs parallel to kFloats: entry i is the ID of row i, and PushFields relies on that
// pairing.
struct Ids {
  std::vector<int> floats;
  int time, lines, patternTexture, ramp, rampOffsets, rampSamples, history, previousInput, historyColour,
      historyBlend;
};

// The IDs are looked up once, on the first call, and shared by all instances. Filling `floats` in
// a loop over kFloats is what keeps the two in the same order.
const Ids& PropertyIds() {
  static const Ids ids = [] {
    Ids i;
    for (const auto& f : kFloats) i.floats.push_back(Shader::PropertyToID(f.property));
    i.time = Shader::PropertyToID(kTime);
    i.lines = Shader::PropertyToID(kLines);
    i.patternTexture = Shader::PropertyToID(kPatternTexture);
    i.ramp = Shader::PropertyToID(kRamp);
    i.rampOffsets = Shader::PropertyToID(kRampOffsets);
    i.rampSamples = Shader::PropertyToID(kRampSamples);
    i.history = Shader::PropertyToID(kHistoryTexture);
    i.previousInput = Shader::PropertyToID(kPreviousInput);
    i.historyColour = Shader::PropertyToID(kHistoryColour);
    i.historyBlend = Shader::PropertyToID(kHistoryBlend);
    return i;
  }();
  return ids;
}

// Adds to the given properties each float whose mask shares a bit with `use`, and collects the
// matching keywords. A row whose mask is wrong is therefore missing from both the registration and
// the per-frame upload.
void RegisterShader(const char* name, unsigned use, std::vector<std::string> properties) {
  std::vector<std::string> keywords;
  for (const auto& f : kFloats)
    if (f.use & use) properties.emplace_back(f.property);
  for (const auto& k : kKeywords)
    if (k.use & use) keywords.emplace_back(k.keyword);
  Shader::Register({name, 1, std::move(properties)});
  Shader::DeclareKeywords(name, std::move(keywords));
}

// The six shaders with what they receive; the colour shader also has the mode keywords.
[[maybe_unused]] const bool kShaders = [] {
  // Runs during static initialisation, so the shaders are registered before any effect object
  // creates a material in Initialise. It reads both tables, which is why it stands below them.
  RegisterShader(E::kMainShader, kMain, {"_MainTex", kTime, kLines, kPatternTexture});
  RegisterShader(E::kColourShader, kColour, {"_MainTex", kTime, kLines, kRamp, kRampOffsets, kRampSamples});
  // The table knows only the bool-driven keywords. They are read back, joined by the three mode
  // keywords, the ramp keyword and feature M, and declared again as one full list.
  std::vector<std::string> colourKeywords = Shader::DeclaredKeywords(E::kColourShader);
  for (const char* k : E::kColourModeKeywords) colourKeywords.emplace_back(k);
  colourKeywords.emplace_back(E::kRampKeyword);
  colourKeywords.emplace_back(kFeatureMKeyword);
  Shader::DeclareKeywords(E::kColourShader, colourKeywords);
  RegisterShader(E::kHistoryShader, kHistory, {"_MainTex", kPreviousInput, kHistoryTexture, kHistoryColour});
  // This shader and the clear shader take no table values, so they are registered directly instead
  // of through RegisterShader.
  Shader::Register({E::kHistoryCompositeShader, 1, {"_MainTex", kHistoryTexture, kHistoryBlend}});
  Shader::Register({E::kClearShader, 1, {"_MainTex"}});  // writes transparent black
  RegisterShader(E::kPatternShader, kPattern, {"_MainTex", kTime});
  return true;
}();

// Point filtering keeps the pixels hard-edged when a target is drawn at another size, as happens
// with the smaller pattern target.
Ref<RenderTexture> MakeTarget(const char* name, int w, int h, int depth, bool hidden) {
  Ref<RenderTexture> t = RenderTexture::New(w, h, depth);
  t->set_name(name);
  t->set_filterMode(engine::FilterMode::Point);
  if (hidden) t->set_hideFlags(engine::HideFlags::HideAndDontSave);
  t->Create();
  return t;
}

// Takes the slot by reference and nulls it, so the `!target` tests in OnRenderImage see that it
// must be made again. An empty slot is fine.
void DestroyTarget(Ref<RenderTexture>& t) {
  if (t) engine::Object::DestroyImmediate(t);
  t = nullptr;
}

}  // namespace

void RetroScreenEffect::Declare(engine::Declaration<RetroScreenEffect>& d) {
  d.Field("mainShader", &E::mainShader);
  d.Field("colourShader", &E::colourShader);
  d.Field("historyShader", &E::historyShader);
  d.Field("historyCompositeShader", &E::historyCompositeShader);
  d.Field("clearShader", &E::clearShader);
  d.Field("patternShader", &E::patternShader);
  d.Field("colourMode", &E::colourMode);
  d.Field("lines", &E::lines);
  d.Field("rampCurve1", &E::rampCurve1);
  d.Field("rampCurve2", &E::rampCurve2);
  d.Field("rampCurve3", &E::rampCurve3);
  d.Field("rampSamples", &E::rampSamples);
  d.Field("rampBakeEveryFrame", &E::rampBakeEveryFrame);
  d.Field("rampThirdFollowsSecond", &E::rampThirdFollowsSecond);
  d.Field("rampWidth", &E::rampWidth);
  d.Field("featureMMode", &E::featureMMode);
  d.Field("historyEnabled", &E::historyEnabled);
  d.Field("historyColour", &E::historyColour);
  d.Field("outputRawHistory", &E::outputRawHistory);
  d.Field("useUnscaledTime", &E::useUnscaledTime);
  d.Field("overrideImage", &E::overrideImage);
  d.Field("overrideSprite", &E::overrideSprite);
  // Both loops expose the table-driven members, so only fields outside the tables are listed by
  // hand above.
  for (const auto& k : kKeywords) d.Field(k.name, k.member);
  // Adding 1 skips the leading underscore: "_patternLines" becomes "patternLines". A property
  // without the underscore would lose its first letter here.
  for (const auto& f : kFloats) d.Field(f.property + 1, f.member);
}
ENGINE_REGISTER(RetroScreenEffect)

RetroScreenEffect::RetroScreenEffect()
    : rampCurve1(engine::AnimationCurve::Linear(0, 1, 1, 0)),
      rampCurve2(engine::AnimationCurve::Linear(0, 0.5f, 1, 0)),
      rampCurve3(engine::AnimationCurve::Linear(0, 0.5f, 1, 0)) {}

// Makes all six materials together, because OnRenderImage tests only mainMaterial to decide
// whether this has run. The shader fields must be set by then.
void RetroScreenEffect::Initialise() {
  mainMaterial = Material::New(mainShader);
  colourMaterial = Material::New(colourShader);
  historyMaterial = Material::New(historyShader);
  historyCompositeMaterial = Material::New(historyCompositeShader);
  clearMaterial = Material::New(clearShader);
  patternMaterial = Material::New(patternShader);
  // Without rampBakeEveryFrame, PushColour doesn't bake, so mode 3 needs its ramp ready before the
  // first frame.
  if (colourMode == 3) BakeRamp();
}

void RetroScreenEffect::RefreshRamp() {
  if (colourMode == 3) BakeRamp();
}

void RetroScreenEffect::OnDestroy() {
  // The effect owns what it made.
  for (Ref<RenderTexture>* t : {&mainTarget, &colourTarget, &historyOutput, &historyTarget, &historyScratch,
                                &blankTarget, &patternTarget})
    DestroyTarget(*t);
  // Each reference is tested because the object can be destroyed before Initialise has run. The
  // shaders and override images are not released here, as they are assigned from outside.
  for (Ref<Material>* m : {&mainMaterial, &colourMaterial, &historyMaterial, &historyCompositeMaterial,
                           &clearMaterial, &patternMaterial})
    if (*m) engine::Object::DestroyImmediate(*m);
  if (rampTexture) engine::Object::DestroyImmediate(rampTexture);
}

// Works in two passes: the first samples the curves and finds the lowest value of each, the second
// writes the shifted values. The shift can't be known until all samples are read, so the loops
// can't be merged.
void RetroScreenEffect::BakeRamp() {
  // Zero is accepted: both loops are skipped, the offsets stay 0 and the texture is still created
  // and applied.
  const int n = rampSamples;
  // Data sets the count: nothing outside the sample table or the ramp is touched.
  if (n < 0 || n > kMaxSamples || n > rampWidth)
    throw engine::IndexOutOfRangeException("RetroScreenEffect: rampSamples " + std::to_string(n) +
                                           " is outside the sample table or the ramp.");
  // Created once and reused by later bakes. The lower bound of 1 matters when rampWidth and
  // rampSamples are both 0, which passes the check above.
  if (!rampTexture) rampTexture = engine::Texture2D::New(std::max(1, rampWidth), 1, engine::TextureFormat::RGBA32, false);
  // Starting at 0 means only negative samples move the offsets. A curve that stays above 0 keeps
  // offset 0, and one that dips to -0.25 ends with 0.25.
  rampOffsets.x = rampOffsets.y = rampOffsets.z = 0.0f;
  for (int i = 0; i < n; ++i) {
    // Dividing by n, not n - 1, means t stops short of 1. With 21 samples the last t is 20/21,
    // about 0.952, so a curve's end point isn't sampled.
    const float t = static_cast<float>(i) / static_cast<float>(n);
    auto& row = samples[static_cast<size_t>(i)];
    row = {rampCurve1.Evaluate(t), rampCurve2.Evaluate(t), rampCurve3.Evaluate(t)};
    // Done before the minimum is taken, so the third offset matches the second as well.
    if (rampThirdFollowsSecond) row[2] = row[1];
    rampOffsets.x = std::min(rampOffsets.x, row[0]);
    rampOffsets.y = std::min(rampOffsets.y, row[1]);
    rampOffsets.z = std::min(rampOffsets.z, row[2]);
  }
  // Each minimum is 0 or less, so its absolute value is exactly the amount that lifts the lowest
  // sample to 0. PushColour sends these offsets along with the ramp.
  rampOffsets.x = std::fabs(rampOffsets.x);
  rampOffsets.y = std::fabs(rampOffsets.y);
  rampOffsets.z = std::fabs(rampOffsets.z);
  for (int j = 0; j < n; ++j) {
    const auto& row = samples[static_cast<size_t>(j)];
    // Stored in reverse: with n = 21, sample 0 lands at x = 20 and sample 20 at x = 0. Pixels from
    // n up to the width are not written, and the shader receives rampSamples alongside the
    // texture.
    rampTexture->SetPixel(n - 1 - j, 0,
                          engine::Color(row[0] + rampOffsets.x, row[1] + rampOffsets.y, row[2] + rampOffsets.z, 1));
  }
  rampTexture->Apply();
}

// Materials keep their keywords between frames, so a cleared flag has to disable its keyword
// explicitly.
void RetroScreenEffect::SetKeyword(Material& m, bool flag, const char* keyword) {
  if (flag)
    m.EnableKeyword(keyword);
  else
    m.DisableKeyword(keyword);
}

void RetroScreenEffect::CreateTargets(RenderTexture& source) {
  const int w = source.width();
  const int h = source.height();
  const int depth = source.depth();
  // The order matters: the loop below picks depth and visibility by index, so an entry moved
  // across position 3 would change both.
  const std::pair<Ref<RenderTexture>*, const char*> full[] = {
      {&blankTarget, "RetroScreen Blank"},     {&mainTarget, "RetroScreen Main"},
      {&colourTarget, "RetroScreen Colour"},   {&historyTarget, "RetroScreen History"},
      {&historyScratch, "RetroScreen Scratch"}, {&historyOutput, "RetroScreen History Output"}};
  for (size_t i = 0; i < std::size(full); ++i) {
    DestroyTarget(*full[i].first);
    // The first three keep the source's depth; the history ones have none and are hidden.
    *full[i].first = i < 3 ? MakeTarget(full[i].second, w, h, depth, false) : MakeTarget(full[i].second, w, h, 0, true);
  }
  // The history pass reads historyTarget and historyOutput before the frame writes them, so new
  // targets must start from known content. A resize therefore also restarts the history.
  for (Ref<RenderTexture>* t : {&historyTarget, &historyScratch, &historyOutput})
    engine::Graphics::Blit(blankTarget, *t, clearMaterial);
}

void RetroScreenEffect::PushFields(Material& m, unsigned use, bool keywords) {
  const Ids& ids = PropertyIds();
  for (size_t i = 0; i < std::size(kFloats); ++i)
    if (kFloats[i].use & use) m.SetFloat(ids.floats[i], this->*kFloats[i].member);
  if (keywords)
    for (const auto& k : kKeywords)
      if (k.use & use) SetKeyword(m, this->*k.member, k.keyword);
}

// `mLines` is the line count already resolved by OnRenderImage, not the raw `lines` field, which
// may be 0.
void RetroScreenEffect::PushMain(Material& m, float mLines) {
  const Ids& ids = PropertyIds();
  m.SetFloat(ids.time, frameTime);
  m.SetFloat(ids.lines, mLines);
  PushFields(m, kMain, true);
}

void RetroScreenEffect::PushColour(Material& m, float mLines) {
  const Ids& ids = PropertyIds();
  m.SetFloat(ids.time, frameTime);
  m.SetFloat(ids.lines, mLines);
  // All three are disabled first so that at most one mode keyword is on after a change. Modes 0 to
  // 2 then enable the entry of that index, while mode 3 uses the ramp keyword set below.
  for (const char* k : kColourModeKeywords) m.DisableKeyword(k);
  if (colourMode >= 0 && colourMode <= 2) m.EnableKeyword(kColourModeKeywords[colourMode]);
  // Must come before the ramp uploads: a bake may create rampTexture and rewrites rampOffsets, and
  // later uploads would otherwise pair old offsets with new pixels.
  if (colourMode == 3 && rampBakeEveryFrame) BakeRamp();
  m.SetTexture(ids.ramp, rampTexture);
  m.SetVector(ids.rampOffsets, rampOffsets);
  m.SetInteger(ids.rampSamples, rampSamples);
  SetKeyword(m, colourMode == 3, kRampKeyword);
  SetKeyword(m, featureMMode == 1, kFeatureMKeyword);
  PushFields(m, kColour, true);
}

void RetroScreenEffect::PushPattern(Material& m) {
  m.SetFloat(PropertyIds().time, frameTime);
  PushFields(m, kPattern, true);
}

// The fixed order is materials, targets, frame time, pushed values, then blits, since each step
// uses what the one before it prepared.
void RetroScreenEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  if (!source) return;
  // Covers an image callback that arrives before Start.
  if (!mainMaterial) Initialise();
  if (!mainTarget || mainTarget->width() != source->width() || mainTarget->height() != source->height())
    CreateTargets(*source);
  // Zero or a negative `lines` means one line per source row: a source 1080 high gives 1080.
  const float m = lines > 0.0f ? lines : static_cast<float>(source->height());
  const bool anyPattern = patternCEnabled || patternAEnabled || patternBEnabled;
  if (anyPattern) {
    // Truncated before comparing, and the width too: a width-only resize or a
    // fractional line count must not keep a stale target or remake it every frame.
    const int h = std::max(1, static_cast<int>(std::min(patternLines, m)));
    // Keeps the source's aspect. For 1920x1080 and h = 240 this is 1920 * 240 / 1080 = 426 after
    // truncation. The product is taken in long long so that it can't overflow an int.
    const int w = std::max(1, static_cast<int>(static_cast<long long>(source->width()) * h / source->height()));
    if (!patternTarget || patternTarget->height() != h || patternTarget->width() != w) {
      DestroyTarget(patternTarget);
      patternTarget = MakeTarget("RetroScreen Pattern", w, h, 0, true);
      // A new target is filled at once, because the pattern blit further down uses it as its
      // source.
      engine::Graphics::Blit(blankTarget, patternTarget, patternMaterial);
    }
  }
  // Stored once before the pushes, so the main, colour and pattern materials all get the same time
  // within a frame.
  frameTime = useUnscaledTime ? engine::Time::unscaledTime() : engine::Time::time();
  PushMain(*mainMaterial, m);
  PushColour(*colourMaterial, m);
  const Ids& ids = PropertyIds();
  if (anyPattern) {
    PushPattern(*patternMaterial);
    engine::Graphics::Blit(patternTarget, patternTarget, patternMaterial);
    mainMaterial->SetTexture(ids.patternTexture, patternTarget);
    mainMaterial->SetFloat(Shader::PropertyToID("_patternCValue2"), patternCValue2);
  }
  // The sprite takes precedence and overwrites the overrideImage field itself, not just this
  // frame's input.
  if (overrideSprite) overrideImage = overrideSprite->texture();
  // An override replaces only the picture. The targets and the line fallback still take their size
  // from `source`.
  Ref<engine::Texture> input = overrideImage ? overrideImage : Ref<engine::Texture>(source);
  engine::Graphics::Blit(input, mainTarget, mainMaterial);
  Ref<RenderTexture> dest(destination);
  if (!historyEnabled) {
    engine::Graphics::Blit(mainTarget, dest, colourMaterial);
    return;
  }
  engine::Graphics::Blit(mainTarget, colourTarget, colourMaterial);
  // At this point both textures still hold the previous frame's result, which is what carries the
  // trail forward.
  historyMaterial->SetTexture(ids.previousInput, historyOutput);
  historyMaterial->SetTexture(ids.history, historyTarget);
  PushFields(*historyMaterial, kHistory, false);
  historyMaterial->SetColor(ids.historyColour, historyColour);
  // Goes through historyScratch because historyMaterial is reading historyTarget; the copy that
  // follows makes the new result current.
  engine::Graphics::Blit(colourTarget, historyScratch, historyMaterial);
  engine::Graphics::Blit(historyScratch, historyTarget);
  historyCompositeMaterial->SetFloat(ids.historyBlend, 1.0f);
  // historyTarget now holds this frame's history, so the composite must come after the copy above.
  // Its output is also the next frame's previous input.
  historyCompositeMaterial->SetTexture(ids.history, historyTarget);
  engine::Graphics::Blit(colourTarget, historyOutput, historyCompositeMaterial);
  engine::Graphics::Blit(outputRawHistory ? historyTarget : historyOutput, dest);
}

}  // namespace game
