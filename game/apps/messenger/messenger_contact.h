#pragma once
// One contact of the messenger, as scene data sets it: the name that keys its entry,
// panel and log records, the display name, and the book of its conversation.
#include <string>

#include "engine/data/declare.h"
#include "engine/ui/sprite.h"

namespace game {

class ChatScriptBook;

// 0 shows the entry's second indicator, 1 its first; 2 leaves both as the prefab has them.
enum class ContactStatus { Offline = 0, Online = 1, AsPrefab = 2 };

struct MessengerContact {
  static constexpr const char* kDefaultName = "Contact";
  static constexpr const char* kDefaultFirstName = "New";
  static constexpr const char* kDefaultLastName = "Contact";
  // Between first and last name wherever a contact's name is shown.
  static constexpr const char* kNameSeparator = " ";

  std::string name = kDefaultName;
  std::string firstName = kDefaultFirstName;
  std::string lastName = kDefaultLastName;
  engine::Ref<engine::Sprite> picture;
  engine::Ref<ChatScriptBook> book;
  ContactStatus status = ContactStatus::Offline;
  bool showStatus = true;
  // A hidden contact's entry is revealed later with MessengerScreen::ShowContact.
  bool visible = true;

  std::string DisplayName() const { return firstName + kNameSeparator + lastName; }

  static void Declare(engine::Declaration<MessengerContact>& d);
};

}  // namespace game
