#pragma once
// A camera image effect that makes the frame look like an analog video signal: four
// passes over small buffers (a fifth of the camera, at most 720 lines high before that
// fifth, and a separate glow size), then a composite with the full frame.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/render/camera.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "game/effects/analog_video_settings.h"

namespace game {

class AnalogVideoEffect : public engine::MonoBehaviour, public engine::ImageEffect {
  ENGINE_OBJECT(AnalogVideoEffect, engine::MonoBehaviour)

 public:
  static constexpr const char* kPrefilterShader = "Hidden/AnalogVideo/Prefilter";
  static constexpr const char* kGlowDownsampleShader = "Hidden/AnalogVideo/GlowDownsample";
  static constexpr const char* kGlowBlurShader = "Hidden/AnalogVideo/GlowBlur";
  static constexpr const char* kShapeShader = "Hidden/AnalogVideo/Shape";
  static constexpr const char* kCompositeShader = "Hidden/AnalogVideo/Composite";
  static constexpr const char* kCompositeKeywordA = "AV_COMPOSITE_A";
  static constexpr const char* kGlowKeyword = "AV_GLOW";
  static constexpr const char* kOverlayKeyword = "AV_OVERLAY";
  static constexpr const char* kCompositeKeywordB = "AV_COMPOSITE_B";
  // Colour every pass clears its target to before drawing.
  static constexpr engine::Color kClearColour{1.0f, 0.75f, 0.5f, 0.8f};
  // The smallest magnitude a settings divisor takes (a threshold of 1, an overlay shape
  // with a + b = a^2), so that shaders get large finite values, never infinities.
  static constexpr float kMinDivisor = 1e-4f;

  engine::Ref<AnalogVideoSettings> settings;
  engine::Ref<engine::Material> prefilterMaterial;
  engine::Ref<engine::Material> glowDownsampleMaterial;
  engine::Ref<engine::Material> glowBlurMaterial;
  engine::Ref<engine::Material> shapeMaterial;
  engine::Ref<engine::Material> compositeMaterial;
  engine::Ref<engine::RenderTexture> prefilterBuffer;
  engine::Ref<engine::RenderTexture> glowBufferA;
  engine::Ref<engine::RenderTexture> glowAuxBuffer;
  engine::Ref<engine::RenderTexture> glowBufferB;
  engine::Ref<engine::RenderTexture> shapedBuffer;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Mesh> quadMesh;
  int lastPixelWidth = 0;
  int lastPixelHeight = 0;
  bool compositeKeywordAOn = false;
  bool glowKeywordOn = false;
  bool overlayKeywordOn = false;
  bool lastAutoGlowWidth = false;
  bool compositeKeywordBOn = false;

  // Start-up and shut-down follow the component's enabled state, so the options menu
  // switching the effect off frees what it made.
  void OnEnable() override { Initialise(); }
  void OnDisable() override { Shutdown(); }
  void Initialise();
  void Shutdown();
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  void RenderSignal(const engine::Ref<engine::Texture>& source);
  void Prefilter(const engine::Ref<engine::Texture>& source);
  void BlurGlow(bool enabled);
  void ShapeSignal(bool glowOn);
  void Composite(const engine::Ref<engine::Texture>& source, const engine::Ref<engine::RenderTexture>& destination);

  void Setup();
  void Release();
  void RebuildIfNeeded(const engine::Ref<engine::Camera>& cam);

  void DrawPass(const engine::Ref<engine::Texture>& source, const engine::Ref<engine::RenderTexture>& target,
                const engine::Ref<engine::Material>& material, int pass);
  void DrawPassNoClear(const engine::Ref<engine::Texture>& source, const engine::Ref<engine::Material>& material,
                       int pass);
  void ClearTarget(const engine::Ref<engine::RenderTexture>& target);

  static engine::Ref<engine::RenderTexture> CreateBuffer(const std::string& name, int width, int height);
  static engine::Ref<engine::RenderTexture> CreateAntialiasedBuffer(int width, int height);
  static float AutoWidthFactor(const engine::Ref<engine::Camera>& cam);
  void EnsureSettings();
  static void DestroyIfPresent(const engine::Ref<engine::Object>& object);
  static engine::Ref<engine::Mesh> BuildQuadMesh();

  static void Declare(engine::Declaration<AnalogVideoEffect>& d);

 private:
  // Keyword `keyword` of `material` follows `wanted`, tracked by `flag`.
  static void FollowKeyword(engine::Material& material, const char* keyword, bool wanted, bool& flag);
};

}  // namespace game
