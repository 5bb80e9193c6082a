#pragma once
// The media list: documents (a title and a body) listed beside an editor with a title
// field, a body field, a save action and a delete button. Documents come from the
// built-in shelf, the player's new ones, the list's file and the media importer; only the
// new ones and those of the file are written back.
//
// Each entry stands for one record and finds its position from that record, so removing
// a record with its entry, or entries still pending destroy, never shifts an edit onto
// another document.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/apps/common/media_shelf.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MediaListFile;

class MediaListScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(MediaListScreen, engine::MonoBehaviour)

 public:
  static constexpr const char* kTitleChild = MediaRecord::kDefaultTitle;
  static constexpr const char* kNewTitle = "New document";
  static constexpr const char* kNewBody = "";
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kClosedState = "Closed";

  engine::Ref<MediaShelf> shelf;
  engine::Ref<engine::Transform> listContent;
  engine::Ref<engine::GameObject> entryPrefab;
  engine::Ref<engine::GameObject> windowObject;
  engine::Ref<engine::Animator> editorAnimator;
  engine::Ref<engine::InputField> titleField;
  engine::Ref<engine::InputField> bodyField;
  engine::Ref<engine::Button> deleteButton;
  engine::Ref<MediaListFile> file;
  bool auxFlag = true;
  bool auxFlag2 = false;
  int selectedIndex = 0;
  bool imported = false;

  void Start() override;

  // The saved documents of an earlier reading go first, so none is read twice.
  void Reload();
  // Shows a document in the editor without keeping it.
  void AddEntry(const std::string& title, const std::string& body);
  void NewEntry();
  void SaveSelected();
  void ShowFirstOrEmpty();

  void BuildList();
  void Select(int i);
  void AddFromFile(const std::string& title, const std::string& body);
  void RemoveSavedRecords();

  // Position of the record in the shelf, -1 once it is gone.
  int IndexOf(const MediaRecord* record) const;
  // The entry built for a record; null when it has none.
  engine::Ref<engine::GameObject> EntryOf(const MediaRecord* record) const;

  static void Declare(engine::Declaration<MediaListScreen>& d);

 private:
  struct Entry {
    std::weak_ptr<MediaRecord> record;
    engine::Ref<engine::GameObject> object;
  };
  engine::Ref<engine::GameObject> BuildEntry(const std::shared_ptr<MediaRecord>& record);
  std::shared_ptr<MediaRecord> Append(const std::string& title, const std::string& body, bool saved);
  void OnEntryClicked(const std::weak_ptr<MediaRecord>& record);
  void OnEntryDeleted(const std::weak_ptr<MediaRecord>& record);
  void OnFileEntryClicked(const std::weak_ptr<MediaRecord>& record);
  void OnFileEntryDeleted(const std::weak_ptr<MediaRecord>& record);
  void ReplaceDeleteListener(void (MediaListScreen::*handler)(const std::weak_ptr<MediaRecord>&),
                             const std::weak_ptr<MediaRecord>& record);
  void SaveFile();
  std::vector<Entry> entries_;
};

}  // namespace game
