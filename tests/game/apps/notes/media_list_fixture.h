/*
 * Assembles a notes screen with its file component, list, editor and buttons, and gives tests ways
 * to click, edit and read the result. The constructor wires everything under an inactive root, so
 * the components wake in Start with their references set. Tests then compare Listed, what the
 * screen shows, with Stored, what the file on disk holds. The data paths are set on the shared
 * Application, so the rig built last decides them.
 */
#pragma once
// A media list built in code with its file in a folder of the test's own. Each rig is one
// start of the game: build it, Start() it, and build another over the same folder to
// restart.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/application.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/apps/notes/media_list_file.h"
#include "game/apps/notes/media_list_screen.h"

namespace medialisttest {

using namespace engine;
using namespace game;

// Binary mode keeps line ends and stray bytes as they are on disk. A file that is not there reads
// as an empty string.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An output stream does not create folders, so they are made first. The temporary stream closes at
// the end of its statement, so the text is on disk when this returns.
inline void WriteFileText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class MediaListRig {
 public:
  // `folder` holds "Game_Data", so the file lands in "<folder>/MediaList/documents.txt".
  MediaListRig(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& builtIn = {})
      : world_(std::make_unique<World>(WorldOptions{0.1, 0})) {
    ApplicationConfig c;
    c.persistentDataPath = folder + "/persistent";
    c.dataPath = folder + "/Game_Data";
    c.productName = "Game";
    Application::Configure(c);
    path = folder + "/MediaList/documents.txt";

    // The prefab hangs under an inactive parent, so it does not run as an entry itself, while
    // copies placed under the list are live.
    Ref<GameObject> templates = GameObject::Create("Templates");
    templates->SetActive(false);
    Ref<GameObject> prefab = GameObject::Create("Entry");
    prefab->transform()->SetParent(templates->transform(), false);
    prefab->AddComponent<Button>();
    Ref<GameObject> title = GameObject::Create(MediaListScreen::kTitleChild);
    title->transform()->SetParent(prefab->transform(), false);
    title->AddComponent<Text>();

    root = GameObject::Create("Notes");
    // Switched off before the components are added; otherwise they could wake before their fields
    // below are filled.
    root->SetActive(false);
    screen = root->AddComponent<MediaListScreen>();
    file = root->AddComponent<MediaListFile>();
    screen->file = file;
    // A new shelf for each rig, so documents from an earlier rig can return only through the file.
    screen->shelf = ScriptableObject::CreateInstance<MediaShelf>();
    for (const auto& [t, b] : builtIn) {
      auto r = std::make_shared<MediaRecord>();
      r->title = t;
      r->body = b;
      screen->shelf->records.push_back(r);
    }
    screen->listContent = Part("List")->transform();
    screen->entryPrefab = prefab;
    Ref<GameObject> editor = Part("Editor");
    // The editor is opened and closed by playing these states, so both must exist under the
    // screen's own names.
    Ref<AnimatorController> controller = AnimatorController::Create();
    controller->AddState(MediaListScreen::kClosedState, 0.25f);
    controller->AddState(MediaListScreen::kOpenState, 0.25f);
    screen->editorAnimator = editor->AddComponent<Animator>();
    screen->editorAnimator->set_runtimeAnimatorController(controller);
    screen->titleField = Part("TitleField")->AddComponent<InputField>();
    screen->bodyField = Part("BodyField")->AddComponent<InputField>();
    screen->deleteButton = Part("Delete")->AddComponent<Button>();
  }

  // Activates the root and runs one frame, so that the first read of the file is done on return.
  void Start() {
    root->SetActive(true);
    world_->Step();
  }
  void Step(int n = 1) { world_->Step(n); }

  // Live entries in list order, by the titles they show.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    Ref<Transform> list = screen->listContent;
    for (int i = 0; i < list->childCount(); ++i) {
      // A destroyed entry stays a child of the list until the frame ends. Skipping it gives the
      // right list within the same frame.
      Ref<GameObject> e = list->GetChild(i)->gameObject();
      if (!e->destroyPending() && e->activeSelf())
        out.push_back(e->transform()->Find(MediaListScreen::kTitleChild)->GetComponent<Text>()->text());
    }
    return out;
  }
  // Looks entries up by object name, which stays as built when the title is edited: after B
  // becomes B2, "B" still finds it. With equal names the first wins, and with no match the result
  // is empty.
  Ref<Button> EntryButton(const std::string& title) const {
    Ref<Transform> list = screen->listContent;
    for (int i = 0; i < list->childCount(); ++i) {
      Ref<GameObject> e = list->GetChild(i)->gameObject();
      if (!e->destroyPending() && e->activeSelf() && e->name() == title) return e->GetComponent<Button>();
    }
    return {};
  }
  // The entry must be listed, as the result of the lookup is used unchecked.
  void Click(const std::string& title) const { EntryButton(title)->onClick().Invoke(); }
  // Changes whichever document the editor holds at the moment, so select or create one first.
  void Edit(const std::string& title, const std::string& body) const {
    screen->titleField->set_text(title);
    screen->bodyField->set_text(body);
    screen->SaveSelected();
  }
  // Parses the file with the game's own reader, so the text compared is already unescaped. A
  // missing file gives no documents, and whether the reader found damage is not passed on.
  std::vector<MediaListDocument> Stored() const {
    const std::string text = ReadFileText(path);
    return MediaListFile::Read({reinterpret_cast<const uint8_t*>(text.data()), text.size()}).documents;
  }

  std::string path;
  Ref<GameObject> root;
  Ref<MediaListScreen> screen;
  Ref<MediaListFile> file;

 private:
  Ref<GameObject> Part(const std::string& name) {
    Ref<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go;
  }
  // Declared last and so destroyed first, while the references above still exist.
  std::unique_ptr<World> world_;
};

}  // namespace medialisttest
