#include "engine/ui/graphic.h"

#include "engine/data/declare.h"

namespace engine {

void Graphic::Declare(Declaration<Graphic>& d) {
  d.Field("color", &Graphic::m_Color).Field("raycastTarget", &Graphic::m_RaycastTarget);
}

ENGINE_REGISTER(Graphic)
ENGINE_REGISTER(Image)

}  // namespace engine
