/*
 * Records rendering work as a list of commands and replays it later, in order. Each recording
 * method appends one Command and fills only the fields its kind needs; Execute switches on the
 * kind and reads the same fields back, so the two sides must change together. Targets named by id
 * stay unresolved until execution, when a Temporaries object maps them to pooled textures for that
 * run. Execute leaves the list as it was, so a buffer replays until Clear empties it.
 */
#include "engine/render/command_buffer.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

[[maybe_unused]] const bool kBlitShader = Shader::Register(ShaderDesc{HDUtils::kBlitShaderName, 2, {"_BlitTexture"}});

// Function-local storage, so the array exists whenever it is first asked for; GetBlitMaterial
// fills it and the static reset empties it.
Ref<Material>* BlitMaterials() {
  static Ref<Material> materials[4];
  return materials;
}

// Drops the cached materials on a static reset, so GetBlitMaterial builds fresh ones afterwards.
// The comma expression only gives the constant a value, which makes the registration run at static
// initialisation.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] {
                                        for (int i = 0; i < 4; ++i) BlitMaterials()[i] = nullptr;
                                      }),
                                      true);

}  // namespace

// The reference points into the vector and is good only until the next Add, so callers fill it in
// at once.
CommandBuffer::Command& CommandBuffer::Add(Kind kind, int id) {
  Command& c = commands_.emplace_back();
  c.kind = kind;
  c.id = id;
  return c;
}

void CommandBuffer::SetGlobalFloat(int id, float v) { Add(Kind::Float, id).value.x = v; }
// The int travels as a float in value.x and Execute casts it back; whole numbers up to 16777216 in
// magnitude survive that exactly.
void CommandBuffer::SetGlobalInt(int id, int v) { Add(Kind::Int, id).value.x = static_cast<float>(v); }
void CommandBuffer::SetGlobalVector(int id, const Vector4& v) { Add(Kind::Vector, id).value = v; }
void CommandBuffer::SetGlobalTexture(int id, const Ref<Texture>& t) { Add(Kind::Texture, id).texture = t; }
void CommandBuffer::SetGlobalTexture(int id, const RTHandle& h) { Add(Kind::Texture, id).texture = h.rt(); }
void CommandBuffer::EnableShaderKeyword(const std::string& keyword) { Add(Kind::EnableKeyword, 0).keyword = keyword; }
void CommandBuffer::DisableShaderKeyword(const std::string& keyword) { Add(Kind::DisableKeyword, 0).keyword = keyword; }

void CommandBuffer::DrawFullScreen(const Ref<Material>& material, const Ref<RenderTexture>& target, int pass,
                                   const MaterialPropertyBlock* properties) {
  // Checked before Add, so a refused call leaves no half-filled command behind. The pass is not
  // checked until Execute, when the material's pass count is read.
  if (!material) throw ArgumentNullException("material");
  Command& c = Add(Kind::Draw, pass);
  c.material = material;
  c.target = target;
  // The block's values are copied now, so the caller may reuse or change the block after
  // recording; the material itself is read only at execution.
  if (properties) c.properties = properties->values();
}

void CommandBuffer::GetTemporaryRT(int nameId, const RenderTextureDescriptor& desc, FilterMode filter) {
  Command& c = Add(Kind::GetTemporaryRT, nameId);
  c.descriptor = desc;
  c.filter = filter;
}

void CommandBuffer::SetGlobalTexture(int id, const RenderTargetIdentifier& target) {
  // Keeps the identifier rather than a texture, because a temporary named by it exists only while
  // the buffer executes.
  Add(Kind::TargetTexture, id).targets = {target};
}

void CommandBuffer::SetRenderTarget(const std::vector<RenderTargetIdentifier>& colors,
                                    const RenderTargetIdentifier& depth, int mipLevel, CubemapFace face,
                                    int depthSlice) {
  if (colors.empty()) throw ArgumentException("CommandBuffer.SetRenderTarget: no colour target.");
  Command& c = Add(Kind::SetRenderTarget, 0);
  c.targets = colors;
  // Depth goes last, so two colours and a depth give three entries and targets[0] is always the
  // first colour, the one Execute binds.
  c.targets.push_back(depth);
  c.mipLevel = mipLevel;
  c.face = face;
  c.depthSlice = depthSlice;
}

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& color) { SetRenderTarget({color}, color); }

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth) {
  Command& c = Add(Kind::ClearRenderTarget, 0);
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.value = static_cast<Vector4>(backgroundColor);
  c.value.w = backgroundColor.a;
  // The colour takes all four components of value, so the clear depth is kept as a float under id
  // 0 of the property sheet; Execute reads it back under the same id.
  c.properties.SetFloat(0, depth);
}

