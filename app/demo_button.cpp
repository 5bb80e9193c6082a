/*
 * Counts a click and logs the new total before raising onClick, so a listener that reads clicks
 * finds the current press already included.
 */
#include "app/demo_button.h"

#include "engine/core/log.h"

namespace app {

using namespace engine;

void DemoButton::Declare(Declaration<DemoButton>& d) {
  d.Field("label", &DemoButton::label)
      .Field("onClick", &DemoButton::onClick)
      .Field("clicks", &DemoButton::clicks);
}
ENGINE_REGISTER(DemoButton)

void DemoButton::OnPointerClick(PointerEventData&) {
  ++clicks;
  Debug::Log("button '" + label + "' clicked (" + std::to_string(clicks) + ")", this);
  onClick.Invoke();
}

}  // namespace app
