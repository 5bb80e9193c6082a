#pragma once
// The retro look's two index tables: palettes (strips of colours sorted dark to bright,
// built from small images) and resolution presets. Built by the first getter; they live
// until the world ends (the strips are the world's textures).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/rt_handle.h"
#include "engine/render/texture.h"

namespace game {

class PostEffectTextureBuilder {
 public:
  // Images of more pixels build no strip.
  static constexpr int kMaxPixels = 16384;
  static constexpr const char* kTooLargeText = "PostEffectTextureBuilder: the palette image has more than 16384 pixels.";

  PostEffectTextureBuilder(const std::string& name, const std::string& resourceName);
  explicit PostEffectTextureBuilder(const engine::Ref<engine::Texture2D>& source);
  ~PostEffectTextureBuilder();
  PostEffectTextureBuilder(const PostEffectTextureBuilder&) = delete;
  PostEffectTextureBuilder& operator=(const PostEffectTextureBuilder&) = delete;

  std::string name;
  bool isCustom = false;
  engine::Ref<engine::Texture2D> sourceImage;
  engine::Ref<engine::Texture2D> paletteTexture;
  engine::RTHandlePtr paletteTarget;
  int paletteSize = 0;

  void Build();

  // The retro look's render targets: 8-bit sRGB, point filtered, repeating, random write,
  // dynamically scaled, no depth, the extended-reality slices and dimension.
  static engine::RTHandlePtr AllocateTarget(int width, int height);
};

struct ResolutionPreset {
  static constexpr const char* kDefaultName = "Camera";
  ResolutionPreset() : name(kDefaultName), usesCameraSize(true) {}
  ResolutionPreset(std::string n, int w, int h) : name(std::move(n)), width(w), height(h) {}

  std::string name;
  int width = 0;
  int height = 0;
  bool usesCameraSize = false;
  bool isCustom = false;
};

class PostEffectTables {
 public:
  static constexpr const char* kFolder = "Palettes/";
  static constexpr const char* kCustomName = "Custom";
  static constexpr int kBuiltInPalettes = 17;

  static std::vector<PostEffectTextureBuilder*>& GetPalettes();
  static const std::vector<std::string>& GetPaletteNames();
  static std::vector<ResolutionPreset>& GetResolutionPresets();
  static const std::vector<std::string>& GetResolutionPresetNames();
  static void EnsureInitialised();
  static bool initialised();

  // Resource names of the built-in palettes, in list order.
  static const char* const kPaletteResources[kBuiltInPalettes];

 private:
  static void BuildPalettes();
  static void BuildResolutionPresets();
  static void AddPalette(const std::string& name, const std::string& resourceName);
  static void AddResolutionPreset(const std::string& name, int width, int height);
};

}  // namespace game
