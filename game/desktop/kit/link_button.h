#pragma once
// Opens a web address in the system's browser. Only http and https addresses are opened:
// anything else (files, scripts, other programs' schemes) is refused with a warning.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {

class LinkButton : public engine::MonoBehaviour {
  ENGINE_OBJECT(LinkButton, engine::MonoBehaviour)

 public:
  void OpenLink(const std::string& address);

  // Whether the address is an http or https address with a host.
  static bool IsWebAddress(const std::string& address);

  static void Declare(engine::Declaration<LinkButton>& d);
};

}  // namespace game
