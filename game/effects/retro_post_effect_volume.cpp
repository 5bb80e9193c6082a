/*
 * Draws the look in up to four full-screen passes per Render call: an optional pattern, the main
 * pass, an optional history and the final pass. Render settles the resolution, lets
 * PrepareResources create or resize what the switches need, then fills each material and records
 * its draw. One table, kParameters, says which parameter reaches which material; it serves both
 * the shader registration and Push, which walks it in step with the list the constructor fills.
 * Materials and targets are kept between calls until Cleanup.
 */
#include "game/effects/retro_post_effect_volume.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"

namespace game {

using engine::Material;
using engine::Ref;
using engine::RTHandle;
using engine::RTHandlePtr;
using engine::Shader;
using engine::Vector4;

ENGINE_DEFINE_TYPE(RetroPostEffectVolume)

namespace {

// One bit per material, so a row can name several: kMain | kPatternUse is 1 | 4 = 5, and 5 &
// kPatternUse is not zero. A use of 0 marks a parameter that only the C++ code reads.
enum Use : unsigned { kMain = 1, kFinal = 2, kPatternUse = 4, kHistoryUse = 8 };

// A row's position matters as much as its name, because Push pairs row i with the i-th registered
// parameter.
struct ParameterUse {
  const char* name;
  unsigned use;
};

// The parameters in declaration order with the materials they reach.
constexpr ParameterUse kParameters[] = {
    {"fixedResolution", 0},           {"resolutionPreset", 0},       {"resolutionWidth", 0},
    {"resolutionHeight", 0},          {"featureAEnabled", kMain},    {"featureAMode", kMain},
    {"featureAOption", kMain},        {"featureALevel1", kMain},     {"featureALevel2", kMain},
    {"featureALevel3", kMain},        {"featureALevel4", kMain},     {"featureALevel5", kMain},
    {"featureAColour", kMain},        {"featureBEnabled", kMain},    {"featureBMode", kMain},
    {"featureBAmount", kMain},        {"paletteEnabled", kMain},     {"paletteIndex", 0},
    {"paletteSetting", kMain},        {"customPalette", 0},          {"finalEnabled", kFinal},
    {"finalMode", kFinal},            {"finalAmount", kFinal},       {"patternFollowsResolution", 0},
    {"patternWidth", 0},              {"patternHeight", 0},          {"patternAEnabled", kMain | kPatternUse},
    {"patternAAmount", kPatternUse},  {"featureCEnabled", kMain},    {"featureCValue1", kMain},
    {"featureCValue2", kMain},        {"patternBEnabled", kMain | kPatternUse},
    {"patternBValue1", kPatternUse},  {"patternBValue2", kPatternUse},
    {"patternCEnabled", kMain | kPatternUse},
    {"patternCValue1", kPatternUse},  {"patternCValue2", kPatternUse | kMain},
    {"patternCValue3", kPatternUse},  {"featureDEnabled", kMain},    {"featureDValue", kMain},
    {"featureEEnabled", kMain},       {"featureEValue", kMain},      {"featureFEnabled", kMain},
    {"featureGEnabled", kMain},       {"featureGValue", kMain},      {"featureHEnabled", kMain},
    {"featureHValue1", kMain},        {"featureHValue2", kMain},     {"featureIEnabled", kMain},
    {"featureIValue", kMain},         {"featureJEnabled", kMain},    {"featureJValue", kMain},
    {"featureKEnabled", kMain},       {"featureKOffset1", kMain},    {"featureKOffset2", kMain},
    {"featureKOffset3", kMain},       {"featureKScale1", kMain},     {"featureKScale2", kMain},
    {"featureKScale3", kMain},        {"historyEnabled", kFinal},    {"historyValue1", kHistoryUse},
    {"historyValue2", kHistoryUse},   {"historyValue3", kHistoryUse}, {"historyColour", kHistoryUse},
    {"historyToFinal", kFinal},       {"useUnscaledTime", 0},        {"overrideEnabled", 0},
    {"overrideImage", 0},
};
// Push indexes the registered parameters up to this count, so the constructor must register at
// least as many.
constexpr int kParameterCount = static_cast<int>(std::size(kParameters));

// "_" + the parameter's name, once per run.
const std::vector<int>& ParameterIds() {
  // Rows with use 0 get an id as well. That keeps element i in line with row i, and Push can use
  // one index for the table, the ids and the parameters.
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (const auto& p : kParameters) v.push_back(Shader::PropertyToID(std::string("_") + p.name));
    return v;
  }();
  return ids;
}

// Ids of the properties whose values Render works out itself instead of copying them from a
// parameter.
struct FixedIds {
  int time, screen, resolution, pattern, input, palette, paletteSize, patternTexture, history, previousInput;
};

const FixedIds& Ids() {
  using V = RetroPostEffectVolume;
  // Filled by position, so this list must follow the field order of FixedIds. All fields are int,
  // and a swapped pair would compile and send values to the wrong property.
  static const FixedIds ids{Shader::PropertyToID(V::kTime),           Shader::PropertyToID(V::kScreen),
                            Shader::PropertyToID(V::kResolution),     Shader::PropertyToID(V::kPattern),
                            Shader::PropertyToID(V::kInput),          Shader::PropertyToID(V::kPalette),
                            Shader::PropertyToID(V::kPaletteSize),    Shader::PropertyToID(V::kPatternTexture),
                            Shader::PropertyToID(V::kHistory),        Shader::PropertyToID(V::kPreviousInput)};
  return ids;
}

// Takes the fixed names by value and appends the table's names to them, so a new row in
// kParameters is registered with its shaders without a change here.
std::vector<std::string> PropertiesFor(unsigned use, std::vector<std::string> extra) {
  for (const auto& p : kParameters)
    if (p.use & use) extra.push_back(std::string("_") + p.name);
  return extra;
}

// The four shaders, with the properties they receive.
[[maybe_unused]] const bool kShaders = [] {
  using V = RetroPostEffectVolume;
  // Runs during static initialisation. The table and the name constants are constexpr, so they are
  // ready whatever the order in which files are initialised.
  Shader::Register({V::kMainShader, 1,
                    PropertiesFor(kMain, {V::kTime, V::kScreen, V::kResolution, V::kPattern, V::kInput, V::kPalette,
                                          V::kPaletteSize, V::kPatternTexture})});
  // The final shader gets no palette or pattern property; it works on the main pass's output and,
  // when there is one, the history.
  Shader::Register({V::kFinalShader, 1,
                    PropertiesFor(kFinal, {V::kTime, V::kScreen, V::kResolution, V::kInput, V::kHistory})});
  Shader::Register({V::kPatternShader, 1, PropertiesFor(kPatternUse, {V::kTime})});
  // Three images meet here: the current main output, the previous main output and the previous
  // history.
  Shader::Register({V::kHistoryShader, 1, PropertiesFor(kHistoryUse, {V::kInput, V::kPreviousInput, V::kHistory})});
  return true;
}();

// Size in x and y, reciprocal in z and w: 640 x 480 gives (640, 480, 0.0015625, 0.0020833).
// Neither side may be 0.
Vector4 SizeVector(float w, float h) { return Vector4(w, h, 1.0f / w, 1.0f / h); }

}  // namespace

