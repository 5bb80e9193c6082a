/*
 * Turns text properties into meshes, at most once per render phase however many setters ran. A
 * setter marks the text changed and queues it with the world's rebuild service, which calls
 * Rebuild before rendering. Rebuild lays the text out into m_textInfo, measures the bounds, pushes
 * the vertex arrays into meshes and then announces the change. Callers may afterwards edit those
 * arrays and push them again without a new layout. A disabled text keeps its changed mark and is
 * queued when it is enabled.
 */
#include "engine/text/tmp_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// One event shared by all texts; the static reset registered below clears its listeners.
FastAction<Object*> TMPro_EventManager::TEXT_CHANGED_EVENT;

// Rebuilds the queued texts at the start of the render phase.
class TextRebuildService : public EngineService {
 public:
  // m_queued keeps a text from entering the list twice, so callers test it first.
  void Queue(TMP_Text& t) {
    t.m_queued = true;
    queued_.emplace_back(&t);
  }
  void OnBeforeRender() override {
    if (!queued_.empty()) RebuildQueued();
  }
  Ref<Material> SpriteMaterial() {
    // Made on first use and then shared by the sprites of every text this service serves.
    if (!sprites_) {
      sprites_ = Material::New(Shader::Find(TextShaders::kSprite));
      sprites_->set_name("Default Sprite Asset Material");
    }
    return sprites_;
  }

 private:
  [[gnu::noinline]] void RebuildQueued() {
    // Swapping lets a listener change texts during the loop: they enter queued_ and wait for the
    // next pass, while the vector being walked stays fixed. Both vectors also keep their storage.
    batch_.swap(queued_);
    for (const Ref<TMP_Text>& r : batch_) {
      TMP_Text* t = r.get();
      if (!t) continue;
      // Cleared before the rebuild, so a change made by a listener during it can queue the text
      // again.
      t->m_queued = false;
      // A text disabled since it was queued is skipped but keeps its changed mark, which
      // LifecycleEnable looks for.
      if (t->m_havePropertiesChanged && t->isActiveAndEnabled()) World::Guard(t, [t] { t->Rebuild(); });
    }
    batch_.clear();
  }
  std::vector<Ref<TMP_Text>> queued_, batch_;
  Ref<Material> sprites_;
};

namespace {

// The constants exist only for their initialisers, which register the factory and the reset when
// the program's statics are initialised.
[[maybe_unused]] const bool kService =
    (World::AddServiceFactory([](World&) { return std::make_unique<TextRebuildService>(); }), true);
[[maybe_unused]] const bool kReset =
    (World::RegisterStaticReset([] { TMPro_EventManager::TEXT_CHANGED_EVENT.Clear(); }), true);

// Null when there is no current world; a changed text then keeps its mark but is not queued.
TextRebuildService* Service() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<TextRebuildService>() : nullptr;
}

void AppendNumber(std::string& out, float v, int decimals) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  // Large enough for any finite float: a sign, 39 digits, a point and at most 9 decimals make 50
  // characters.
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
  // No "-0" for a value that rounds to zero.
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
  out += s;
}

}  // namespace

// Replaces {i} and {i:d}, where i is a one-digit argument index and d a one-digit number of
// decimals: "{0:2}" with 1.5 gives "1.50", and "{0}" with 3.7 gives "4". Any other brace, or an
// index not below count, is copied as it stands.
std::string TMP_Text::FormatText(const std::string& format, const float* args, int count) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size();) {
    if (format[i] == '{') {
      const size_t close = format.find('}', i + 1);
      // The longest placeholder, "{0:2}", has its closing brace 4 bytes after the opening one, so
      // a more distant brace cannot match.
      if (close != std::string::npos && close - i <= 4) {
        const std::string_view body(format.data() + i + 1, close - i - 1);
        const int index = !body.empty() && body[0] >= '0' && body[0] <= '9' ? body[0] - '0' : -1;
        int decimals = -1;
        if (body.size() == 1) decimals = 0;
        else if (body.size() == 3 && body[1] == ':' && body[2] >= '0' && body[2] <= '9') decimals = body[2] - '0';
        if (index >= 0 && index < count && decimals >= 0) {
          AppendNumber(out, args[index], decimals);
          i = close + 1;
          continue;
        }
      }
    }
    out += format[i++];
  }
  return out;
}

void TMP_Text::set_text(const std::string& value) {
  if (m_text == value) return;
  m_text = value;
  SetPropertiesChanged();
}

