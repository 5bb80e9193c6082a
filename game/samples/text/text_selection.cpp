/*
 * Reactions to the pointer over laid-out text. TextEventLogger subscribes to its source's events
 * and turns them into log lines. The two selectors poll the mouse in Update, ask TMP_TextUtilities
 * which character, word and link lie under it, and act when an index differs from the one they
 * remember. Word colours go through ForWordCharacters and QuadColours into the text info's arrays,
 * which show on screen after an upload. TextLinkSelector also keeps a snapshot of the vertex data,
 * renewed when its own text changes, from which UndoZoom puts a character back.
 */
#include "game/samples/text/text_selection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/input/input.h"
#include "engine/io/text_reader.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/text/tmp_text.h"
#include "engine/text/tmp_text_utilities.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/flow/text_hover_events.h"

using namespace engine;

namespace game {

namespace {

// Pieces of the log sentences that the Log methods join: picking A at index 3 reads "Character [A]
// at index 3 was selected."
const char* const kCharacterLabel = "Character [";
const char* const kSpriteLabel = "Sprite [";
const char* const kWordLabel = "Word [";
const char* const kLineLabel = "Line [";
const char* const kLinkLabel = "Link Index: ";
const char* const kIndexSeparator = "] at index ";
const char* const kFirstSeparator = "] with first character index ";
const char* const kLengthSeparator = " and length ";
const char* const kIdSeparator = " with ID [";
const char* const kTextSeparator = "] and text \"";
const char* const kClosing = " was selected.";
const char* const kLinkClosing = "\" was selected.";

bool ShiftHeld() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

// The three draws are separate statements because the order in which constructor arguments are
// evaluated is unspecified, and the colour would then depend on the compiler.
Color32 RandomOpaque() {
  const int r = Random::Range(0, 255);
  const int g = Random::Range(0, 255);
  const int b = Random::Range(0, 255);
  return Color32(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
}

// The character's four colours, or null when it draws nothing in its mesh info.
Color32* QuadColours(TMP_TextInfo& info, int c) {
  // Both limits count: an entry at or past characterCount is refused even when the array is
  // longer.
  if (c < 0 || c >= info.characterCount || static_cast<size_t>(c) >= info.characterInfo.size()) return nullptr;
  const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(c)];
  if (!ch.isVisible || ch.vertexIndex < 0 || ch.materialReferenceIndex < 0 ||
      static_cast<size_t>(ch.materialReferenceIndex) >= info.meshInfo.size())
    return nullptr;
  std::vector<Color32>& colours = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].colors32;
  // The whole quad has to fit: a vertexIndex of 8 needs at least 12 colours. The returned pointer
  // goes into this vector, so it must not be kept across a rebuild of the text.
  if (static_cast<size_t>(ch.vertexIndex) + 4 > colours.size()) return nullptr;
  return &colours[static_cast<size_t>(ch.vertexIndex)];
}

// The word's characters, clipped to the characters laid out.
template <class F>
void ForWordCharacters(const TMP_TextInfo& info, int w, F f) {
  if (w < 0 || w >= info.wordCount || static_cast<size_t>(w) >= info.wordInfo.size()) return;
  const TMP_WordInfo& word = info.wordInfo[static_cast<size_t>(w)];
  // A word starting at 5 with three characters calls f with 5, 6 and 7. The indices are passed on
  // unchecked; the callbacks here hand them to QuadColours, which refuses those out of range.
  for (int k = 0; k < word.characterCount; ++k) f(word.firstCharacterIndex + k);
}

}  // namespace

// ---- TextEventLogger ----

void TextEventLogger::OnEnable() {
  // Without a source nothing is added, and subscribed_ stays null, so OnDisable has nothing to
  // undo.
  if (!pickSource) return;
  sourceText = pickSource->GetComponent<TMP_Text>();
  subscribed_ = pickSource;
  pickSource->characterEvent += Delegate<char32_t, int>(this, &TextEventLogger::LogCharacterPick);
  pickSource->spriteEvent += Delegate<char32_t, int>(this, &TextEventLogger::LogSpritePick);
  pickSource->wordEvent += Delegate<std::string, int, int>(this, &TextEventLogger::LogWordPick);
  pickSource->lineEvent += Delegate<std::string, int, int>(this, &TextEventLogger::LogLinePick);
  pickSource->linkEvent += Delegate<std::string, std::string, int>(this, &TextEventLogger::LogLinkPick);
}

