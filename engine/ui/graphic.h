#pragma once
// The interface's drawable base: a colour and whether it takes pointer hits. Nothing is
// drawn headless; tests and --show read the colour.
#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {

template <class C>
class Declaration;

class Graphic : public MonoBehaviour {
  ENGINE_OBJECT(Graphic, MonoBehaviour)

 public:
  Color color() const { return m_Color; }
  virtual void set_color(const Color& c) { m_Color = c; }
  bool raycastTarget() const { return m_RaycastTarget; }
  void set_raycastTarget(bool v) { m_RaycastTarget = v; }

  static void Declare(Declaration<Graphic>& d);

 private:
  Color m_Color = Color::white();
  bool m_RaycastTarget = true;
};

// A plain coloured panel or icon (the sprite is not modelled).
class Image : public Graphic {
  ENGINE_OBJECT(Image, Graphic)
};

}  // namespace engine