// The order of these calls is a contract with kParameters. A parameter inserted here without a row
// at the same place there shifts the ones after it, and Push would send their values under the
// wrong property ids.
RetroPostEffectVolume::RetroPostEffectVolume() {
  AddParameter("fixedResolution", fixedResolution);
  AddParameter("resolutionPreset", resolutionPreset);
  AddParameter("resolutionWidth", resolutionWidth);
  AddParameter("resolutionHeight", resolutionHeight);
  AddParameter("featureAEnabled", featureAEnabled);
  AddParameter("featureAMode", featureAMode);
  AddParameter("featureAOption", featureAOption);
  AddParameter("featureALevel1", featureALevel1);
  AddParameter("featureALevel2", featureALevel2);
  AddParameter("featureALevel3", featureALevel3);
  AddParameter("featureALevel4", featureALevel4);
  AddParameter("featureALevel5", featureALevel5);
  AddParameter("featureAColour", featureAColour);
  AddParameter("featureBEnabled", featureBEnabled);
  AddParameter("featureBMode", featureBMode);
  AddParameter("featureBAmount", featureBAmount);
  AddParameter("paletteEnabled", paletteEnabled);
  AddParameter("paletteIndex", paletteIndex);
  AddParameter("paletteSetting", paletteSetting);
  AddParameter("customPalette", customPalette);
  AddParameter("finalEnabled", finalEnabled);
  AddParameter("finalMode", finalMode);
  AddParameter("finalAmount", finalAmount);
  AddParameter("patternFollowsResolution", patternFollowsResolution);
  AddParameter("patternWidth", patternWidth);
  AddParameter("patternHeight", patternHeight);
  AddParameter("patternAEnabled", patternAEnabled);
  AddParameter("patternAAmount", patternAAmount);
  AddParameter("featureCEnabled", featureCEnabled);
  AddParameter("featureCValue1", featureCValue1);
  AddParameter("featureCValue2", featureCValue2);
  AddParameter("patternBEnabled", patternBEnabled);
  AddParameter("patternBValue1", patternBValue1);
  AddParameter("patternBValue2", patternBValue2);
  AddParameter("patternCEnabled", patternCEnabled);
  AddParameter("patternCValue1", patternCValue1);
  AddParameter("patternCValue2", patternCValue2);
  AddParameter("patternCValue3", patternCValue3);
  AddParameter("featureDEnabled", featureDEnabled);
  AddParameter("featureDValue", featureDValue);
  AddParameter("featureEEnabled", featureEEnabled);
  AddParameter("featureEValue", featureEValue);
  AddParameter("featureFEnabled", featureFEnabled);
  AddParameter("featureGEnabled", featureGEnabled);
  AddParameter("featureGValue", featureGValue);
  AddParameter("featureHEnabled", featureHEnabled);
  AddParameter("featureHValue1", featureHValue1);
  AddParameter("featureHValue2", featureHValue2);
  AddParameter("featureIEnabled", featureIEnabled);
  AddParameter("featureIValue", featureIValue);
  AddParameter("featureJEnabled", featureJEnabled);
  AddParameter("featureJValue", featureJValue);
  AddParameter("featureKEnabled", featureKEnabled);
  AddParameter("featureKOffset1", featureKOffset1);
  AddParameter("featureKOffset2", featureKOffset2);
  AddParameter("featureKOffset3", featureKOffset3);
  AddParameter("featureKScale1", featureKScale1);
  AddParameter("featureKScale2", featureKScale2);
  AddParameter("featureKScale3", featureKScale3);
  AddParameter("historyEnabled", historyEnabled);
  AddParameter("historyValue1", historyValue1);
  AddParameter("historyValue2", historyValue2);
  AddParameter("historyValue3", historyValue3);
  AddParameter("historyColour", historyColour);
  AddParameter("historyToFinal", historyToFinal);
  AddParameter("useUnscaledTime", useUnscaledTime);
  AddParameter("overrideEnabled", overrideEnabled);
  AddParameter("overrideImage", overrideImage);
}

