#pragma once
// The engine's legacy 3D text: a text, a font, an anchor and a colour, drawn by the
// MeshRenderer it brings (added when it wakes). Nothing is laid out; the values are kept
// for the scene and for tests.
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/text/font_asset.h"
#include "engine/ui/text_anchor.h"

namespace engine {

template <class C>
class Declaration;

class TextMesh : public Component {
  ENGINE_OBJECT(TextMesh, Component)

 public:
  const std::string& text() const { return m_Text; }
  void set_text(const std::string& v) { m_Text = v; }
  Ref<Font> font() const { return m_Font; }
  void set_font(const Ref<Font>& f) { m_Font = f; }
  int fontSize() const { return m_FontSize; }
  void set_fontSize(int v) { m_FontSize = v; }
  TextAnchor anchor() const { return m_Anchor; }
  void set_anchor(TextAnchor a) { m_Anchor = a; }
  void set_anchor(int a) { m_Anchor = static_cast<TextAnchor>(a); }
  Color color() const { return m_Color; }
  void set_color(const Color& c) { m_Color = c; }
  float characterSize() const { return m_CharacterSize; }
  void set_characterSize(float v) { m_CharacterSize = v; }

  static void Declare(Declaration<TextMesh>& d);

 protected:
  void LifecycleAwake() override;

 private:
  std::string m_Text;
  Ref<Font> m_Font;
  int m_FontSize = 0;
  TextAnchor m_Anchor = TextAnchor::UpperLeft;
  Color m_Color = Color::white();
  float m_CharacterSize = 1.0f;
};

}  // namespace engine