// Unlike set_text, this marks the text changed even when the formatted result is the same.
void TMP_Text::SetText(const std::string& format, float arg0) {
  m_text = FormatText(format, &arg0, 1);
  SetPropertiesChanged();
}

void TMP_Text::SetText(const std::string& format, float arg0, float arg1) {
  const float args[2] = {arg0, arg1};
  m_text = FormatText(format, args, 2);
  SetPropertiesChanged();
}

void TMP_Text::set_color(const Color& c) {
  if (color() == c) return;
  Graphic::set_color(c);
  SetPropertiesChanged();
}

void TMP_Text::set_font(const Ref<TMP_FontAsset>& f) {
  if (m_fontAsset == f) return;
  m_fontAsset = f;
  // A new font brings its own material, replacing one set before; a null font leaves the material
  // alone.
  if (f) m_sharedMaterial = f->material();
  SetPropertiesChanged();
}

void TMP_Text::set_fontSharedMaterial(const Ref<Material>& m) {
  if (m_sharedMaterial == m) return;
  m_sharedMaterial = m;
  SetPropertiesChanged();
}

// The mark is set even when the text cannot be queued, so that the change is not lost while it is
// disabled.
void TMP_Text::SetPropertiesChanged() {
  m_havePropertiesChanged = true;
  SetVerticesDirty();
  if (!m_queued && isActiveAndEnabled())
    if (TextRebuildService* s = Service()) s->Queue(*this);
}

void TMP_Text::LifecycleEnable() {
  Graphic::LifecycleEnable();
  if (m_havePropertiesChanged && !m_queued)
    if (TextRebuildService* s = Service()) s->Queue(*this);
}

// Adds the component on first need, so calling this can change the object. Only a newly added one
// gets the default size.
RectTransform* TMP_Text::rectTransform() {
  if (RectTransform* rt = Graphic::rectTransform()) return rt;
  auto rt = gameObject()->AddComponent<RectTransform>();
  rt->set_sizeDelta(DefaultSize());
  return rt.get();
}

void TMP_Text::Awake() {
  // Called for its side effect: the RectTransform exists from here on.
  rectTransform();
  if (m_fontAsset && !m_sharedMaterial) m_sharedMaterial = m_fontAsset->material();
}

void TextMeshPro::Awake() {
  TMP_Text::Awake();
  if (!GetComponent<TextContainer>()) gameObject()->AddComponent<TextContainer>();
}

// Nested in TMP_Text so that it can read the private fields. It takes a non-const text because
// rectTransform() may add a component.
struct TMP_Text::Settings {
  static TextLayoutSettings Of(TMP_Text& t) {
    TextLayoutSettings s;
    s.fontSize = t.m_fontSize;
    s.unitsPerPoint = t.unitsPerPoint();
    s.rect = t.rectTransform()->rect();
    s.margin = t.m_margin;
    s.wordWrapping = t.m_enableWordWrapping;
    s.richText = t.m_isRichText;
    s.alignment = static_cast<int>(t.m_textAlignment);
    s.color = Color32(t.color());
    return s;
  }
};

Vector2 TMP_Text::GetPreferredValues() { return GetPreferredValues(INFINITY, INFINITY); }

// The second argument, the height, has no influence. An infinite width, as the overload above
// passes, means that only line feeds break lines.
Vector2 TMP_Text::GetPreferredValues(float width, float) {
  return PreferredTextSize(m_text, Settings::Of(*this), width);
}

// Runs at once, without looking at the changed mark or at whether the text is enabled. The order
// matters: the bounds and meshes are read from what LayoutText has just written.
void TMP_Text::Rebuild() {
  TextLayoutSettings s = Settings::Of(*this);
  if (m_autoSizeTextContainer) {
    RectTransform* rt = rectTransform();
    const Vector2 size = PreferredTextSize(m_text, s, INFINITY);
    if (rt->sizeDelta() != size) rt->set_sizeDelta(size);
    // The rectangle in the settings was read before the resize, so it is read again; the layout
    // would otherwise be placed in the old one.
    s.rect = rt->rect();
  }
  LayoutText(m_text, s, m_textInfo);
  ComputeBounds();
  FillMeshes();
  // Cleared before the event, so a listener that changes this text leaves it marked and queued for
  // another rebuild.
  m_havePropertiesChanged = false;
  ++m_rebuildCount;
  TMPro_EventManager::TEXT_CHANGED_EVENT.Call(this);
}

