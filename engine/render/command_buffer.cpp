#include "engine/render/command_buffer.h"

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/render_service.h"
#include "engine/render/shader.h"

namespace engine {

CommandBuffer::Command& CommandBuffer::Add(Kind kind, int id) {
  Command& c = commands_.emplace_back();
  c.kind = kind;
  c.id = id;
  return c;
}

void CommandBuffer::SetGlobalFloat(int id, float v) { Add(Kind::Float, id).value.x = v; }
void CommandBuffer::SetGlobalInt(int id, int v) { Add(Kind::Int, id).value.x = static_cast<float>(v); }
void CommandBuffer::SetGlobalVector(int id, const Vector4& v) { Add(Kind::Vector, id).value = v; }
void CommandBuffer::SetGlobalTexture(int id, const Ref<Texture>& t) { Add(Kind::Texture, id).texture = t; }
void CommandBuffer::SetGlobalTexture(int id, const RTHandle& h) { Add(Kind::Texture, id).texture = h.rt(); }
void CommandBuffer::EnableShaderKeyword(const std::string& keyword) { Add(Kind::EnableKeyword, 0).keyword = keyword; }
void CommandBuffer::DisableShaderKeyword(const std::string& keyword) { Add(Kind::DisableKeyword, 0).keyword = keyword; }

void CommandBuffer::DrawFullScreen(const Ref<Material>& material, const Ref<RenderTexture>& target, int pass,
                                   const MaterialPropertyBlock* properties) {
  if (!material) throw ArgumentNullException("material");
  Command& c = Add(Kind::Draw, pass);
  c.material = material;
  c.target = target;
  if (properties) c.properties = properties->values();
}

void CommandBuffer::Execute() const {
  for (const Command& c : commands_) {
    switch (c.kind) {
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
        if (c.id < 0 || c.id >= m->passCount()) {
          Debug::LogError("CommandBuffer '" + name + "': pass " + std::to_string(c.id) + " is out of range for shader '" +
                          (m->shader() ? m->shader()->name() : std::string()) + "'.");
          break;
        }
        RenderService& s = RenderService::Current();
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
  if (!colorBuffer) throw ArgumentNullException("colorBuffer");
  cmd.DrawFullScreen(material, colorBuffer->rt(), shaderPassId, properties);
}

void CoreUtils::Destroy(const Ref<Object>& obj) {
  if (obj) Object::DestroyImmediate(obj);
}

}  // namespace engine
