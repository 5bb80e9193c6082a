#pragma once
// Buttons inside page prefabs reach the browser through this: the page is instantiated at
// run time, so scene data cannot bind them to the browser directly.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {

class BrowserApp;

class BrowserNavButtons : public engine::MonoBehaviour {
  ENGINE_OBJECT(BrowserNavButtons, engine::MonoBehaviour)

 public:
  // The home page: the shipped one has a blank address, as a new tab has.
  static constexpr const char* kFixedAddress = "";

  engine::Ref<BrowserApp> browser;

  void Start() override;
  void Back();
  void Forward();
  void Reload();
  void Navigate(const std::string& address);
  void GoToFixedAddress();
  void DropCurrentAndReload();

  static void Declare(engine::Declaration<BrowserNavButtons>& d);
};

}  // namespace game