// Releases the targets still held. After Cleanup the pointers are null, so nothing is released
// twice.
RetroPostEffectVolume::~RetroPostEffectVolume() {
  for (RTHandlePtr* t : {&patternTarget_, &mainOutput_, &historyOutput_, &previousHistory_, &previousMain_,
                         &overrideCopy_})
    if (*t) (*t)->Release();
}

// One of the listed switches is enough. Values do not count, and historyToFinal or useUnscaledTime
// alone does not turn the look on.
bool RetroPostEffectVolume::IsActive() const {
  return fixedResolution || featureAEnabled || featureBEnabled || featureCEnabled || featureDEnabled ||
         featureEEnabled || featureGEnabled || featureHEnabled || featureIEnabled || featureJEnabled ||
         featureKEnabled || paletteEnabled || finalEnabled || patternAEnabled || patternBEnabled ||
         patternCEnabled || historyEnabled || overrideEnabled;
}

// With a missing shader the field is left as it was, so a null field stays null and
// PrepareResources tries again, and logs again, on the next Render.
void RetroPostEffectVolume::CreateMaterial(Ref<Material>& field, const char* shaderName) {
  Ref<Shader> shader = Shader::Find(shaderName);
  if (!shader) {
    engine::Debug::LogError(std::string(kMissingShaderStart) + shaderName + kMissingShaderEnd, this);
    return;
  }
  field = Material::New(shader);
}