void TextEventLogger::OnDisable() {
  if (!subscribed_) return;
  // Removal relies on a new Delegate with the same object and method matching the one added, so
  // these five lines must mirror those in OnEnable.
  subscribed_->characterEvent -= Delegate<char32_t, int>(this, &TextEventLogger::LogCharacterPick);
  subscribed_->spriteEvent -= Delegate<char32_t, int>(this, &TextEventLogger::LogSpritePick);
  subscribed_->wordEvent -= Delegate<std::string, int, int>(this, &TextEventLogger::LogWordPick);
  subscribed_->lineEvent -= Delegate<std::string, int, int>(this, &TextEventLogger::LogLinePick);
  subscribed_->linkEvent -= Delegate<std::string, std::string, int>(this, &TextEventLogger::LogLinkPick);
  subscribed_ = nullptr;
}

void TextEventLogger::LogCharacterPick(char32_t character, int index) {
  std::string line = kCharacterLabel;
  // Adding the char32_t straight to the string would narrow it to one char; as UTF-8 a character
  // such as the euro sign takes three bytes.
  AppendUtf8(line, character);
  Debug::Log(line + kIndexSeparator + std::to_string(index) + kClosing, this);
}

void TextEventLogger::LogSpritePick(char32_t character, int index) {
  std::string line = kSpriteLabel;
  AppendUtf8(line, character);
  Debug::Log(line + kIndexSeparator + std::to_string(index) + kClosing, this);
}

void TextEventLogger::LogWordPick(std::string word, int firstCharacterIndex, int length) {
  Debug::Log(kWordLabel + word + kFirstSeparator + std::to_string(firstCharacterIndex) + kLengthSeparator +
                 std::to_string(length) + kClosing,
             this);
}

void TextEventLogger::LogLinePick(std::string lineText, int firstCharacterIndex, int length) {
  Debug::Log(kLineLabel + lineText + kFirstSeparator + std::to_string(firstCharacterIndex) + kLengthSeparator +
                 std::to_string(length) + kClosing,
             this);
}

void TextEventLogger::LogLinkPick(std::string linkId, std::string linkText, int linkIndex) {
  Debug::Log(kLinkLabel + std::to_string(linkIndex) + kIdSeparator + linkId + kTextSeparator + linkText +
                 kLinkClosing,
             this);
}

void TextEventLogger::Declare(Declaration<TextEventLogger>& d) {
  d.Field("pickSource", &TextEventLogger::pickSource).ReadOnly("sourceText", &TextEventLogger::sourceText);
}

ENGINE_REGISTER(TextEventLogger)

// ---- TextHoverSelector ----

void TextHoverSelector::Awake() {
  hoverText = GetComponent<TextMeshPro>();
  linkCamera = Camera::main();
  // Forces a layout now, so the character and word data exist before the first Update searches
  // them.
  if (hoverText) hoverText->ForceMeshUpdate();
}

void TextHoverSelector::OnPointerEnter(PointerEventData&) {
  Debug::Log(kEnterLine, this);
  pointerInside = true;
}

void TextHoverSelector::OnPointerExit(PointerEventData&) {
  Debug::Log(kExitLine, this);
  pointerInside = false;
}

