/*
 * Turns immediate blits, mesh draws, target changes and clears into work for the current
 * RenderService. The Blit overloads meet in BlitImpl, which switches the active target before it
 * records its command. DrawMeshNow takes its material from the service's current pass, so
 * Material::SetPass has to run first. Pixels are painted here only by a colour clear with no
 * active target, which goes on to fill the back buffer.
 */
#include "engine/render/graphics.h"

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/render/back_buffer.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace {

// A clear of the screen paints the current camera's viewport of the back buffer, or all
// of it outside a camera; a screen too large for a buffer is left unpainted.
void ClearScreen(const Color& colour) {
  BackBuffer* buffer = BackBuffer::Current();
  if (!buffer) return;
  Ref<Camera> camera = RenderService::Current().current();
  // A camera that renders into a texture has no viewport on the screen, so that case falls through
  // to the full fill below.
  if (camera && !camera->targetTexture()) {
    const Rect r = camera->pixelRect();
    // Rounds to the nearest pixel where a bare cast would cut the fraction: an edge at 99.6
    // becomes 100, not 99.
    buffer->Fill(static_cast<int>(std::lround(r.x())), static_cast<int>(std::lround(r.y())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())), Color32(colour));
  } else {
    buffer->Fill(Color32(colour));
  }
}

void BlitImpl(const Ref<Texture>& source, const Ref<RenderTexture>& dest, const Ref<Material>& mat, int pass) {
  RenderService& s = RenderService::Current();
  if (mat.assigned() && !mat) throw NullReferenceException("Graphics.Blit: the material was destroyed.");
  // Pass -1, meaning every pass, slips under this test. With two passes, 0 and 1 are accepted and
  // 2 throws, before the active target or the material has been changed.
  if (mat && pass >= mat->passCount())
    throw ArgumentException("Graphics.Blit: pass " + std::to_string(pass) + " is out of range for shader '" +
                            (mat->shader() ? mat->shader()->name() : std::string()) + "'.");
  // The target is not put back afterwards, so later draws and clears land in `dest` until
  // something sets another one.
  s.set_active(dest);
  RenderCommand c;
  c.kind = RenderCommandKind::Blit;
  c.source = source;
  c.sourceName = LogName(source ? std::string_view(source->name()) : std::string_view("<null>"));
  if (mat) {
    // This writes to the caller's own material, which keeps `source` as its main texture after the
    // blit. It has to come before Snapshot, or the recorded values would show the previous
    // texture.
    mat->set_mainTexture(source);
    c.material = mat->Snapshot(pass);
  }
  s.Record(std::move(c));
}

}  // namespace

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest) { BlitImpl(source, dest, nullptr, -1); }

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest, const Ref<Material>& mat, int pass) {
  if (!mat) throw ArgumentNullException("mat");
  BlitImpl(source, dest, mat, pass);
}

void Graphics::Blit(const Ref<Texture>& source, const Ref<Material>& mat, int pass) {
  if (!mat) throw ArgumentNullException("mat");
  BlitImpl(source, nullptr, mat, pass);
}

void Graphics::DrawMeshNow(const Ref<Mesh>& mesh, const Matrix4x4& matrix, int submesh) {
  if (!mesh) throw ArgumentNullException("mesh");
  RenderService& s = RenderService::Current();
  const Mesh::Data& data = mesh->uploaded();
  // A submesh of -1 passes this test and stands for the whole mesh.
  if (submesh >= static_cast<int>(data.subMeshes.size()))
    throw IndexOutOfRangeException("Graphics.DrawMeshNow: sub-mesh " + std::to_string(submesh) +
                                   " is out of range for mesh '" + mesh->name() + "'.");
  RenderCommand c;
  c.kind = RenderCommandKind::DrawMesh;
  // The material as it was when SetPass ran; changes made to it since then need another SetPass to
  // show up here.
  c.material = s.currentPass();
  c.mesh = mesh;
  c.meshName = mesh->logName();
  c.vertexCount = static_cast<int>(data.vertices.size());
  // With sub-meshes of 6 and 12 indices, -1 counts 18 and submesh 1 counts 12. The vertex count
  // above covers the whole mesh in both cases.
  for (size_t i = 0; i < data.subMeshes.size(); ++i)
    if (submesh < 0 || static_cast<int>(i) == submesh) c.indexCount += static_cast<int>(data.subMeshes[i].indices.size());
  c.submesh = submesh;
  c.matrix = matrix;
  s.Record(std::move(c));
}

void Graphics::DrawMeshNow(const Ref<Mesh>& mesh, const Vector3& position, const Quaternion& rotation, int submesh) {
  DrawMeshNow(mesh, Matrix4x4::TRS(position, rotation, Vector3::one()), submesh);
}

void Graphics::SetRenderTarget(const Ref<RenderTexture>& rt) { RenderService::Current().set_active(rt); }

void GL::Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth) {
  RenderCommand c;
  c.kind = RenderCommandKind::Clear;
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.color = backgroundColor;
  c.depth = depth;
  RenderService& service = RenderService::Current();
  service.Record(std::move(c));
  // The clear is recorded whatever the target, but a depth-only clear or one aimed at a render
  // texture leaves the back buffer alone.
  if (clearColor && !service.active()) ClearScreen(backgroundColor);
}

}  // namespace engine
