/*
 * Animates single characters by rewriting the vertices or colours of a laid-out text. Each demo
 * runs as an endless coroutine begun in Start: it makes sure the text is laid out, changes the
 * visible quads, hands the result to the meshes and waits. The vertex demos share the textChanged
 * flag, which a text event raises and the coroutine clears once it has refreshed its working
 * arrays. They compute each pass from unanimated vertices, so random offsets do not pile up.
 * QuadOf and QuadStart guard the array accesses, since the text can change between passes.
 */
#include "game/samples/text/glyph_demos.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh.h"
#include "engine/text/tmp_text.h"

using namespace engine;

namespace game {

namespace {

// Called at the top of the coroutines, so a missing text component ends them with a clear message
// before any use.
TMP_Text& Require(const Ref<TMP_Text>& text) {
  if (!text) throw NullReferenceException("The glyph demo's object has no text component.");
  return *text;
}

// The character's first vertex when it draws four vertices inside mesh info `m` of size
// `size`, else -1.
int QuadStart(const TMP_CharacterInfo& ch, size_t meshCount, size_t size) {
  // All four vertices must fit: a quad starting at 8 needs a size of at least 12.
  if (!ch.isVisible || ch.vertexIndex < 0 || ch.materialReferenceIndex < 0 ||
      static_cast<size_t>(ch.materialReferenceIndex) >= meshCount || static_cast<size_t>(ch.vertexIndex) + 4 > size)
    return -1;
  return ch.vertexIndex;
}

// The visible quad of character i in both the source and the target arrays, or null.
template <class Src, class Dst>
bool QuadOf(const TMP_TextInfo& info, int i, const std::vector<Src>& sources, std::vector<Dst>& targets,
            size_t& m, size_t& v) {
  const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(i)];
  // m may already be written when this returns false, so callers use m and v after a true result
  // and not otherwise.
  if (!ch.isVisible || ch.materialReferenceIndex < 0) return false;
  m = static_cast<size_t>(ch.materialReferenceIndex);
  if (m >= sources.size() || m >= targets.size()) return false;
  auto size = [](const auto& a) {
    if constexpr (requires { a.vertices; }) return a.vertices.size();
    else return a.size();
  };
  // Checks against the shorter of the two arrays, so v to v + 3 can be read from the source and
  // written to the target.
  const int start = QuadStart(ch, sources.size(), std::min(size(sources[m]), size(targets[m])));
  if (start < 0) return false;
  v = static_cast<size_t>(start);
  return true;
}

// Vertices v and v + 2 are opposite corners, so their midpoint is the quad's centre: (2, 0) and
// (6, 4) give (4, 2). z stays 0, so depth is not part of the pivot.
Vector3 PivotXY(const std::vector<Vector3>& src, size_t v) {
  return Vector3((src[v].x + src[v + 2].x) / 2.0f, (src[v].y + src[v + 2].y) / 2.0f, 0.0f);
}

// The function argument picks the vertex list out of each element, which lets one loop serve both
// mesh infos and plain copies. It stops at the shorter list and passes over slots without a mesh.
template <class Arrays>
void PushMeshes(TMP_Text& text, const Arrays& arrays, const std::vector<Vector3>& (*of)(const Arrays&, size_t)) {
  TMP_TextInfo& info = text.textInfo();
  for (size_t j = 0; j < info.meshInfo.size() && j < arrays.size(); ++j) {
    const Ref<Mesh>& mesh = info.meshInfo[j].mesh;
    if (!mesh) continue;
    mesh->set_vertices(of(arrays, j));
    text.UpdateGeometry(mesh, static_cast<int>(j));
  }
}

const std::vector<Vector3>& OwnVertices(const std::vector<TMP_MeshInfo>& m, size_t j) { return m[j].vertices; }
const std::vector<Vector3>& CopyVertices(const std::vector<std::vector<Vector3>>& a, size_t j) { return a[j]; }

// Counts laid-out characters, including undrawn ones such as spaces, so callers still test
// isVisible. Taking the smaller number keeps indices inside characterInfo.
int VisibleCharacters(const TMP_TextInfo& info) {
  return std::min<int>(info.characterCount, static_cast<int>(info.characterInfo.size()));
}

}  // namespace

