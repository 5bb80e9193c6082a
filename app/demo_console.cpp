/*
 * Logs the text typed in a frame, then asks the application to quit if quitKey went down; one
 * frame can do both, in that order.
 */
#include "app/demo_console.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/io/application.h"

namespace app {

using namespace engine;

void DemoConsole::Declare(Declaration<DemoConsole>& d) { d.Field("quitKey", &DemoConsole::quitKey); }
ENGINE_REGISTER(DemoConsole)

void DemoConsole::Update() {
  if (const std::string& typed = Input::inputString(); !typed.empty()) Debug::Log("typed \"" + typed + "\"", this);
  if (Input::GetKeyDown(quitKey)) {
    Debug::Log(KeyCodeName(quitKey) + " pressed, quitting", this);
    Application::Quit();
  }
}

}  // namespace app