// Keeps a target that is alive and has the wanted size, so calls with a steady camera size
// allocate nothing. Otherwise the old target is released before its pointer is overwritten.
void RetroPostEffectVolume::EnsureTarget(RTHandlePtr& target, int width, int height) {
  if (target && !target->released() && target->rt() && target->rt()->width() == std::max(1, width) &&
      target->rt()->height() == std::max(1, height))
    return;
  if (target) target->Release();
  target = PostEffectTextureBuilder::AllocateTarget(width, height);
}

void RetroPostEffectVolume::SetSwitch(Material& m, bool flag, int id) { m.SetInt(id, flag ? 1 : 0); }

// Sends the current values of the rows that carry the material's bit. Values stay in a material
// until set again, so Render calls this anew for each pass it draws.
void RetroPostEffectVolume::Push(Material& m, unsigned material, bool skipPatternCValue2) const {
  const auto& ids = ParameterIds();
  const auto& params = parameters();
  for (int i = 0; i < kParameterCount; ++i) {
    if (!(kParameters[i].use & material)) continue;
    engine::VolumeParameterBase* p = params[static_cast<size_t>(i)].second;
    // Found by address, not by name. Render asks for this skip on the main material and sets the
    // value itself once the pattern is drawn.
    if (skipPatternCValue2 && p == &patternCValue2) continue;
    const int id = ids[static_cast<size_t>(i)];
    // The value type picks the setter. Texture parameters have no branch here; their rows have use
    // 0 and are passed over above.
    if (auto* b = dynamic_cast<engine::VolumeParameter<bool>*>(p)) SetSwitch(m, b->value(), id);
    else if (auto* n = dynamic_cast<engine::VolumeParameter<int>*>(p)) m.SetInt(id, n->value());
    else if (auto* f = dynamic_cast<engine::VolumeParameter<float>*>(p)) m.SetFloat(id, f->value());
    else if (auto* c = dynamic_cast<engine::VolumeParameter<engine::Color>*>(p)) m.SetColor(id, c->value());
  }
}

// Creates what the current switches need, before Render touches it. patternW and patternH are the
// sizes Render has already settled, so it must run after the resolution is chosen.
void RetroPostEffectVolume::PrepareResources(const engine::HDCamera& camera, float patternW, float patternH) {
  if (!main_) CreateMaterial(main_, kMainShader);
  if (!final_) CreateMaterial(final_, kFinalShader);
  if (!pattern_) CreateMaterial(pattern_, kPatternShader);
  if (!history_) CreateMaterial(history_, kHistoryShader);
  // Full-size targets follow the camera: a resize or another camera must not draw into
  // a target of the first size.
  EnsureTarget(mainOutput_, camera.actualWidth, camera.actualHeight);

  // The index must lie inside the palette table: 0 to 16 are the built-in entries and 17 is the
  // custom one.
  PostEffectTextureBuilder* selected = engine::At(PostEffectTables::GetPalettes(), paletteIndex.value());
  engine::Texture* image = customPalette.value().get();
  if (selected->isCustom && image) {
    // Keyed on the image too: another image of the same name is a new palette.
    if (!customBuilt_ || customName_ != image->name() || customImage_.get() != image) {
      // Building reads and sorts the pixels of the image, so it happens only when the image or its
      // name changes, not on each frame. Replacing custom_ destroys the old builder, which
      // releases its target.
      custom_ = std::make_unique<PostEffectTextureBuilder>(Ref<engine::Texture2D>(engine::ObjectAs<engine::Texture2D>(image)));
      customName_ = image->name();
      customImage_ = customPalette.value();
      customBuilt_ = true;
    }
  }

  // Render tests the same three switches before it draws into patternTarget_ without a null check,
  // so the two conditions must stay alike.
  if (patternCEnabled || patternAEnabled || patternBEnabled) {
    // The fraction is cut off, and the whole numbers are what patternSize_ remembers and compares.
    const int w = static_cast<int>(patternW);
    const int h = static_cast<int>(patternH);
    if (!patternTarget_ || patternTarget_->released() || patternSize_[0] != w || patternSize_[1] != h) {
      if (patternTarget_) patternTarget_->Release();
      patternTarget_ = PostEffectTextureBuilder::AllocateTarget(w, h);
      patternSize_[0] = w;
      patternSize_[1] = h;
    }
  }
  // Three targets, because the history pass reads last frame's history and main output while it
  // writes the new history.
  if (historyEnabled) {
    EnsureTarget(historyOutput_, camera.actualWidth, camera.actualHeight);
    EnsureTarget(previousHistory_, camera.actualWidth, camera.actualHeight);
    EnsureTarget(previousMain_, camera.actualWidth, camera.actualHeight);
  }
  // Render reads overrideCopy_ under this same switch without a null check.
  if (overrideEnabled) EnsureTarget(overrideCopy_, camera.actualWidth, camera.actualHeight);
}