void CommandBuffer::DrawRenderer(const Ref<Renderer>& renderer, const Ref<Material>& material, int submeshIndex,
                                 int shaderPass) {
  if (!renderer) throw ArgumentNullException("renderer");
  if (!material) throw ArgumentNullException("material");
  Command& c = Add(Kind::DrawRenderer, shaderPass);
  c.renderer = renderer;
  c.material = material;
  c.submesh = submeshIndex;
}

void CommandBuffer::CopyTexture(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination) {
  Add(Kind::CopyTexture, 0).targets = {source, destination};
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         const Ref<Material>& material, int pass) {
  // A material never assigned asks for a plain copy. One that was assigned but now tests null is
  // refused, as it would otherwise pass for a plain copy.
  if (material.assigned() && !material) throw ArgumentNullException("material");
  Command& c = Add(Kind::Blit, pass);
  c.targets = {source, destination};
  c.material = material;
}

size_t CommandBuffer::CountOf(Kind kind) const {
  size_t n = 0;
  for (const Command& c : commands_) n += c.kind == kind ? 1 : 0;
  return n;
}

namespace {

// The temporaries of one execution, released when it ends.
class Temporaries {
 public:
  explicit Temporaries(RenderService& s) : service_(s) {}
  // Releasing in the destructor returns the targets to the service even when an exception leaves
  // Execute early.
  ~Temporaries() {
    for (auto& [id, rt] : held_) service_.ReleaseTemporary(rt);
  }
  // A copy would release the same textures a second time.
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

  void Get(int id, const RenderTextureDescriptor& d, FilterMode filter) {
    // Sizes are raised to at least one pixel, so a 0 x 0 descriptor gives a 1 x 1 target.
    Ref<RenderTexture> rt = service_.GetTemporary(std::max(1, d.width), std::max(1, d.height), d.depthBufferBits,
                                                  d.colorFormat);
    rt->set_filterMode(filter);
    for (auto& [held, old] : held_)
      if (held == id) {
        // Asking again for a held id replaces its texture, keeping one entry per id. The old one
        // goes back only after the new one was obtained, so the two are not the same texture.
        service_.ReleaseTemporary(old);
        old = rt;
        return;
      }
    held_.emplace_back(id, rt);
  }
  // An id no temporary holds names the global texture of that id, as the engine's do.
  void Resolve(const RenderTargetIdentifier& t, Ref<Texture>& out) const {
    // A negative id means the identifier carries a texture; a default one carries null, which
    // stands for the screen when bound as a target.
    if (t.nameId() < 0) {
      out = t.texture();
      return;
    }
    for (auto& [id, rt] : held_)
      if (id == t.nameId()) {
        out = rt;
        return;
      }
    out = Shader::GetGlobalTexture(t.nameId());
  }

 private:
  RenderService& service_;
  std::vector<std::pair<int, Ref<RenderTexture>>> held_;
};

Ref<RenderTexture> AsTarget(const Ref<Texture>& t) { return Ref<RenderTexture>(ObjectAs<RenderTexture>(t.get())); }

}  // namespace

