#pragma once
// The engine's JSON utility: a record type with declared fields reads itself from JSON
// text. Keys the text leaves out keep the record's defaults; an unknown key, a value of
// the wrong kind or text that is no JSON object throws ArgumentException, naming where.
// References to scene objects have no meaning in free text and are refused.
#include <string>
#include <string_view>

#include "engine/core/exceptions.h"
#include "engine/data/declare.h"
#include "engine/data/field_codec.h"

namespace engine {

class JsonUtility {
 public:
  template <class T>
  static T FromJson(std::string_view text) {
    T value{};
    FromJsonOverwrite(text, value);
    return value;
  }

  // Loads into `target` in place; on failure `target` is left as it was.
  template <class T>
  static void FromJsonOverwrite(std::string_view text, T& target) {
    const Json doc = ParseObject(text);
    T copy = target;
    TextContext ctx;
    try {
      FieldCodec<T>::Load(copy, doc, ctx);
    } catch (const DataError& e) {
      throw ArgumentException(std::string("JSON text does not fit the record: ") + e.what());
    }
    target = std::move(copy);
  }

  // How deeply `text` nests objects and lists, counted outside strings, without parsing.
  static int NestingDepth(std::string_view text);

 private:
  class TextContext : public LoadContext {
   public:
    TextContext() { file = "JSON text"; }
    Object* Resolve(const Json& ref, const TypeInfo& wanted) override;
  };
  static Json ParseObject(std::string_view text);
};

}  // namespace engine
