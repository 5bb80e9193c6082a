/*
 * Keeps the list entries in step with the shelf's records, shows the clicked one in the editor and
 * sends changes to the file. Start and Reload build entries for the records that are not saved,
 * then the file's Load calls back into AddFromFile for each document. Click and delete handlers
 * hold a weak pointer to their record and look up its position when they run, because positions
 * shift as records go. selectedIndex ties the editor to the shelf: opening a document sets it, and
 * SaveSelected writes the fields to the record there.
 */
#include "game/apps/notes/media_list_screen.h"

#include <algorithm>
#include <functional>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/notes/media_list_file.h"

namespace game {

using engine::GameObject;
using engine::Ref;

void MediaListScreen::Declare(engine::Declaration<MediaListScreen>& d) {
  d.Field("shelf", &MediaListScreen::shelf)
      .Field("listContent", &MediaListScreen::listContent)
      .Field("entryPrefab", &MediaListScreen::entryPrefab)
      .Field("windowObject", &MediaListScreen::windowObject)
      .Field("editorAnimator", &MediaListScreen::editorAnimator)
      .Field("titleField", &MediaListScreen::titleField)
      .Field("bodyField", &MediaListScreen::bodyField)
      .Field("deleteButton", &MediaListScreen::deleteButton)
      .Field("file", &MediaListScreen::file)
      .Field("auxFlag", &MediaListScreen::auxFlag)
      .Field("auxFlag2", &MediaListScreen::auxFlag2)
      .Field("selectedIndex", &MediaListScreen::selectedIndex)
      .Field("imported", &MediaListScreen::imported)
      .Method("Reload", &MediaListScreen::Reload)
      .Method("NewEntry", &MediaListScreen::NewEntry)
      .Method("SaveSelected", &MediaListScreen::SaveSelected)
      .Method("ShowFirstOrEmpty", &MediaListScreen::ShowFirstOrEmpty);
}

ENGINE_REGISTER(MediaListScreen)

void MediaListScreen::Start() {
  // With imported set, nothing is built or loaded here; Reload does both.
  if (imported) return;
  // Must come before Load: BuildList destroys the children of listContent and clears entries_,
  // which would drop the entries Load adds.
  BuildList();
  if (file) file->Load();
}

void MediaListScreen::Reload() {
  RemoveSavedRecords();
  BuildList();
  if (file) file->Load();
}

// Compares addresses, not texts, so two documents with equal titles stay apart. Null gives -1,
// which lets callers pass the result of an expired weak pointer straight in.
int MediaListScreen::IndexOf(const MediaRecord* record) const {
  if (!record) return -1;
  const MediaRecordList& records = shelf->records;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].get() == record) return static_cast<int>(i);
  return -1;
}

// The record must not be null: an entry whose record has expired also yields null and would match.
Ref<GameObject> MediaListScreen::EntryOf(const MediaRecord* record) const {
  for (const Entry& e : entries_)
    if (e.record.lock().get() == record && e.object) return e.object;
  return {};
}

