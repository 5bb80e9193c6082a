#pragma once
// The download button of a page: starts the browser's download of a name and, when set,
// opens the downloads window.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"

namespace game {

class AppWindow;
class BrowserApp;

class BrowserDownloadLink : public engine::MonoBehaviour {
  ENGINE_OBJECT(BrowserDownloadLink, engine::MonoBehaviour)

 public:
  bool openDownloadsWindow = false;
  engine::Ref<BrowserApp> browser;
  engine::Ref<AppWindow> downloadsWindow;

  void Start() override;
  void StartDownload(const std::string& name);

  static void Declare(engine::Declaration<BrowserDownloadLink>& d);
};

}  // namespace game