void TMP_Text::FillMeshes() {
  for (size_t i = 0; i < m_textInfo.meshInfo.size(); ++i) {
    TMP_MeshInfo& m = m_textInfo.meshInfo[i];
    // Entries past materialCount get no material but are still pushed, which empties meshes left
    // from an earlier text.
    if (i < static_cast<size_t>(m_textInfo.materialCount)) {
      if (i == 0) m.material = m_sharedMaterial;
      else if (TextRebuildService* svc = Service()) m.material = svc->SpriteMaterial();
    }
    PushMesh(i, static_cast<int>(TMP_VertexDataUpdateFlags::All));
  }
}

namespace {

// The triangles of the quads drawn: in each mesh info the quads follow the characters'
// order, so the hidden ones are a tail.
std::vector<int> DrawnTriangles(const TMP_TextInfo& info, size_t mesh, int maxVisible) {
  const std::vector<int>& all = info.meshInfo[mesh].triangles;
  // Starts from all quads, then the first visible character past the limit that belongs to this
  // mesh sets the cut. For "ab c" with a limit of 2, the space is skipped and c has vertexIndex 8,
  // so 8 / 4 = 2 quads and 12 indices remain.
  size_t drawnQuads = info.meshInfo[mesh].vertices.size() / 4;
  for (int c = std::max(0, maxVisible); c < info.characterCount; ++c) {
    const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(c)];
    if (ch.isVisible && ch.vertexIndex >= 0 && static_cast<size_t>(ch.materialReferenceIndex) == mesh) {
      drawnQuads = static_cast<size_t>(ch.vertexIndex) / 4;
      break;
    }
  }
  const size_t n = std::min(all.size(), drawnQuads * 6);
  return std::vector<int>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

void TMP_Text::PushMesh(size_t index, int flags) {
  TMP_MeshInfo& m = m_textInfo.meshInfo[index];
  if (!m.mesh) {
    // No mesh is made until there is something to draw; once made, it is emptied rather than
    // released.
    if (m.vertices.empty()) return;
    m.mesh = Mesh::New();
    m.mesh->set_name(gameObject()->name() + " Text Mesh");
  }
  Mesh& mesh = *m.mesh;
  if (m.vertices.empty()) {
    if (mesh.vertexCount() > 0) mesh.Clear();
    return;
  }
  // Arrays resized since the last push cannot go in one by one: push everything.
  const bool all = flags == static_cast<int>(TMP_VertexDataUpdateFlags::All) ||
                   mesh.vertexCount() != m.vertexCount();
  if (all) {
    // Refilled in place, so the mesh keeps its storage; the old triangles go first, as
    // they may name vertices the new text no longer has.
    mesh.set_triangles({});
    // 16-bit indices suffice up to 16383 quads, or 65532 vertices; one more quad makes 65536 and
    // needs 32-bit ones.
    if (m.vertices.size() > std::numeric_limits<uint16_t>::max()) mesh.set_indexFormat(IndexFormat::UInt32);
  }
  auto has = [&](TMP_VertexDataUpdateFlags f) { return all || (flags & static_cast<int>(f)) != 0; };
  if (has(TMP_VertexDataUpdateFlags::Vertices)) mesh.set_vertices(m.vertices);
  if (has(TMP_VertexDataUpdateFlags::Uv0)) mesh.set_uv(m.uvs0);
  if (has(TMP_VertexDataUpdateFlags::Uv2)) mesh.set_uv2(m.uvs2);
  if (has(TMP_VertexDataUpdateFlags::Colors32)) mesh.set_colors32(m.colors32);
  // A partial push keeps the triangles as they are, so a new visible-character limit takes effect
  // only with a full one.
  if (all) mesh.set_triangles(DrawnTriangles(m_textInfo, index, m_maxVisibleCharacters));
}

void TMP_Text::ComputeBounds() {
  bool any = false;
  Vector3 lo, hi;
  // A zero or negative limit leaves nothing to measure, and the bounds are then default ones.
  const int drawn = std::min(m_textInfo.characterCount, m_maxVisibleCharacters);
  for (int c = 0; c < drawn; ++c) {
    const TMP_CharacterInfo& ch = m_textInfo.characterInfo[static_cast<size_t>(c)];
    if (!ch.isVisible || ch.vertexIndex < 0) continue;
    const auto& verts = m_textInfo.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
    for (int k = 0; k < 4; ++k) {
      const Vector3& v = verts[static_cast<size_t>(ch.vertexIndex + k)];
      // The first corner seeds both extremes; starting from zero would stretch the bounds to the
      // origin.
      if (!any) lo = hi = v;
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
      any = true;
    }
  }
  // Centre and size: corners (0, 0) and (4, 2) give centre (2, 1) and size (4, 2).
  m_bounds = any ? Bounds((lo + hi) * 0.5f, hi - lo) : Bounds();
}

// Pushes the arrays as they stand in m_textInfo, including edits made there by a caller. The next
// rebuild lays the text out anew and overwrites such edits.
void TMP_Text::UpdateVertexData(TMP_VertexDataUpdateFlags flags) {
  for (size_t i = 0; i < m_textInfo.meshInfo.size(); ++i) PushMesh(i, static_cast<int>(flags));
  ++m_vertexPushCount;
  m_lastVertexPushFlags = flags;
}

// The given mesh takes over the slot, so later pushes write into it. A null mesh or an index out
// of range is ignored and not counted.
void TMP_Text::UpdateGeometry(const Ref<Mesh>& mesh, int index) {
  if (!mesh || index < 0 || static_cast<size_t>(index) >= m_textInfo.meshInfo.size()) return;
  m_textInfo.meshInfo[static_cast<size_t>(index)].mesh = mesh;
  mesh->RecalculateBounds();
  ++m_vertexPushCount;
}

// Clearing the mark does not take the text out of the queue; the service finds it unmarked and
// skips it.
void TMP_Text::set_havePropertiesChanged(bool v) {
  if (v) SetPropertiesChanged();
  else m_havePropertiesChanged = false;
}

Ref<Mesh> TMP_Text::mesh() const { return m_textInfo.meshInfo.empty() ? nullptr : m_textInfo.meshInfo[0].mesh; }

// For callers that need the layout before the render phase. If the text was already queued, the
// cleared mark stops a second rebuild.
void TMP_Text::ForceMeshUpdate() { Rebuild(); }

void TMP_Text::Declare(Declaration<TMP_Text>& d) {
  d.Field("text", &TMP_Text::m_text)
      .Field("font", &TMP_Text::m_fontAsset)
      .Field("fontSharedMaterial", &TMP_Text::m_sharedMaterial)
      .Field("fontSize", &TMP_Text::m_fontSize)
      .Field("alignment", &TMP_Text::m_textAlignment)
      .Field("enableWordWrapping", &TMP_Text::m_enableWordWrapping)
      .Field("enableKerning", &TMP_Text::m_enableKerning)
      .Field("extraPadding", &TMP_Text::m_enableExtraPadding)
      .Field("richText", &TMP_Text::m_isRichText)
      .Field("isOrthographic", &TMP_Text::m_isOrthographic)
      .Field("isTextObjectScaleStatic", &TMP_Text::m_IsTextObjectScaleStatic)
      .Field("isOverlay", &TMP_Text::m_isOverlay)
      .Field("autoSizeTextContainer", &TMP_Text::m_autoSizeTextContainer)
      .Field("enableAutoSizing", &TMP_Text::m_enableAutoSizing)
      .Field("margin", &TMP_Text::m_margin)
      .Field("maxVisibleCharacters", &TMP_Text::m_maxVisibleCharacters)
      .ReadOnly("havePropertiesChanged", &TMP_Text::m_havePropertiesChanged)
      .ReadOnly("rebuildCount", &TMP_Text::m_rebuildCount);
}

ENGINE_REGISTER(TMP_Text)
ENGINE_REGISTER(TextMeshPro)
ENGINE_REGISTER(TextMeshProUGUI)

void TextContainer::set_anchorPosition(TextContainerAnchors a) {
  m_anchorPosition = a;
  const int v = static_cast<int>(a);
  // A value outside 0 to 8 is stored but moves no pivot.
  if (v < 0 || v > 8) return;
  auto text = GetComponent<TMP_Text>();
  RectTransform* rt = text ? text->rectTransform() : AsRect(transform().get());
  // The values run row by row from the top left. For 5, 5 % 3 = 2 gives x = 1, and 5 / 3 = 1 gives
  // y = 0.5: the middle of the right edge.
  if (rt) rt->set_pivot(Vector2(static_cast<float>(v % 3) / 2.0f, 1.0f - static_cast<float>(v / 3) / 2.0f));
  // The layout is placed around the pivot, so moving it calls for a rebuild.
  if (text) text->SetPropertiesChanged();
}

void TextContainer::Declare(Declaration<TextContainer>& d) { d.Field("anchorPosition", &TextContainer::m_anchorPosition); }

ENGINE_REGISTER(TextContainer)

}  // namespace engine