// The order is fixed by what each step reads: resolution, resources, pattern, main, history,
// final. The pattern must exist before the main pass samples it, and the main output before the
// history and final passes do.
void RetroPostEffectVolume::Render(engine::CommandBuffer& cmd, engine::HDCamera& camera, const RTHandle& source,
                                   const RTHandle& destination) {
  PostEffectTables::EnsureInitialised();
  // Read once, so the passes of one frame share the same time.
  frameTime_ = useUnscaledTime ? engine::Time::unscaledTime() : engine::Time::time();
  // At least 1, because SizeVector divides by both.
  const int W = std::max(1, camera.actualWidth);
  const int H = std::max(1, camera.actualHeight);
  const ResolutionPreset& preset = engine::At(PostEffectTables::GetResolutionPresets(), resolutionPreset.value());
  // A preset's size is written into the parameters themselves. The custom entry leaves them alone,
  // so the values set by the user stand.
  if (!preset.isCustom) {
    resolutionWidth.set_value(preset.width);
    resolutionHeight.set_value(preset.height);
  }
  // Runs after the preset step and wins over it. With fixedResolution off, preset 2 first writes
  // 640 x 480, then a 1920 x 1080 camera replaces it with 1920 x 1080; a custom size is replaced
  // in the same way.
  if (preset.usesCameraSize || !fixedResolution) {
    resolutionWidth.set_value(W);
    resolutionHeight.set_value(H);
  }
  const float rw = static_cast<float>(resolutionWidth.value());
  const float rh = static_cast<float>(resolutionHeight.value());
  const float pw = patternFollowsResolution ? rw : static_cast<float>(patternWidth.value());
  const float ph = patternFollowsResolution ? rh : static_cast<float>(patternHeight.value());
  PrepareResources(camera, pw, ph);
  // Only these two materials are essential. A missing pattern or history material just skips its
  // own pass.
  if (!main_ || !final_) {
    // Without its shaders the look is off, and the image passes through unchanged.
    engine::HDUtils::BlitCameraTexture(cmd, source, destination);
    return;
  }
  const FixedIds& id = Ids();
  Material& m = *main_;
  // From here on the main material is filled; its input texture follows later, once the override
  // has been decided.
  m.SetFloat(id.time, frameTime_);
  m.SetVector(id.screen, SizeVector(static_cast<float>(W), static_cast<float>(H)));
  m.SetVector(id.resolution, SizeVector(rw, rh));
  m.SetVector(id.pattern, SizeVector(pw, ph));
  Push(m, kMain, true);
  const PostEffectTextureBuilder* selected = engine::At(PostEffectTables::GetPalettes(), paletteIndex.value());
  // The table's custom entry has no strip, so the one built from the user's image stands in for
  // it. It is null until such an image has been given.
  const PostEffectTextureBuilder* palette = selected->isCustom ? custom_.get() : selected;
  const RTHandlePtr paletteTarget = palette ? palette->paletteTarget : nullptr;
  m.SetTexture(id.palette, paletteTarget ? Ref<engine::Texture>(paletteTarget->rt()) : Ref<engine::Texture>());
  // A size of 0 goes with the empty texture when there is no palette builder.
  m.SetInt(id.paletteSize, palette ? palette->paletteSize : 0);

  if ((patternCEnabled || patternAEnabled || patternBEnabled) && pattern_) {
    pattern_->SetFloat(id.time, frameTime_);
    Push(*pattern_, kPatternUse);
    // Drawn before the main pass, which samples the result through the pattern texture property
    // set next.
    engine::HDUtils::DrawFullScreen(cmd, pattern_, patternTarget_.get());
    m.SetTexture(id.patternTexture, patternTarget_->rt());
    static const int kPatternCValue2 = Shader::PropertyToID("_patternCValue2");
    // The main pass gets this value only in frames that draw the pattern; otherwise its material
    // keeps the one set last.
    m.SetFloat(kPatternCValue2, patternCValue2.value());
  }

  Material& f = *final_;
  f.SetFloat(id.time, frameTime_);
  f.SetVector(id.screen, SizeVector(static_cast<float>(W), static_cast<float>(H)));
  f.SetVector(id.resolution, SizeVector(rw, rh));
  Push(f, kFinal);

  // The camera's image is the default input. With the override on, the main pass reads the copy
  // instead.
  Ref<engine::Texture> input = source.rt();
  if (overrideEnabled) {
    if (overrideImage.value()) engine::Graphics::Blit(overrideImage.value(), overrideCopy_->rt());
    input = overrideCopy_->rt();
  }
  m.SetTexture(id.input, input);
  // Goes to an own target, not to the destination, because the history and final passes still have
  // to read it.
  engine::HDUtils::DrawFullScreen(cmd, main_, mainOutput_.get(), nullptr, 0);

  if (historyEnabled && history_) {
    // The history material is filled only in frames that use it, with the main output just drawn
    // and the two images saved by the last history pass.
    Push(*history_, kHistoryUse);
    history_->SetTexture(id.input, mainOutput_->rt());
    history_->SetTexture(id.previousInput, previousMain_->rt());
    history_->SetTexture(id.history, previousHistory_->rt());
    engine::HDUtils::DrawFullScreen(cmd, history_, historyOutput_.get());
    // Both copies must follow the draw. Made earlier, they would overwrite last frame's images,
    // and the history pass would compare the frame with itself.
    cmd.CopyTexture(*historyOutput_, *previousHistory_);
    cmd.CopyTexture(*mainOutput_, *previousMain_);
  }
  // The history output exists only while the history runs.
  if ((historyEnabled || historyToFinal) && historyOutput_)
    f.SetTexture(id.history, historyOutput_->rt());
  // The final pass reads the main output whether or not the history ran, and it is the only one of
  // the four that writes to the destination.
  f.SetTexture(id.input, mainOutput_->rt());
  engine::HDUtils::DrawFullScreen(cmd, final_, &destination);
}

// Brings the volume back to the state before its first Render: a later call finds null fields and
// creates them again. patternSize_ keeps its old numbers, which does no harm because a null
// pattern target is allocated whatever the size. The custom palette is kept.
void RetroPostEffectVolume::Cleanup() {
  for (Ref<Material>* m : {&main_, &final_, &pattern_, &history_}) {
    engine::CoreUtils::Destroy(*m);
    *m = nullptr;
  }
  for (RTHandlePtr* t : {&patternTarget_, &mainOutput_, &historyOutput_, &previousHistory_, &previousMain_,
                         &overrideCopy_}) {
    // Release comes before reset, since the pointer is needed to reach the target.
    if (*t) (*t)->Release();
    t->reset();
  }
}

}  // namespace game
