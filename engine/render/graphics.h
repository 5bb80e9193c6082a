#pragma once
// Immediate drawing: blits and mesh draws, recorded into the frame's log.
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

class Graphics {
 public:
  // Copies `source` into `dest` (null: the screen), which becomes the active target. With a
  // material, `source` is bound as its "_MainTex" and `pass` -1 runs every pass. (Pass
  // `Ref<RenderTexture>()` rather than a bare nullptr for the screen in the two-argument
  // form.)
  static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest);
  static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& dest, const Ref<Material>& mat,
                   int pass = -1);
  static void Blit(const Ref<Texture>& source, const Ref<Material>& mat, int pass = -1);

  // Draws into the active target with the pass made current by Material::SetPass.
  // ArgumentNullException for a null mesh.
  static void DrawMeshNow(const Ref<Mesh>& mesh, const Matrix4x4& matrix, int submesh = -1);
  static void DrawMeshNow(const Ref<Mesh>& mesh, const Vector3& position, const Quaternion& rotation,
                          int submesh = -1);

  static void SetRenderTarget(const Ref<RenderTexture>& rt);
};

class GL {
 public:
  // Clears the active target; the screen's colour clear paints the back buffer.
  static void Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);
};

}  // namespace engine
