/*
 * Turns small palette images into one-row colour strips sorted by brightness and keeps them, with
 * a list of screen sizes, in one shared Tables object. The list getters go through
 * EnsureInitialised, which fills both tables once, while the private build steps write to the
 * object directly. Entries and their display names sit in parallel lists, so one index serves
 * both. The world reset replaces the whole object, which destroys the builders and makes the next
 * getter build again.
 */
#include "game/effects/post_effect_tables.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/render/graphics.h"

namespace game {

using engine::Color;
using engine::Ref;
using engine::Texture2D;

namespace {

// owned holds the builders and palettes is a plain view of them in the same order. The builders
// sit behind unique_ptr, so their addresses stay the same when owned grows.
struct Tables {
  std::vector<std::unique_ptr<PostEffectTextureBuilder>> owned;
  std::vector<PostEffectTextureBuilder*> palettes;
  std::vector<std::string> paletteNames;
  std::vector<ResolutionPreset> presets;
  std::vector<std::string> presetNames;
  bool initialised = false;
};

Tables& T() {
  // Built on the first call, so it is ready even when another static initialiser gets here first.
  static Tables t;
  return t;
}

// The strips are textures of the world that built them.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { T() = Tables{}; }), true);

// Parallel to kPaletteResources: index 2 shows "Green Handheld" and loads "Palettes/handheld4". A
// new palette needs an entry at the same place in both arrays and a higher kBuiltInPalettes.
const char* const kPaletteNames[PostEffectTables::kBuiltInPalettes] = {
    "Black and White", "Grey 4",   "Green Handheld", "Cyan Magenta", "Red Green", "Amber",
    "Sepia 8",         "Warm 8",   "Cold 8",         "Pastel 8",     "Dusk 16",   "Earth 16",
    "Neon 16",         "Ocean 16", "Forest 16",      "Rainbow 16",   "Grey 32",
};

}  // namespace

const char* const PostEffectTables::kPaletteResources[kBuiltInPalettes] = {
    "bw2",      "grey4",   "handheld4", "cyan4",   "redgreen4", "amber4",  "sepia8",  "warm8",  "cold8",
    "pastel8",  "dusk16",  "earth16",   "neon16",  "ocean16",   "forest16", "rainbow16", "grey32",
};

// An empty resource name or an image that does not load leaves an entry with a name but no strip:
// paletteTarget stays null and paletteSize 0, which users of the entry must expect.
PostEffectTextureBuilder::PostEffectTextureBuilder(const std::string& n, const std::string& resourceName) : name(n) {
  if (resourceName.empty()) return;
  sourceImage = engine::Resources::Load<Texture2D>(PostEffectTables::kFolder + resourceName);
  if (sourceImage) Build();
}

PostEffectTextureBuilder::PostEffectTextureBuilder(const Ref<Texture2D>& source) : sourceImage(source) {
  if (sourceImage) Build();
}

PostEffectTextureBuilder::~PostEffectTextureBuilder() {
  if (paletteTarget) paletteTarget->Release();
}

void PostEffectTextureBuilder::Build() {
  Texture2D* image = sourceImage.get();
  if (!image) return;
  const int w = image->width();
  const int h = image->height();
  // Size first: a large image must cost nothing before it is refused.
  if (static_cast<long long>(w) * h > kMaxPixels) {
    // 128 x 128 is exactly 16384 and passes; 128 x 129 is 16512 and stops here. An earlier strip
    // and its paletteSize stay as they were.
    engine::Debug::Log(kTooLargeText);
    return;
  }
  const int n = w * h;
  std::vector<Color> colours;
  colours.reserve(static_cast<size_t>(n));
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      Color c = image->GetPixel(x, y);
      // Alpha is overwritten with the mean of the channels as the sort key, and it goes into the
      // strip too: (0.9, 0.3, 0.0) gets alpha 0.4.
      c.a = (c.r + c.g + c.b) / 3.0f;
      colours.push_back(c);
    }
  // Equal brightness keeps reading order.
  std::stable_sort(colours.begin(), colours.end(), [](const Color& a, const Color& b) { return a.a < b.a; });
  paletteTexture = Texture2D::New(n, 1, engine::TextureFormat::ARGB32, false);
  paletteTexture->set_filterMode(engine::FilterMode::Point);
  for (int i = 0; i < n; ++i) paletteTexture->SetPixel(i, 0, colours[static_cast<size_t>(i)]);
  // Has to follow the last SetPixel and precede the Blit below, which reads this texture.
  paletteTexture->Apply();
  paletteSize = n;
  // A second Build replaces the target, so the old one is released first.
  if (paletteTarget) paletteTarget->Release();
  paletteTarget = AllocateTarget(n, 1);
  engine::Graphics::Blit(paletteTexture, paletteTarget->rt());
}

