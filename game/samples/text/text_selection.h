#pragma once
// Samples that react to the pointer over a text: a logger of the text event source's five
// events, a 3D-text recolourer of the character and word under the mouse, and an interface
// text that enlarges a character, darkens a word and shows a pop-up over a link.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/text/text_info.h"
#include "engine/ui/event_system.h"

namespace engine {
template <class C>
class Declaration;
class Camera;
class Canvas;
class RectTransform;
class TMP_Text;
class TextMeshPro;
class TextMeshProUGUI;
}  // namespace engine

namespace game {

class TextHoverEvents;

class TextEventLogger : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextEventLogger, engine::MonoBehaviour)

 public:
  engine::Ref<TextHoverEvents> pickSource;
  engine::Ref<engine::TMP_Text> sourceText;

  void OnEnable() override;
  void OnDisable() override;
  void LogCharacterPick(char32_t character, int index);
  void LogSpritePick(char32_t character, int index);
  void LogWordPick(std::string word, int firstCharacterIndex, int length);
  void LogLinePick(std::string lineText, int firstCharacterIndex, int length);
  void LogLinkPick(std::string linkId, std::string linkText, int linkIndex);

  static void Declare(engine::Declaration<TextEventLogger>& d);

 private:
  // The source the handlers were added to, so disable removes them from that one.
  engine::Ref<TextHoverEvents> subscribed_;
};

class TextHoverSelector : public engine::MonoBehaviour,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
  ENGINE_OBJECT(TextHoverSelector, engine::MonoBehaviour)

 public:
  static constexpr const char* kEnterLine = "The pointer entered the text.";
  static constexpr const char* kExitLine = "The pointer left the text.";

  engine::Ref<engine::TextMeshPro> hoverText;
  engine::Ref<engine::Camera> linkCamera;
  bool pointerInside = false;
  int linkUnderPointer = -1;
  int tintedChar = -1;
  int tintedWord = -1;

  void Awake() override;
  void Update() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  static void Declare(engine::Declaration<TextHoverSelector>& d);

 private:
  std::vector<int> touched_;  // mesh infos recoloured this frame
};

class TextLinkSelector : public engine::MonoBehaviour,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
  ENGINE_OBJECT(TextLinkSelector, engine::MonoBehaviour)

 public:
  static constexpr const char* kFirstLinkId = "id_01";
  static constexpr const char* kSecondLinkId = "id_02";
  static constexpr const char* kFirstPopupText = "You found the first link.";
  static constexpr const char* kSecondPopupText = "You found the second link.";
  static constexpr float kZoom = 1.5f;
  static constexpr engine::Color32 kZoomColour{255, 255, 192, 255};

  engine::Ref<engine::RectTransform> popupTemplate;
  engine::Ref<engine::RectTransform> popup;
  engine::Ref<engine::TextMeshProUGUI> popupText;
  engine::Ref<engine::TextMeshProUGUI> pickText;
  engine::Ref<engine::Canvas> hostCanvas;
  engine::Ref<engine::Camera> pickCamera;
  bool pointerInside = false;
  int dimmedWord = -1;
  int popupLink = -1;
  int zoomedChar = -1;
  engine::Matrix4x4 zoomTransform = engine::Matrix4x4::zero();
  std::vector<engine::TMP_MeshInfo>* vertexSnapshot = nullptr;  // owned by the text's info

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void TakeSnapshot(engine::Object* changed);
  void UndoZoom(int index);

  static void Declare(engine::Declaration<TextLinkSelector>& d);

 private:
  void Zoom(int c);
  void DimWord(int w);
  void RestoreWord();
  void ShowPopup(int l, const engine::Vector3& mouse);

  int changedListener_ = 0;
  std::vector<engine::Color32> dimmedColours_;  // the darkened word's colours before it
};

}  // namespace game
