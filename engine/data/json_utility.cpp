/*
 * Vets free text before any field is read from it: it must parse to a JSON object, references are
 * refused, and nesting can be measured by a plain character scan.
 */
#include "engine/data/json_utility.h"

#include <algorithm>

namespace engine {

Object* JsonUtility::TextContext::Resolve(const Json& ref, const TypeInfo& wanted) {
  if (ref.is_null()) return nullptr;
  Fail("a " + wanted.name + " reference cannot be read from JSON text");
}

Json JsonUtility::ParseObject(std::string_view text) {
  // The false turns parse exceptions off, so bad text comes back as a discarded value.
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) throw ArgumentException("JSON parse error: the text is not valid JSON.");
  if (!doc.is_object()) throw ArgumentException("JSON parse error: the text is not a JSON object.");
  return doc;
}

// Brackets in strings are skipped: {"a": ["]"]} gives 2. Unmatched closers never take depth below
// 0, so ]][ gives 1.
int JsonUtility::NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    else if ((c == '}' || c == ']') && depth > 0) --depth;
  }
  return deepest;
}

}  // namespace engine