void PushGlyphMeshes(TMP_Text& text, const std::vector<std::vector<Vector3>>& arrays) {
  PushMeshes(text, arrays, &CopyVertices);
}

// ---- GlyphColourCycler ----

void GlyphColourCycler::Awake() { textComponent = GetComponent<TMP_Text>(); }
void GlyphColourCycler::Start() { StartCoroutine(CycleColours()); }

IEnumerator GlyphColourCycler::CycleColours() {
  TMP_Text& text = Require(textComponent);
  // Lays the text out now, so the first pass finds its characters.
  text.ForceMeshUpdate();
  TMP_TextInfo& info = text.textInfo();
  int c = 0;
  while (true) {
    // Read again on each pass, because the text may change during a wait. Zero must be caught
    // before the remainder below, which would divide by it.
    const int n = VisibleCharacters(info);
    if (n == 0) {
      co_yield WaitForSeconds(0.25f);
      continue;
    }
    // The text may have shrunk since the last step.
    c %= n;
    const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(c)];
    if (ch.isVisible && ch.materialReferenceIndex >= 0 &&
        static_cast<size_t>(ch.materialReferenceIndex) < info.meshInfo.size()) {
      std::vector<Color32>& colours = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].colors32;
      // Drawn in separate statements because C++ does not fix the order in which constructor
      // arguments are evaluated; this way the sequence is always red, green, blue.
      const int r = Random::Range(0, 255);
      const int g = Random::Range(0, 255);
      const int b = Random::Range(0, 255);
      const Color32 colour(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
      // Checks the quad against the colour array, the one written here. Just the colours are then
      // sent on, as no vertex has moved.
      if (QuadStart(ch, info.meshInfo.size(), colours.size()) >= 0) {
        for (size_t k = 0; k < 4; ++k) colours[static_cast<size_t>(ch.vertexIndex) + k] = colour;
        text.UpdateVertexData(TMP_VertexDataUpdateFlags::Colors32);
      }
    }
    // Characters without a quad take a turn too. At 0.05 s a step, a text of 40 characters takes
    // about 2 seconds to go round.
    c = (c + 1) % n;
    co_yield WaitForSeconds(0.05f);
  }
}

void GlyphColourCycler::Declare(Declaration<GlyphColourCycler>& d) {
  d.Field("textComponent", &GlyphColourCycler::textComponent).Routine("CycleColours", &GlyphColourCycler::CycleColours);
}

ENGINE_REGISTER(GlyphColourCycler)

// ---- shared subscription ----

void GlyphVertexDemo::Awake() { textComponent = GetComponent<TMP_Text>(); }
void GlyphVertexDemo::Start() { StartCoroutine(AnimateVertices()); }

void GlyphVertexDemo::OnEnable() {
  // The callback captures this object, so OnDisable has to remove it with the same handle, or the
  // event would go on calling an object that may be gone.
  listener_ = TMPro_EventManager::TEXT_CHANGED_EVENT.Add([this](Object* o) { OnTextChanged(o); });
}

void GlyphVertexDemo::OnDisable() {
  TMPro_EventManager::TEXT_CHANGED_EVENT.Remove(listener_);
  listener_ = 0;
}

// The event reports changes of other texts too. Normally just this object's own text counts; when
// anyTextMarks() holds, any change does, provided this object has a text.
void GlyphVertexDemo::OnTextChanged(Object* changed) {
  if (anyTextMarks() ? static_cast<bool>(textComponent) : (textComponent && changed == textComponent.get()))
    textChanged = true;
}

TMP_TextInfo& GlyphVertexDemo::BeginAnimation(TMP_Text& text) {
  text.ForceMeshUpdate();
  // Raised by hand so that the first pass fills its working arrays whether or not the forced
  // update sent an event. The demos that keep a cached pointer would otherwise use it while null.
  textChanged = true;
  return text.textInfo();
}

void GlyphVertexDemo::Declare(Declaration<GlyphVertexDemo>& d) {
  d.Field("textComponent", &GlyphVertexDemo::textComponent).ReadOnly("textChanged", &GlyphVertexDemo::textChanged);
}

ENGINE_REGISTER(GlyphVertexDemo)

// ---- GlyphShakeDemo ----