void TextHoverSelector::Update() {
  if (!hoverText) return;
  const Vector3 mouse = Input::mousePosition();
  const Ref<Camera> camera = Camera::main();
  // Overwrites what the enter and exit handlers stored, so for the steps below the mouse position
  // alone decides.
  pointerInside = TMP_TextUtilities::IsIntersectingRectTransform(*hoverText->rectTransform(), mouse, camera);
  if (!pointerInside) return;
  TMP_TextInfo& info = hoverText->textInfo();
  touched_.clear();
  // Each character's colours live in the mesh info of its own material.
  auto paint = [&](int c, const Color32& colour) {
    Color32* q = QuadColours(info, c);
    if (!q) return;
    for (int k = 0; k < 4; ++k) q[k] = colour;
    const int m = info.characterInfo[static_cast<size_t>(c)].materialReferenceIndex;
    // A mesh info is listed once however many of its characters are painted, so push uploads its
    // colours a single time.
    if (std::find(touched_.begin(), touched_.end(), m) == touched_.end()) touched_.push_back(m);
  };
  // paint changes the arrays in the text info; the mesh shows them after this upload. Emptying the
  // list keeps the word step from uploading the character step's meshes again.
  auto push = [&] {
    for (int m : touched_) {
      TMP_MeshInfo& mi = info.meshInfo[static_cast<size_t>(m)];
      if (mi.mesh) mi.mesh->set_colors32(mi.colors32);
    }
    touched_.clear();
  };

  const int c = TMP_TextUtilities::FindIntersectingCharacter(*hoverText, mouse, camera, true);
  // tintedChar is kept when the pointer moves off, so coming back to the same character picks no
  // new colour until another one has been tinted.
  if (c != -1 && c != tintedChar && ShiftHeld()) {
    tintedChar = c;
    paint(c, RandomOpaque());
    push();
  }

  linkUnderPointer = TMP_TextUtilities::FindIntersectingLink(*hoverText, mouse, linkCamera);

  const int w = TMP_TextUtilities::FindIntersectingWord(*hoverText, mouse, camera);
  // The word step comes second: when the pointer reaches a new word with shift held, the word's
  // colour covers the character's within the same frame.
  if (w != -1 && w != tintedWord) {
    tintedWord = w;
    const Color32 colour = RandomOpaque();
    ForWordCharacters(info, w, [&](int k) { paint(k, colour); });
    push();
  }
}

void TextHoverSelector::Declare(Declaration<TextHoverSelector>& d) {
  d.Field("hoverText", &TextHoverSelector::hoverText)
      .Field("linkCamera", &TextHoverSelector::linkCamera)
      .ReadOnly("pointerInside", &TextHoverSelector::pointerInside)
      .ReadOnly("linkUnderPointer", &TextHoverSelector::linkUnderPointer)
      .ReadOnly("tintedChar", &TextHoverSelector::tintedChar)
      .ReadOnly("tintedWord", &TextHoverSelector::tintedWord);
}

ENGINE_REGISTER(TextHoverSelector)

// ---- TextLinkSelector ----

void TextLinkSelector::Awake() {
  pickText = GetComponent<TextMeshProUGUI>();
  hostCanvas = GetComponentInParent<Canvas>();
  if (!hostCanvas) throw NullReferenceException("TextLinkSelector: no Canvas among the parents.");
  // An overlay canvas is laid out in screen pixels, so its hit tests take a null camera; the other
  // modes need the canvas's own camera.
  pickCamera = hostCanvas->renderMode() == RenderMode::ScreenSpaceOverlay ? Ref<Camera>() : hostCanvas->worldCamera();
  if (!popupTemplate) return;
  popup = Instantiate(popupTemplate);
  // Passing false keeps the template's local placement and scale under the canvas instead of
  // preserving its world ones.
  popup->SetParent(hostCanvas->transform(), false);
  // An inactive template still yields its text.
  popupText = popup->GetComponentInChildren<TextMeshProUGUI>(true);
  popup->gameObject()->SetActive(false);
}

void TextLinkSelector::OnEnable() {
  // The callback holds a bare this, so it must be removed before the component goes; OnDisable
  // does that with the stored id.
  changedListener_ = TMPro_EventManager::TEXT_CHANGED_EVENT.Add([this](Object* o) { TakeSnapshot(o); });
}

void TextLinkSelector::OnDisable() {
  TMPro_EventManager::TEXT_CHANGED_EVENT.Remove(changedListener_);
  changedListener_ = 0;
}

void TextLinkSelector::OnPointerEnter(PointerEventData&) { pointerInside = true; }
void TextLinkSelector::OnPointerExit(PointerEventData&) { pointerInside = false; }

void TextLinkSelector::TakeSnapshot(Object* changed) {
  // The event reports other texts as well, hence the comparison. What is kept is the address of
  // the text info's array, not a second copy of it.
  if (pickText && changed == pickText.get()) vertexSnapshot = &pickText->textInfo().CopyMeshInfoVertexData();
}

