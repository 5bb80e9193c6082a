/*
 * Ensures a waking text has a renderer and declares its fields by name. The lookup takes a
 * Renderer of any kind, so a MeshRenderer is added only when none is found.
 */
#include "engine/text/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/render/renderer.h"

namespace engine {

void TextMesh::LifecycleAwake() {
  if (!GetComponent<Renderer>()) gameObject()->AddComponent<MeshRenderer>();
}

void TextMesh::Declare(Declaration<TextMesh>& d) {
  d.Field("text", &TextMesh::m_Text)
      .Field("font", &TextMesh::m_Font)
      .Field("fontSize", &TextMesh::m_FontSize)
      .Field("anchor", &TextMesh::m_Anchor)
      .Field("color", &TextMesh::m_Color)
      .Field("characterSize", &TextMesh::m_CharacterSize);
}

ENGINE_REGISTER(TextMesh)

}  // namespace engine