IEnumerator GlyphShakeDemo::AnimateVertices() {
  TMP_Text& text = Require(textComponent);
  TMP_TextInfo& info = BeginAnimation(text);
  std::vector<TMP_MeshInfo>* cached = nullptr;
  while (true) {
    if (textChanged) {
      // Keeps a copy of the vertices as laid out. Later passes read from it and write to the live
      // arrays, so the shake always starts from the rest position.
      cached = &info.CopyMeshInfoVertexData();
      textChanged = false;
    }
    // The flag is already cleared, but text that arrives later raises it again through the event.
    if (info.characterCount == 0) {
      co_yield WaitForSeconds(0.25f);
      continue;
    }
    for (int i = 0; i < VisibleCharacters(info); ++i) {
      size_t m = 0, v = 0;
      if (!QuadOf(info, i, *cached, info.meshInfo, m, v)) continue;
      const std::vector<Vector3>& source = (*cached)[m].vertices;
      std::vector<Vector3>& target = info.meshInfo[m].vertices;
      const Vector3 p = PivotXY(source, v);
      const float dx = Random::Range(-0.25f, 0.25f);
      const float dy = Random::Range(-0.25f, 0.25f);
      const float a = Random::Range(-5.0f, 5.0f);
      // Moves the quad by up to 0.25 times offsetScale on each axis and turns it by up to 5 times
      // rotationScale degrees, without scaling it.
      const Matrix4x4 M = Matrix4x4::TRS(Vector3(dx * offsetScale, dy * offsetScale, 0),
                                         Quaternion::Euler(0, 0, a * rotationScale), Vector3::one());
      // Subtracting the pivot makes the quad turn about its own centre; adding it back returns the
      // quad to its place in the line.
      for (size_t k = v; k < v + 4; ++k) target[k] = M.MultiplyPoint3x4(source[k] - p) + p;
    }
    PushMeshes(text, info.meshInfo, &OwnVertices);
    co_yield WaitForSeconds(0.1f);
  }
}

void GlyphShakeDemo::Declare(Declaration<GlyphShakeDemo>& d) {
  d.Field("rotationScale", &GlyphShakeDemo::rotationScale)
      .Field("unusedFactor", &GlyphShakeDemo::unusedFactor)
      .Field("offsetScale", &GlyphShakeDemo::offsetScale)
      .Routine("AnimateVertices", &GlyphShakeDemo::AnimateVertices);
}

ENGINE_REGISTER(GlyphShakeDemo)

// ---- per-line demos ----

IEnumerator GlyphLineDemo::AnimateVertices() {
  TMP_Text& text = Require(textComponent);
  TMP_TextInfo& info = BeginAnimation(text);
  // The copies are filled again on the first pass, as BeginAnimation raises the flag.
  copies_.clear();
  while (true) {
    if (textChanged) {
      if (copies_.size() < info.meshInfo.size()) copies_.resize(info.meshInfo.size());
      // Every vertex starts at zero, so a quad that no line writes collapses to a point and does
      // not show old text. The live arrays are just read here, and need no cached copy of their
      // own, because the meshes receive copies_.
      for (size_t i = 0; i < info.meshInfo.size(); ++i) copies_[i].assign(info.meshInfo[i].vertices.size(), Vector3());
      textChanged = false;
    }
    if (info.characterCount == 0) {
      co_yield WaitForSeconds(0.25f);
      continue;
    }
    const int lines = std::min<int>(info.lineCount, static_cast<int>(info.lineInfo.size()));
    // The line demos differ in AnimateLine alone; this loop does the refreshing, pushing and
    // waiting for both.
    for (int l = 0; l < lines; ++l) AnimateLine(info, l);
    PushMeshes(text, copies_, &CopyVertices);
    co_yield WaitForSeconds(0.1f);
  }
}

ENGINE_REGISTER(GlyphLineDemo)

namespace {

// The line's centre, or false when its ends name no laid-out character.
bool LineCentre(const TMP_TextInfo& info, int l, int& first, int& last, Vector3& centre) {
  const TMP_LineInfo& line = info.lineInfo[static_cast<size_t>(l)];
  first = std::max(0, line.firstCharacterIndex);
  // Keeps the line's end inside the laid-out characters: a line from 12 to 20 in a text of 18 ends
  // at 17. With no characters the end is -1 and the line is skipped.
  last = std::min(line.lastCharacterIndex, VisibleCharacters(info) - 1);
  if (first > last) return false;
  centre = (info.characterInfo[static_cast<size_t>(first)].bottomLeft +
            info.characterInfo[static_cast<size_t>(last)].topRight) / 2.0f;
  return true;
}

}  // namespace