void TextLinkSelector::Update() {
  if (!pickText) return;
  if (!pointerInside) {
    // Runs once after the pointer leaves, since zoomedChar is -1 from then on.
    if (zoomedChar != -1) {
      const int was = zoomedChar;
      zoomedChar = -1;
      UndoZoom(was);
    }
    return;
  }
  const Vector3 mouse = Input::mousePosition();
  const bool shift = ShiftHeld();

  // The last argument keeps invisible characters, such as spaces, out of the search.
  const int c = TMP_TextUtilities::FindIntersectingCharacter(*pickText, mouse, pickCamera, true);
  // Also entered with nothing zoomed, where UndoZoom returns at once on -1. Moving from character
  // 4 to 5 undoes 4 here, and the next test then zooms 5 if shift is held.
  if (c == -1 || c != zoomedChar) {
    // Reset first, so a failing undo cannot leave the selector stuck on it.
    const int was = zoomedChar;
    zoomedChar = -1;
    UndoZoom(was);
  }
  if (c != -1 && c != zoomedChar && shift) Zoom(c);

  const int w = TMP_TextUtilities::FindIntersectingWord(*pickText, mouse, pickCamera);
  if (popup && dimmedWord != -1 && (w == -1 || w != dimmedWord)) RestoreWord();
  // Shift chooses the effect: held, it zooms characters; released, it darkens words.
  if (w != -1 && w != dimmedWord && !shift) DimWord(w);

  const int l = TMP_TextUtilities::FindIntersectingLink(*pickText, mouse, pickCamera);
  // Going from link 0 to link 1 hides the pop-up and sets popupLink to -1, and the test after this
  // opens it for 1. With both at -1 neither part holds, so an idle frame does nothing.
  if ((l == -1 && popupLink != -1) || l != popupLink) {
    if (popup) popup->gameObject()->SetActive(false);
    popupLink = -1;
  }
  if (l != -1 && l != popupLink) ShowPopup(l, mouse);
}

void TextLinkSelector::Zoom(int c) {
  TMP_TextInfo& info = pickText->textInfo();
  // A null means there is no quad to enlarge, and zoomedChar stays as it was. A non-null result
  // vouches for the material index and the four colours used below.
  if (!QuadColours(info, c)) return;
  const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(c)];
  TMP_MeshInfo& mi = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)];
  zoomedChar = c;
  const size_t v = static_cast<size_t>(ch.vertexIndex);
  std::vector<Vector3>& V = mi.vertices;
  // Vertices v and v + 2 are opposite corners, so their mean is the quad's middle. Scaling about
  // it keeps the character in place: corners at x 10 and 20 have centre 15 and move to 7.5 and
  // 22.5.
  const Vector3 centre((V[v].x + V[v + 2].x) / 2.0f, (V[v].y + V[v + 2].y) / 2.0f, 0.0f);
  zoomTransform = Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3(kZoom, kZoom, kZoom));
  for (size_t k = 0; k < 4; ++k) V[v + k] = zoomTransform.MultiplyPoint3x4(V[v + k] - centre) + centre;
  for (size_t k = 0; k < 4; ++k) mi.colors32[v + k] = kZoomColour;
  // Moves the quad to the end of the mesh, where it is drawn after its neighbours and so covers
  // them. The quad that was there takes the old place, which is why UndoZoom copies two quads.
  mi.SwapVertexData(ch.vertexIndex, mi.vertexCount() - 4);
  pickText->UpdateVertexData(TMP_VertexDataUpdateFlags::All);
}

void TextLinkSelector::UndoZoom(int i) {
  TMP_TextInfo& info = pickText->textInfo();
  // The text may have become shorter since the zoom, so an index past the present count is
  // dropped.
  if (i == -1 || i > info.characterCount - 1 || static_cast<size_t>(i) >= info.characterInfo.size()) return;
  const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(i)];
  if (ch.vertexIndex < 0) return;
  const size_t m = static_cast<size_t>(ch.materialReferenceIndex);
  const size_t v = static_cast<size_t>(ch.vertexIndex);
  // No snapshot, or one of another layout (taken before a disable): a rebuild restores
  // the vertices and takes a fresh one.
  const bool usable = vertexSnapshot && m < vertexSnapshot->size() && m < info.meshInfo.size() &&
                      (*vertexSnapshot)[m].vertices.size() == info.meshInfo[m].vertices.size() &&
                      (*vertexSnapshot)[m].colors32.size() == info.meshInfo[m].colors32.size() &&
                      v + 4 <= info.meshInfo[m].vertices.size();
  if (!usable) {
    pickText->ForceMeshUpdate();
    // The rebuild may have set the snapshot already through the text-changed listener; if not, it
    // is taken here.
    if (!vertexSnapshot) vertexSnapshot = &info.CopyMeshInfoVertexData();
    return;
  }
  const TMP_MeshInfo& from = (*vertexSnapshot)[m];
  TMP_MeshInfo& to = info.meshInfo[m];
  auto copyQuad = [&](size_t first) {
    for (size_t k = first; k < first + 4; ++k) {
      to.vertices[k] = from.vertices[k];
      to.colors32[k] = from.colors32[k];
      to.uvs0[k] = from.uvs0[k];
      to.uvs2[k] = from.uvs2[k];
    }
  };
  copyQuad(v);
  // Rounds down to whole quads: 42 vertices give 40, so the last quad starts at 36. It is copied
  // back as well because Zoom exchanged it with the character's.
  const size_t last = from.vertices.size() / 4 * 4;
  if (last >= 4) copyQuad(last - 4);
  pickText->UpdateVertexData(TMP_VertexDataUpdateFlags::All);
}

