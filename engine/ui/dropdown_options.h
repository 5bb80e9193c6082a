#pragma once
// What the two dropdowns (the interface one and the text package's) share: the option
// record, the value kept inside the list, and the caption of the chosen option.
#include <string>
#include <vector>

namespace engine {

template <class C>
class Declaration;

struct DropdownOptionData {
  std::string text;
  static void Declare(Declaration<DropdownOptionData>& d);
};

using DropdownOptionList = std::vector<DropdownOptionData>;

// Stores `wanted` clamped to the options; false (nothing stored) for an empty list or
// when the clamped value is the current one.
bool ChangeDropdownValue(int& value, int wanted, const DropdownOptionList& options);
// The chosen option's text, empty when the value is outside the list.
std::string DropdownCaption(const DropdownOptionList& options, int value);
void AppendDropdownOptions(DropdownOptionList& options, const std::vector<std::string>& texts);

}  // namespace engine