void GlyphShakeGroupDemo::AnimateLine(const TMP_TextInfo& info, int l) {
  int f = 0, e = 0;
  Vector3 c;
  if (!LineCentre(info, l, f, e, c)) return;
  const float a = Random::Range(-0.25f, 0.25f);
  // One turn for the whole line, drawn before the loop, so its characters swing together about the
  // line's centre.
  const Quaternion turn = Quaternion::Euler(0, 0, a * rotationScale);
  for (int j = f; j <= e; ++j) {
    size_t m = 0, v = 0;
    if (!QuadOf(info, j, info.meshInfo, copies_, m, v)) continue;
    const std::vector<Vector3>& source = info.meshInfo[m].vertices;
    std::vector<Vector3>& target = copies_[m];
    // A separate scale per character, also about the line's centre, so it shifts characters along
    // the line as well as resizing them. A scaleSpread of 10 gives a range from 0.985 to 1.015.
    const float s = Random::Range(0.995f - 0.001f * scaleSpread, 1.005f + 0.001f * scaleSpread);
    const Matrix4x4 M = Matrix4x4::TRS(Vector3(1, 1, 1), turn, Vector3(s, s, s));
    for (size_t k = v; k < v + 4; ++k) target[k] = M.MultiplyPoint3x4(source[k] - c) + c;
  }
}

void GlyphShakeGroupDemo::Declare(Declaration<GlyphShakeGroupDemo>& d) {
  d.Field("unusedFactorA", &GlyphShakeGroupDemo::unusedFactorA)
      .Field("unusedFactorB", &GlyphShakeGroupDemo::unusedFactorB)
      .Field("scaleSpread", &GlyphShakeGroupDemo::scaleSpread)
      .Field("rotationScale", &GlyphShakeGroupDemo::rotationScale)
      .Routine("AnimateVertices", &GlyphShakeGroupDemo::AnimateVertices);
}

ENGINE_REGISTER(GlyphShakeGroupDemo)

void GlyphJitterDemo::AnimateLine(const TMP_TextInfo& info, int l) {
  int f = 0, e = 0;
  Vector3 c;
  if (!LineCentre(info, l, f, e, c)) return;
  const float a = Random::Range(-0.25f, 0.25f);
  // One small turn per line, up to a quarter of a degree either way, shared by its characters.
  const Matrix4x4 M2 = Matrix4x4::TRS(Vector3(1, 1, 1), Quaternion::Euler(0, 0, a), Vector3::one());
  for (int j = f; j <= e; ++j) {
    size_t m = 0, v = 0;
    if (!QuadOf(info, j, info.meshInfo, copies_, m, v)) continue;
    const std::vector<Vector3>& source = info.meshInfo[m].vertices;
    std::vector<Vector3>& target = copies_[m];
    const Vector3 q = (source[v] + source[v + 2]) / 2.0f;
    const float s = Random::Range(0.95f, 1.05f);
    const Matrix4x4 M1 = Matrix4x4::TRS(Vector3(1, 1, 1), Quaternion::identity(), Vector3(s, s, s));
    for (size_t k = v; k < v + 4; ++k) {
      // The character is first scaled about its own centre q, then turned with its line about c.
      // Swapping the steps would need q moved by the turn as well.
      const Vector3 scaled = M1.MultiplyPoint3x4(source[k] - q) + q;
      target[k] = M2.MultiplyPoint3x4(scaled - c) + c;
    }
  }
}

void GlyphJitterDemo::Declare(Declaration<GlyphJitterDemo>& d) {
  d.Field("unusedFactorA", &GlyphJitterDemo::unusedFactorA)
      .Field("unusedFactorB", &GlyphJitterDemo::unusedFactorB)
      .Field("unusedFactorC", &GlyphJitterDemo::unusedFactorC)
      .Routine("AnimateVertices", &GlyphJitterDemo::AnimateVertices);
}

ENGINE_REGISTER(GlyphJitterDemo)

// ---- GlyphZoomDemo ----