void CommandBuffer::Execute() const {
  RenderService& service = RenderService::Current();
  Temporaries temporaries(service);
  // Scratch results of Resolve, written anew by each command that reads them.
  Ref<Texture> a;
  Ref<Texture> b;
  for (const Command& c : commands_) {
    switch (c.kind) {
      case Kind::GetTemporaryRT: temporaries.Get(c.id, c.descriptor, c.filter); break;
      case Kind::TargetTexture:
        temporaries.Resolve(c.targets[0], a);
        Shader::SetGlobalTexture(c.id, a);
        break;
      case Kind::SetRenderTarget:
        temporaries.Resolve(c.targets[0], a);
        service.set_active(AsTarget(a));
        break;
      case Kind::ClearRenderTarget:
        GL::Clear(c.clearDepth, c.clearColor, Color(c.value), c.properties.GetFloat(0));
        break;
      case Kind::DrawRenderer: {
        Renderer* r = c.renderer.get();
        Material* m = c.material.get();
        // Skips a renderer or material destroyed since recording.
        if (!r || !m) break;
        Ref<Mesh> mesh = r->drawMesh();
        RenderCommand rc;
        rc.kind = RenderCommandKind::DrawMesh;
        rc.renderer = r->logName();
        rc.material = m->Snapshot(c.id);
        // The snapshot takes the material's values as they are at this moment; the renderer's own
        // property block is then laid over them.
        rc.material.values.Overlay(r->propertyBlock().values());
        rc.mesh = mesh;
        if (mesh) {
          rc.meshName = mesh->logName();
          const Mesh::Data& data = mesh->uploaded();
          rc.vertexCount = static_cast<int>(data.vertices.size());
          // An out-of-range submesh still records the draw, only without setting an index count.
          if (c.submesh >= 0 && c.submesh < static_cast<int>(data.subMeshes.size()))
            rc.indexCount = static_cast<int>(data.subMeshes[static_cast<size_t>(c.submesh)].indices.size());
        }
        rc.submesh = c.submesh;
        rc.matrix = r->transform()->localToWorldMatrix();
        service.Record(std::move(rc));
        break;
      }
      case Kind::CopyTexture:
      // CopyTexture records no material, so it takes the plain branch below.
      case Kind::Blit:
        temporaries.Resolve(c.targets[0], a);
        temporaries.Resolve(c.targets[1], b);
        try {
          if (c.material)
            Graphics::Blit(a, AsTarget(b), c.material, c.id);
          else
            Graphics::Blit(a, AsTarget(b));
        } catch (const Exception& e) {
          // A failed blit is logged and the commands after it still run.
          Debug::LogException(e);
        }
        break;
      case Kind::Float: Shader::SetGlobalFloat(c.id, c.value.x); break;
      case Kind::Int: Shader::SetGlobalInt(c.id, static_cast<int>(c.value.x)); break;
      case Kind::Vector: Shader::SetGlobalVector(c.id, c.value); break;
      case Kind::Texture: Shader::SetGlobalTexture(c.id, c.texture); break;
      case Kind::EnableKeyword: Shader::EnableKeyword(c.keyword); break;
      case Kind::DisableKeyword: Shader::DisableKeyword(c.keyword); break;
      case Kind::Draw: {
        // A material destroyed since recording draws nothing, as a dead object would.
        Material* m = c.material.get();
        if (!m) break;
        // With two passes, 0 and 1 draw, while -1 and 2 are logged and skipped; -1 does not mean
        // every pass here, as it does for Blit.
        if (c.id < 0 || c.id >= m->passCount()) {
          Debug::LogError("CommandBuffer '" + name + "': pass " + std::to_string(c.id) + " is out of range for shader '" +
                          (m->shader() ? m->shader()->name() : std::string()) + "'.");
          break;
        }
        RenderService& s = RenderService::Current();
        // The target stays bound after the draw, so later clears and renderer draws in the buffer
        // go to it until another command rebinds.
        s.set_active(c.target);
        RenderCommand rc;
        rc.kind = RenderCommandKind::FullScreen;
        rc.material = m->Snapshot(c.id);
        rc.material.values.Overlay(c.properties);
        s.Record(std::move(rc));
        break;
      }
    }
  }
}

void HDUtils::DrawFullScreen(CommandBuffer& cmd, const Ref<Material>& material, const RTHandle* colorBuffer,
                             const MaterialPropertyBlock* properties, int shaderPassId) {
  // Only the handle pointer is checked here; the buffer's own DrawFullScreen refuses a null
  // material.
  if (!colorBuffer) throw ArgumentNullException("colorBuffer");
  cmd.DrawFullScreen(material, colorBuffer->rt(), shaderPassId, properties);
}

void HDUtils::BlitCameraTexture(CommandBuffer& cmd, const RTHandle& source, const RTHandle& destination, float,
                                bool) {
  cmd.Blit(source, destination);
}

Ref<Material> HDUtils::GetBlitMaterial(TextureDimension dimension, bool singleSlice) {
  // Bit 1 of the slot marks an array and bit 0 a single slice: an array with a single slice gives
  // 2 + 1 = 3. Every other dimension shares slots 0 and 1.
  const int slot = (dimension == TextureDimension::Tex2DArray ? 2 : 0) + (singleSlice ? 1 : 0);
  Ref<Material>& m = BlitMaterials()[slot];
  if (!m) {
    m = Material::New(Shader::Find(kBlitShaderName));
    m->set_name(std::string("HDRP Blit ") + (slot >= 2 ? "Array" : "2D") + (singleSlice ? " Slice" : ""));
  }
  return m;
}

void CoreUtils::Destroy(const Ref<Object>& obj) {
  if (obj) Object::DestroyImmediate(obj);
}

}  // namespace engine