void TextLinkSelector::DimWord(int w) {
  TMP_TextInfo& info = pickText->textInfo();
  dimmedWord = w;
  // The list holds the colours of one word, so those of an earlier word are dropped here.
  dimmedColours_.clear();
  ForWordCharacters(info, w, [&](int k) {
    Color32* q = QuadColours(info, k);
    for (int j = 0; j < 4; ++j) {
      // Characters that draw nothing still store four blank entries, which keeps the list in step
      // with the walk in RestoreWord.
      dimmedColours_.push_back(q ? q[j] : Color32());
      // The result is cut to a whole number: 255 becomes 191, and 191 / 0.75 would give back 254
      // at most.
      if (q) q[j] = q[j].Tint(0.75f);
    }
  });
  pickText->UpdateVertexData(TMP_VertexDataUpdateFlags::All);
}

void TextLinkSelector::RestoreWord() {
  TMP_TextInfo& info = pickText->textInfo();
  // The kept colours go back: tinting up again would not undo the truncation.
  size_t n = 0;
  ForWordCharacters(info, dimmedWord, [&](int k) {
    Color32* q = QuadColours(info, k);
    // n advances for undrawn characters too, so the word's second character reads entries 4 to 7
    // whatever the first one was.
    for (int j = 0; j < 4; ++j, ++n)
      if (q && n < dimmedColours_.size()) q[j] = dimmedColours_[n];
  });
  dimmedColours_.clear();
  pickText->UpdateVertexData(TMP_VertexDataUpdateFlags::All);
  // Reset last, because the walk above still needs the index.
  dimmedWord = -1;
}

void TextLinkSelector::ShowPopup(int l, const Vector3& mouse) {
  // Stored before the early returns, so a link without a pop-up text is not looked up again on
  // each frame the pointer rests on it. The pop-up also stays where it opened until the link
  // changes.
  popupLink = l;
  const TMP_TextInfo& info = pickText->textInfo();
  if (static_cast<size_t>(l) >= info.linkInfo.size()) return;
  Vector3 p;
  RectTransformUtility::ScreenPointToWorldPointInRectangle(*pickText->rectTransform(), Vector2(mouse.x, mouse.y),
                                                           pickCamera, p);
  const std::string& id = info.linkInfo[static_cast<size_t>(l)].GetLinkID();
  const char* shown = id == kFirstLinkId ? kFirstPopupText : id == kSecondLinkId ? kSecondPopupText : nullptr;
  // For another id the pop-up remains hidden, as Update hid it just before this call.
  if (!shown || !popup) return;
  popup->set_position(p);
  popup->gameObject()->SetActive(true);
  if (popupText) popupText->set_text(shown);
}

void TextLinkSelector::Declare(Declaration<TextLinkSelector>& d) {
  d.Field("popupTemplate", &TextLinkSelector::popupTemplate)
      .ReadOnly("popup", &TextLinkSelector::popup)
      .ReadOnly("popupText", &TextLinkSelector::popupText)
      .ReadOnly("pickText", &TextLinkSelector::pickText)
      .ReadOnly("hostCanvas", &TextLinkSelector::hostCanvas)
      .ReadOnly("pickCamera", &TextLinkSelector::pickCamera)
      .ReadOnly("pointerInside", &TextLinkSelector::pointerInside)
      .ReadOnly("dimmedWord", &TextLinkSelector::dimmedWord)
      .ReadOnly("popupLink", &TextLinkSelector::popupLink)
      .ReadOnly("zoomedChar", &TextLinkSelector::zoomedChar);
}

ENGINE_REGISTER(TextLinkSelector)

}  // namespace game
