/*
 * Checks the form of an address and hands it to the system only when the check passes; a refusal
 * is logged instead.
 */
#include "game/desktop/kit/link_button.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/io/application.h"

using namespace engine;

namespace game {

void LinkButton::Declare(Declaration<LinkButton>& d) { d.Method("OpenLink", &LinkButton::OpenLink); }

ENGINE_REGISTER(LinkButton)

bool LinkButton::IsWebAddress(const std::string& address) {
  std::string scheme;
  size_t i = 0;
  while (i < address.size() && address[i] != ':') scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(address[i++])));
  if (scheme != "http" && scheme != "https") return false;
  // Without a colon i equals the size; comparing the empty rest is still legal and fails, so a
  // bare "http" is refused.
  if (address.compare(i, 3, "://") != 0) return false;
  const size_t host = i + 3;
  // Something must follow the two slashes, and a third slash would mean an empty host.
  if (host >= address.size() || address[host] == '/') return false;
  // Control characters or spaces could split the address once it reaches a shell.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void LinkButton::OpenLink(const std::string& address) {
  if (!IsWebAddress(address)) {
    Debug::LogWarning("Not opening '" + address + "': only http and https links are opened", this);
    return;
  }
  Application::OpenURL(address);
}

}  // namespace game
