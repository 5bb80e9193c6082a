/*
 * Polls the chosen language and matches one child's active state to it, so a change shows at the
 * next Update.
 */
#include "game/flow/language_child_switch.h"

#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/flow/language_selector.h"

namespace game {

void LanguageChildSwitch::Start() { child = transform()->GetChild(0)->gameObject(); }

void LanguageChildSwitch::Update() {
  const int alt = LanguageSelector::instance->IsAlternateLanguage() ? 1 : 0;
  engine::GameObject& go = *child;
  if (alt == languageIndex) {
    if (!go.activeSelf()) go.SetActive(true);
  } else if (go.activeSelf()) {
    // Only the child is switched: deactivating this object would stop the Update that has to show
    // it again.
    go.SetActive(false);
  }
}

void LanguageChildSwitch::Declare(engine::Declaration<LanguageChildSwitch>& d) {
  d.Field("languageIndex", &LanguageChildSwitch::languageIndex).Field("child", &LanguageChildSwitch::child);
}

ENGINE_REGISTER(LanguageChildSwitch)

}  // namespace game