// Shared by the strips and the volume's own targets, so the history copies run between targets of
// one format.
engine::RTHandlePtr PostEffectTextureBuilder::AllocateTarget(int width, int height) {
  return engine::RTHandles::Alloc(width, height, engine::TextureXR::slices(), engine::DepthBits::None,
                                  engine::GraphicsFormat::R8G8B8A8_SRGB, engine::FilterMode::Point,
                                  engine::TextureWrapMode::Repeat, engine::TextureXR::dimension(), true, false, true,
                                  false, 1, 0.0f, engine::MSAASamples::None, false, true);
}

std::vector<PostEffectTextureBuilder*>& PostEffectTables::GetPalettes() {
  EnsureInitialised();
  return T().palettes;
}

const std::vector<std::string>& PostEffectTables::GetPaletteNames() {
  EnsureInitialised();
  return T().paletteNames;
}

std::vector<ResolutionPreset>& PostEffectTables::GetResolutionPresets() {
  EnsureInitialised();
  return T().presets;
}

const std::vector<std::string>& PostEffectTables::GetResolutionPresetNames() {
  EnsureInitialised();
  return T().presetNames;
}

// Reads the flag without starting a build, unlike the getters.
bool PostEffectTables::initialised() { return T().initialised; }

// The flag is set last, so the build steps must not call the getters: they would enter here again
// without end.
void PostEffectTables::EnsureInitialised() {
  if (T().initialised) return;
  BuildPalettes();
  BuildResolutionPresets();
  T().initialised = true;
}

void PostEffectTables::AddPalette(const std::string& name, const std::string& resourceName) {
  T().owned.push_back(std::make_unique<PostEffectTextureBuilder>(name, resourceName));
  T().palettes.push_back(T().owned.back().get());
}

void PostEffectTables::AddResolutionPreset(const std::string& name, int width, int height) {
  T().presets.emplace_back(name, width, height);
}

void PostEffectTables::BuildPalettes() {
  T().owned.clear();
  T().palettes.clear();
  for (int i = 0; i < kBuiltInPalettes; ++i) AddPalette(kPaletteNames[i], kPaletteResources[i]);
  // The custom entry comes after the built-in ones, at index 17, and has no image of its own.
  AddPalette(kCustomName, "");
  T().palettes.back()->isCustom = true;
  T().paletteNames.clear();
  for (auto* p : T().palettes) T().paletteNames.push_back(p->name);
}

void PostEffectTables::BuildResolutionPresets() {
  T().presets.clear();
  struct Row {
    const char* name;
    int w, h;
  };
  static const Row kRows[] = {
      {"Camera", 4, 4},         {"320 x 240", 320, 240},   {"640 x 480", 640, 480},  {"78 x 69", 78, 69},
      {"40 x 48", 40, 48},      {"280 x 192", 280, 192},   {"160 x 192", 160, 192},  {"320 x 200", 320, 200},
      {"160 x 100", 160, 100},  {"640 x 200", 640, 200},   {"256 x 192", 256, 192},  {"160 x 200", 160, 200},
      {"320 x 200 B", 320, 200}, {"160 x 200 B", 160, 200}, {"320 x 200 C", 320, 200}, {"640 x 200 B", 640, 200},
      {kCustomName, 4, 4},
  };
  for (const Row& r : kRows) AddResolutionPreset(r.name, r.w, r.h);
  // The flags go by position, so the camera row must stay first and the custom row last. Render
  // replaces the 4 x 4 of the first with the camera's size and does not read that of the last.
  T().presets.front().usesCameraSize = true;
  T().presets.back().isCustom = true;
  T().presetNames.clear();
  for (auto& p : T().presets) T().presetNames.push_back(p.name);
}

}  // namespace game
