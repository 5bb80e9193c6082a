#pragma once
// JSON text to and from values, for the ad-mediation client's native calls and replies.
// A reader of its own, tolerant as the client expects (see TextJsonParser); it does not
// go through the engine's scene-data JSON.
#include <string>
#include <string_view>

#include "game/ads/mediation/text_json_parser.h"
#include "game/ads/mediation/text_json_value.h"
#include "game/ads/mediation/text_json_writer.h"

namespace game {

class TextJson {
 public:
  // None for a null text; throws FormatException only for a malformed \u escape.
  static TextJsonValue Deserialize(const char* text) { return text ? Deserialize(std::string_view(text)) : TextJsonValue(); }
  static TextJsonValue Deserialize(std::string_view text) { return TextJsonParser::Parse(text); }
  static TextJsonValue Deserialize(const std::string& text) { return TextJsonParser::Parse(text); }

  template <class T>
  static std::string Serialize(const T& value) {
    TextJsonWriter writer;
    writer.Write(value);
    return writer.Take();
  }
};

}  // namespace game