void MediaListScreen::BuildList() {
  for (int i = listContent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(listContent->GetChild(i)->gameObject());
  entries_.clear();
  MediaRecordList& records = shelf->records;
  // i moves on only when the record stays. With A, B, C and B deleted, erasing at 1 brings C to 1,
  // and the next round looks at it.
  for (size_t i = 0; i < records.size();) {
    const MediaRecord& r = *records[i];
    // The removed flag counts only for imported records, deleted for any record.
    if ((r.imported && r.removed) || r.deleted) {
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Saved records get no entry here; AddFromFile and NewEntry build theirs.
    if (!r.saved) {
      std::weak_ptr<MediaRecord> weak = records[i];
      Ref<MediaListScreen> self(this);
      BuildEntry(records[i])->GetComponent<engine::Button>()->onClick().AddListener(
          std::function<void()>([self, weak] { self->OnEntryClicked(weak); }));
    }
    ++i;
  }
}

// Adds no click listener: the caller chooses between OnEntryClicked and OnFileEntryClicked. The
// prefab needs a child named kTitleChild with a Text on it.
Ref<GameObject> MediaListScreen::BuildEntry(const std::shared_ptr<MediaRecord>& record) {
  Ref<GameObject> entry = engine::Instantiate(entryPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
  engine::AttachKeepingLayout(*entry->transform(), *listContent);
  entry->SetActive(true);  // the template may be kept inactive in the scene
  entry->set_name(record->title);
  entry->transform()->Find(kTitleChild)->GetComponent<engine::Text>()->set_text(record->title);
  entries_.push_back({record, entry});
  return entry;
}

// Fills the editor fields only; selectedIndex is left to the caller.
void MediaListScreen::Select(int i) {
  const MediaRecord& r = *engine::At(shelf->records, i);
  titleField->set_text(r.title);
  bodyField->set_text(r.body);
  bodyField->set_enabled(false);
  bodyField->set_enabled(true);
}

void MediaListScreen::ReplaceDeleteListener(void (MediaListScreen::*handler)(const std::weak_ptr<MediaRecord>&),
                                            const std::weak_ptr<MediaRecord>& record) {
  Ref<MediaListScreen> self(this);
  // All documents share one delete button. Without this, a press would also delete the documents
  // opened earlier.
  deleteButton->onClick().RemoveAllListeners();
  deleteButton->onClick().AddListener(std::function<void()>([self, handler, record] { ((*self).*handler)(record); }));
}

void MediaListScreen::OnEntryClicked(const std::weak_ptr<MediaRecord>& record) {
  const int i = IndexOf(record.lock().get());
  if (i < 0) return;  // its record left with a rebuild
  Select(i);
  editorAnimator->Play(kOpenState);
  selectedIndex = i;
  ReplaceDeleteListener(&MediaListScreen::OnEntryDeleted, record);
}

void MediaListScreen::OnEntryDeleted(const std::weak_ptr<MediaRecord>& record) {
  std::shared_ptr<MediaRecord> r = record.lock();
  // Also covers an expired record, since IndexOf gives -1 for null, so r can be used below.
  if (IndexOf(r.get()) < 0) return;
  // Only marks the record, so the positions of the others and selectedIndex stay valid.
  // SaveSelected and Save skip it from here on, and the next BuildList erases it.
  r->deleted = true;
  if (Ref<GameObject> entry = EntryOf(r.get())) entry->SetActive(false);
  editorAnimator->Play(kClosedState);
}

void MediaListScreen::OnFileEntryClicked(const std::weak_ptr<MediaRecord>& record) {
  const int i = IndexOf(record.lock().get());
  if (i < 0) return;
  // The record's texts as they are now: an edit saved since the entry was built shows.
  Select(i);
  // Load clicks each entry as it is added, which can happen while the editor is hidden; the
  // animation is then left alone.
  if (editorAnimator->gameObject()->activeInHierarchy()) editorAnimator->Play(kOpenState);
  selectedIndex = i;
  ReplaceDeleteListener(&MediaListScreen::OnFileEntryDeleted, record);
}

void MediaListScreen::OnFileEntryDeleted(const std::weak_ptr<MediaRecord>& record) {
  // This strong pointer keeps the record alive past the erase below; without it the entry's weak
  // pointer could expire and the search would miss the entry.
  std::shared_ptr<MediaRecord> r = record.lock();
  const int i = IndexOf(r.get());
  if (i < 0) return;
  engine::Debug::Log("Media list: deleting document " + std::to_string(i), this);
  shelf->records.erase(shelf->records.begin() + i);
  // The entry goes with its record, so no later entry stands for the wrong document.
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.record.lock() == r; });
  if (it != entries_.end()) {
    if (it->object) {
      it->object->SetActive(false);
      engine::Object::Destroy(it->object);
    }
    entries_.erase(it);
  }
  // With five records and number 2 deleted, a selection of 4 becomes 3, still the same document. A
  // selection of 2 becomes 4, one past the end, which SaveSelected refuses, so leftover editor
  // text can't land in a neighbour.
  if (selectedIndex == i) selectedIndex = static_cast<int>(shelf->records.size());
  else if (selectedIndex > i) --selectedIndex;
  editorAnimator->Play(kClosedState);
  SaveFile();
}

std::shared_ptr<MediaRecord> MediaListScreen::Append(const std::string& title, const std::string& body, bool saved) {
  auto r = std::make_shared<MediaRecord>();
  r->title = title;
  r->body = body;
  r->saved = saved;
  shelf->records.push_back(r);
  return r;
}

// The document is marked saved but not written yet; that happens at the next SaveFile.
void MediaListScreen::NewEntry() {
  std::shared_ptr<MediaRecord> r = Append(kNewTitle, kNewBody, true);
  std::weak_ptr<MediaRecord> weak = r;
  Ref<MediaListScreen> self(this);
  Ref<GameObject> entry = BuildEntry(r);
  entry->GetComponent<engine::Button>()->onClick().AddListener(
      std::function<void()>([self, weak] { self->OnEntryClicked(weak); }));
  selectedIndex = IndexOf(r.get());
  // Runs OnEntryClicked, which fills the editor, opens it and points the delete button at the new
  // record. The listener must therefore be in place already.
  entry->GetComponent<engine::Button>()->onClick().Invoke();
}

void MediaListScreen::AddFromFile(const std::string& title, const std::string& body) {
  std::shared_ptr<MediaRecord> r = Append(title, body, true);
  std::weak_ptr<MediaRecord> weak = r;
  Ref<MediaListScreen> self(this);
  Ref<GameObject> entry = BuildEntry(r);
  entry->GetComponent<engine::Button>()->onClick().AddListener(
      std::function<void()>([self, weak] { self->OnFileEntryClicked(weak); }));
  selectedIndex = IndexOf(r.get());
  // Each document takes over the editor in turn: with three records on the shelf and two in the
  // file, selectedIndex ends at 4.
  entry->GetComponent<engine::Button>()->onClick().Invoke();
}

void MediaListScreen::AddEntry(const std::string& title, const std::string& body) {
  auto r = Append(title, body, false);
  r->deleted = true;
  // The record is on the shelf only long enough for Select to read it. With three records it sits
  // at 3, and after pop_back selectedIndex 3 is past the end, so SaveSelected does nothing.
  const int i = static_cast<int>(shelf->records.size()) - 1;
  Select(i);
  selectedIndex = i;
  shelf->records.pop_back();
}

void MediaListScreen::SaveSelected() {
  MediaRecordList& records = shelf->records;
  if (selectedIndex < 0 || selectedIndex > static_cast<int>(records.size()) - 1) return;
  MediaRecord& r = *records[static_cast<size_t>(selectedIndex)];
  if (r.deleted) return;
  MediaListDocument edited{titleField->text(), bodyField->text()};
  std::string why;
  // The limit applies only to saved records, as the others never reach the file.
  if (r.saved && MediaListFile::TooLong(edited, &why)) {
    // Kept as it was: the file could not read such a document back.
    engine::Debug::LogError("Media list: the document is not saved, " + why + ".", this);
    return;
  }
  r.title = std::move(edited.title);
  r.body = std::move(edited.body);
  if (Ref<GameObject> entry = EntryOf(&r))
    if (Ref<engine::Text> label = entry->GetComponentInChildren<engine::Text>(true)) label->set_text(r.title);
  SaveFile();
}

void MediaListScreen::SaveFile() {
  // The result of Save is not passed on; after a failed write the edit stays in the record.
  if (file) file->Save();
}

void MediaListScreen::ShowFirstOrEmpty() {
  // Looks at the first record alone: if that one is deleted, the editor closes even when others
  // follow.
  if (!shelf->records.empty() && !shelf->records[0]->deleted) {
    Select(0);
    editorAnimator->Play(kOpenState);
  } else {
    editorAnimator->Play(kClosedState);
  }
}

void MediaListScreen::RemoveSavedRecords() {
  // Takes new documents as well as those from the file, since both are marked saved. Their entries
  // stay in entries_ until BuildList clears them, so it has to follow.
  std::erase_if(shelf->records, [](const std::shared_ptr<MediaRecord>& r) { return r->saved; });
}

}  // namespace game
