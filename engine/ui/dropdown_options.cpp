/*
 * Implements the option-list rules without touching any widget: clamping a wanted index, looking
 * up a caption and appending texts.
 */
#include "engine/ui/dropdown_options.h"

#include <algorithm>

#include "engine/data/declare.h"

namespace engine {

void DropdownOptionData::Declare(Declaration<DropdownOptionData>& d) { d.Field("text", &DropdownOptionData::text); }

bool ChangeDropdownValue(int& value, int wanted, const DropdownOptionList& options) {
  // Must precede the clamp: an empty list would give an upper bound of -1, below the lower bound
  // 0, which std::clamp does not allow.
  if (options.empty()) return false;
  // With three options, -4 becomes 0 and 7 becomes 2.
  wanted = std::clamp(wanted, 0, static_cast<int>(options.size()) - 1);
  if (wanted == value) return false;
  value = wanted;
  return true;
}

std::string DropdownCaption(const DropdownOptionList& options, int value) {
  const bool valid = value >= 0 && value < static_cast<int>(options.size());
  return valid ? options[static_cast<size_t>(value)].text : std::string();
}

void AppendDropdownOptions(DropdownOptionList& options, const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t});
}

}  // namespace engine
