#pragma once
// A recorded command buffer. Nothing happens while recording; Graphics-side execution
// (CommandBuffer::Execute, or the pipeline after its custom passes) runs the commands in
// order into the frame's log. Global writes are commands too, so each draw sees the
// globals of its moment; a draw reads its material's values when it executes, not when
// it was recorded, as the pipeline does.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/material_property_block.h"
#include "engine/render/rt_handle.h"

namespace engine {

class Material;
class Renderer;
class Texture;

enum class VRTextureUsage { None = 0, OneEye = 1, TwoEyes = 2, DeviceSpecific = 3 };
enum class CubemapFace { Unknown = -1, PositiveX = 0, NegativeX = 1, PositiveY = 2, NegativeY = 3, PositiveZ = 4,
                         NegativeZ = 5 };

struct RenderTextureDescriptor {
  RenderTextureDescriptor() = default;
  RenderTextureDescriptor(int w, int h, RenderTextureFormat format = RenderTextureFormat::ARGB32, int depth = 0)
      : width(w), height(h), colorFormat(format), depthBufferBits(depth) {}
  int width = 0;
  int height = 0;
  RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
  int depthBufferBits = 0;
  int msaaSamples = 1;
  int volumeDepth = 1;
  TextureDimension dimension = TextureDimension::Tex2D;
  VRTextureUsage vrUsage = VRTextureUsage::None;
};

// A target named by a temporary's property id, a handle or a texture (null: the screen).
class RenderTargetIdentifier {
 public:
  RenderTargetIdentifier() = default;
  RenderTargetIdentifier(int nameId) : nameId_(nameId) {}  // NOLINT: the engine converts ids implicitly
  RenderTargetIdentifier(const RTHandle& handle) : texture_(handle.rt()) {}  // NOLINT
  RenderTargetIdentifier(const Ref<RenderTexture>& texture) : texture_(texture) {}  // NOLINT
  RenderTargetIdentifier(const Ref<Texture>& texture) : texture_(texture) {}  // NOLINT
  // -1 when the identifier names a texture.
  int nameId() const { return nameId_; }
  const Ref<Texture>& texture() const { return texture_; }
  bool operator==(const RenderTargetIdentifier& o) const { return nameId_ == o.nameId_ && texture_ == o.texture_; }

 private:
  int nameId_ = -1;
  Ref<Texture> texture_;
};

class CommandBuffer {
 public:
  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) : name(std::move(name)) {}
  std::string name;

  void SetGlobalFloat(int id, float v);
  void SetGlobalInt(int id, int v);
  void SetGlobalVector(int id, const Vector4& v);
  void SetGlobalTexture(int id, const Ref<Texture>& t);
  void SetGlobalTexture(int id, const RTHandle& h);
  void EnableShaderKeyword(const std::string& keyword);
  void DisableShaderKeyword(const std::string& keyword);
  // Draws pass `pass` of `material` over the whole of `target` (null: the screen).
  void DrawFullScreen(const Ref<Material>& material, const Ref<RenderTexture>& target, int pass,
                      const MaterialPropertyBlock* properties = nullptr);

  // A pooled target under `nameId` from when the buffer executes until the execution
  // ends, which is when the camera has finished.
  void GetTemporaryRT(int nameId, const RenderTextureDescriptor& desc,
                      FilterMode filter = FilterMode::Point);
  void SetGlobalTexture(int id, const RenderTargetIdentifier& target);
  // `depthSlice` -1 binds every slice.
  void SetRenderTarget(const std::vector<RenderTargetIdentifier>& colors, const RenderTargetIdentifier& depth,
                       int mipLevel = 0, CubemapFace face = CubemapFace::Unknown, int depthSlice = -1);
  void SetRenderTarget(const RenderTargetIdentifier& color);
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);
  // Into the bound target. ArgumentNullException for a null renderer or material.
  void DrawRenderer(const Ref<Renderer>& renderer, const Ref<Material>& material, int submeshIndex = 0,
                    int shaderPass = -1);
  void CopyTexture(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination);
  // Without a material a plain copy; `pass` -1 runs every pass.
  void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
            const Ref<Material>& material = nullptr, int pass = -1);

  size_t count() const { return commands_.size(); }
  void Clear() { commands_.clear(); }
  // Runs the commands in order now.
  void Execute() const;

  enum class Kind { Float, Int, Vector, Texture, EnableKeyword, DisableKeyword, Draw, GetTemporaryRT,
                    SetRenderTarget, ClearRenderTarget, DrawRenderer, CopyTexture, Blit, TargetTexture };
  struct Command {
    Kind kind = Kind::Float;
    int id = 0;  // property id; the pass of a draw, blit or renderer draw
    Vector4 value;  // a float or int in x
    Ref<Texture> texture;
    std::string keyword;
    Ref<Material> material;
    Ref<RenderTexture> target;
    PropertySheet properties;
    // Blits, copies, bound targets (colours, then depth last) and temporaries.
    std::vector<RenderTargetIdentifier> targets;
    RenderTextureDescriptor descriptor;
    FilterMode filter = FilterMode::Point;
    Ref<Renderer> renderer;
    int submesh = 0;
    int mipLevel = 0;
    int depthSlice = -1;
    CubemapFace face = CubemapFace::Unknown;
    bool clearDepth = false;
    bool clearColor = false;
  };
  // What was recorded, for inspection.
  const std::vector<Command>& commands() const { return commands_; }
  size_t CountOf(Kind kind) const;

 private:
  Command& Add(Kind kind, int id);
  std::vector<Command> commands_;
};

class HDUtils {
 public:
  // ArgumentNullException for a null material or target handle.
  static void DrawFullScreen(CommandBuffer& cmd, const Ref<Material>& material, const RTHandle* colorBuffer,
                             const MaterialPropertyBlock* properties = nullptr, int shaderPassId = 0);
  // A copy of one handle into another, on the buffer.
  static void BlitCameraTexture(CommandBuffer& cmd, const RTHandle& source, const RTHandle& destination,
                                float mipLevel = 0.0f, bool bilinear = false);
  // The pipeline's copy material for a texture dimension, one per world.
  static Ref<Material> GetBlitMaterial(TextureDimension dimension, bool singleSlice = false);
  static constexpr const char* kBlitShaderName = "Hidden/HDRP/Blit";
};

class CoreUtils {
 public:
  // Destroys at once; null is ignored.
  static void Destroy(const Ref<Object>& obj);
};

}  // namespace engine
