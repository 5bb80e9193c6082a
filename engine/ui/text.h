#pragma once
// The legacy interface text component.
#include <string>

#include "engine/text/font_asset.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  ENGINE_OBJECT(Text, Graphic)

 public:
  const std::string& text() const { return m_Text; }
  virtual void set_text(const std::string& value) { m_Text = value; }
  int fontSize() const { return m_FontSize; }
  void set_fontSize(int v) { m_FontSize = v; }
  // A font asset loaded as data; none until set.
  const Ref<TMP_FontAsset>& font() const { return m_Font; }
  void set_font(const Ref<TMP_FontAsset>& f) { m_Font = f; }

  static void Declare(Declaration<Text>& d);

 private:
  std::string m_Text;
  int m_FontSize = 14;
  Ref<TMP_FontAsset> m_Font;
};

}  // namespace engine
