/*
 * Plays a timed on-screen message saying how long a knock-out lasts. Show makes the text
 * transparent, fills it from Message and starts ShowRoutine, which takes the colour through the
 * later stages. Message reads the killer found by Start, so Start must run before Show.
 */
#include "game/items/hud_value_message.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/float_format.h"
#include "engine/math/mathf.h"
#include "game/flow/language_selector.h"
#include "game/threats/killer_ai.h"

namespace game {

using engine::Color;

void HudValueMessage::Start() { killer = engine::FindObjectOfType<KillerAI>(); }

std::string HudValueMessage::Message() const {
  const bool alternate = LanguageSelector::instance && LanguageSelector::instance->IsAlternateLanguage();
  return std::string(alternate ? kAlternatePrefix : kPrefix) + engine::FormatGeneral(killer->knockOutTime) +
         (alternate ? kAlternateSuffix : kSuffix);
}

void HudValueMessage::Show() {
  engine::Text& text = *messageText;
  text.gameObject()->SetActive(true);
  text.set_color(Color(0, 0, 0, 0));
  text.set_text(Message());
  StartCoroutine(ShowRoutine());
}

engine::IEnumerator HudValueMessage::ShowRoutine() {
  co_yield engine::WaitForSeconds(kClearSeconds);
  messageText->set_color(Color(1, 1, 1, 1));
  co_yield engine::WaitForSeconds(kOpaqueSeconds);
  // Each step removes a share of the remaining alpha, which nears 0 without reaching it, so the
  // loop ends at a threshold. At 60 frames a second k is 0.05, and alpha falls from 1 to 0.1 in
  // about 45 frames.
  while (messageText->color().a > kHiddenAlpha) {
    const float k = engine::Mathf::Clamp01(kFadeRate * engine::Time::deltaTime());
    messageText->set_color(Color::Lerp(messageText->color(), Color(1, 1, 1, 0), k));
    co_yield nullptr;
  }
  messageText->gameObject()->SetActive(false);
}

void HudValueMessage::Declare(engine::Declaration<HudValueMessage>& d) {
  d.Field("messageText", &HudValueMessage::messageText).Field("spare", &HudValueMessage::spare);
}

ENGINE_REGISTER(HudValueMessage)

}  // namespace game
