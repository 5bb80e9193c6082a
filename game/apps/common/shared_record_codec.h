#pragma once
// Plain records held by shared pointer in a list field, so that one record can sit in
// two lists (a song in a playlist and in the main library) and keep its identity. In
// data a record is a JSON object; a null reads as a default record, as the engine
// never leaves a serialised record empty. Instantiate copies the records.
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/data/declare.h"
#include "engine/data/field_codec.h"

namespace engine {

template <class S>
struct FieldCodec<std::shared_ptr<S>, std::enable_if_t<HasDeclare<S>::value && !std::is_base_of_v<Object, S>>> {
  static void Load(std::shared_ptr<S>& v, const Json& j, LoadContext& ctx) {
    auto loaded = std::make_shared<S>();
    if (!j.is_null()) FieldCodec<S>::Load(*loaded, j, ctx);
    v = std::move(loaded);
  }
  static Json Save(const std::shared_ptr<S>& v) {
    if (!v) return nullptr;
    return FieldCodec<S>::Save(*v);
  }
  static void Clone(std::shared_ptr<S>& d, const std::shared_ptr<S>& s, const CloneContext& ctx) {
    if (!s) {
      d = nullptr;
      return;
    }
    auto copy = std::make_shared<S>();
    FieldCodec<S>::Clone(*copy, *s, ctx);
    d = std::move(copy);
  }
};

}  // namespace engine