IEnumerator GlyphZoomDemo::AnimateVertices() {
  TMP_Text& text = Require(textComponent);
  TMP_TextInfo& info = BeginAnimation(text);
  std::vector<TMP_MeshInfo>* cached = nullptr;
  while (true) {
    if (textChanged) {
      cached = &info.CopyMeshInfoVertexData();
      textChanged = false;
    }
    if (info.characterCount == 0) {
      co_yield WaitForSeconds(0.25f);
      continue;
    }
    const size_t meshes = info.meshInfo.size();
    // The lists just grow, and their contents are cleared below on every pass, so a text with
    // fewer meshes leaves spare entries that are not used.
    if (scales_.size() < meshes) scales_.resize(meshes);
    if (drawOrder_.size() < meshes) drawOrder_.resize(meshes);
    for (size_t j = 0; j < meshes; ++j) {
      scales_[j].clear();
      drawOrder_[j].clear();
    }
    for (int i = 0; i < VisibleCharacters(info); ++i) {
      size_t m = 0, v = 0;
      if (!QuadOf(info, i, *cached, info.meshInfo, m, v)) continue;
      const TMP_MeshInfo& source = (*cached)[m];
      TMP_MeshInfo& target = info.meshInfo[m];
      // QuadOf has checked the vertex arrays alone; the other channels copied below need the same
      // room.
      if (source.uvs0.size() < v + 4 || source.colors32.size() < v + 4 || target.uvs0.size() < v + 4 ||
          target.colors32.size() < v + 4 || source.uvs2.size() < v + 4 || target.uvs2.size() < v + 4)
        continue;
      const Vector3 p = PivotXY(source.vertices, v);
      const float s = Random::Range(1.0f, 1.5f);
      // Quads follow their characters' order, so quad v / 4 is this character's.
      std::vector<float>& scales = scales_[m];
      // Vertex 8 belongs to quad 2, so the list grows to three entries. Quads passed over keep
      // scale 0 and sort to the front.
      if (scales.size() <= v / 4) scales.resize(v / 4 + 1, 0.0f);
      scales[v / 4] = s;
      const Matrix4x4 M = Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3(s, s, s));
      for (size_t k = v; k < v + 4; ++k) {
        target.vertices[k] = M.MultiplyPoint3x4(source.vertices[k] - p) + p;
        // The previous pass left the live arrays in sorted order, so the uvs and colours must be
        // restored from the copy along with the vertices, or characters would get each other's
        // glyphs.
        target.uvs0[k] = source.uvs0[k];
        target.colors32[k] = source.colors32[k];
        // The sort moves the second uv channel too; without this it would drift each pass.
        target.uvs2[k] = source.uvs2[k];
      }
    }
    for (size_t j = 0; j < meshes; ++j) {
      TMP_MeshInfo& mi = info.meshInfo[j];
      const std::vector<float>& scales = scales_[j];
      std::vector<int>& order = drawOrder_[j];
      for (size_t q = 0; q < scales.size() && q < mi.vertices.size() / 4; ++q) order.push_back(static_cast<int>(q));
      // Ascending scale, so larger quads come later and are drawn over their smaller neighbours:
      // scales of 1.2, 1.0 and 1.4 give the order 1, 0, 2.
      std::sort(order.begin(), order.end(), [&scales](int a, int b) { return scales[static_cast<size_t>(a)] < scales[static_cast<size_t>(b)]; });
      mi.SortGeometry(order);
      if (!mi.mesh) continue;
      // Sent after the sort, so that positions, uvs and colours reach the mesh in the same quad
      // order.
      mi.mesh->set_vertices(mi.vertices);
      mi.mesh->set_uv(mi.uvs0);
      mi.mesh->set_colors32(mi.colors32);
      text.UpdateGeometry(mi.mesh, static_cast<int>(j));
    }
    co_yield WaitForSeconds(0.1f);
  }
}

void GlyphZoomDemo::Declare(Declaration<GlyphZoomDemo>& d) {
  d.Field("unusedFactorA", &GlyphZoomDemo::unusedFactorA)
      .Field("unusedFactorB", &GlyphZoomDemo::unusedFactorB)
      .Field("unusedFactorC", &GlyphZoomDemo::unusedFactorC)
      .Routine("AnimateVertices", &GlyphZoomDemo::AnimateVertices);
}

ENGINE_REGISTER(GlyphZoomDemo)

}  // namespace game
