/*
 * Builds a fixed table of 151 presets on first request and shares it until it is cleared. The
 * group builders fill numbered row specs with offsets, angles and number references to texts;
 * Build then spells those references as strings and wraps the lists in shared pointers. Rows are
 * numbered from 1 straight through the groups, so a row number in a builder stands for a stem plus
 * a position, such as 16 for Cabinet02. Some builders read rows that earlier ones filled, so their
 * order matters.
 */
#include "game/presets/named_preset_table.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace game {

using engine::Vector3;

NamedPresetTable::NamedPreset::NamedPreset(std::string name, std::string category, PresetTextList aliases,
                                           PresetTextList linkedNames, PresetTextList linkedLabels,
                                           PresetTextList placedNames, PresetTextList placedLabels,
                                           PresetVectorList placedOffsets, PresetVectorList placedAngles,
                                           PresetTextList anchorNames, PresetVectorList anchorOffsets,
                                           PresetVectorList anchorAngles)
    : Name(std::move(name)),
      Category(std::move(category)),
      Aliases(std::move(aliases)),
      LinkedNames(std::move(linkedNames)),
      LinkedLabels(std::move(linkedLabels)),
      PlacedNames(std::move(placedNames)),
      PlacedLabels(std::move(placedLabels)),
      PlacedOffsets(std::move(placedOffsets)),
      PlacedAngles(std::move(placedAngles)),
      AnchorNames(std::move(anchorNames)),
      AnchorOffsets(std::move(anchorOffsets)),
      AnchorAngles(std::move(anchorAngles)) {}

namespace {

// Must equal the sum of the rows in kGroups (14 + 19 + 19 + 14 + 8 + 9 + 12 + 9 + 4 + 5 + 10 + 28
// = 151), because Build sizes its vectors by this and fills them by the groups.
constexpr int kRowCount = 151;

struct Group {
  const char* stem;  // with a row's place in its group, makes the row's name
  const char* category;
  int rows;
};
// The order fixes the row numbers: 1 to 14 are Desk, 15 to 33 Cabinet, 34 to 52 Locker, and so on.
// Inserting or resizing a group shifts the later ones, while the row numbers written out in the
// builders stay as they are.
constexpr std::array<Group, 12> kGroups = {{{"Desk", "Desks", 14},
                                            {"Cabinet", "Cabinets", 19},
                                            {"Locker", "Lockers", 19},
                                            {"Table", "Tables", 14},
                                            {"Lamp", "Lamps", 8},
                                            {"Bulb", "Bulbs", 9},
                                            {"Hall", "Halls", 12},
                                            {"Crate", "Crates", 9},
                                            {"Drawer", "Drawers", 4},
                                            {"Fixture", "Fixtures", 5},
                                            {"Panel", "Panels", 10},
                                            {"Prop", "Props", 28}}};

// An alias is its row's name behind one of these; no stem starts with one.
constexpr std::array<const char*, 5> kAliasPrefixes = {"Old", "Dark", "Worn", "Dusty", "Broken"};

// Rows that take the first count prefixes as aliases; a row in none of the lists has no aliases.
// Row 18 is listed under 4, so Cabinet04 gets Old, Dark, Worn and Dusty. A count may not exceed
// the size of kAliasPrefixes, which Build indexes with it.
struct AliasCount {
  int count;
  std::vector<int> rows;
};
const std::array<AliasCount, 5>& AliasCounts() {
  static const std::array<AliasCount, 5> counts = {{
      {1, {23, 42, 54, 55, 58, 71, 78, 79, 103}},
      {2, {16, 19, 22, 25, 26, 27, 28, 29, 30, 32, 35, 38, 41, 44, 45, 46, 47, 48, 49, 51, 69, 82}},
      {3, {24, 43, 77}},
      {4, {18, 21, 37, 40, 96}},
      {5, {17, 36}},
  }};
  return counts;
}

// A text of the table before it is spelled: a row's name, a group's category or one of
// the further texts, each by its number.
struct TextRef {
  enum Kind : std::uint8_t { kName, kCategory, kText } kind;
  int n;
};
TextRef N(int row) { return {TextRef::kName, row}; }
// Groups are numbered from 1 here, so C(9) is Drawers; the lookup subtracts 1.
TextRef C(int group) { return {TextRef::kCategory, group}; }
TextRef T(int text) { return {TextRef::kText, text}; }

// One row before spelling. An offset and an angle with the same index belong together, but the
// names need not match them in number: row 26 has one name and two offsets, row 15 two offsets and
// no names.
struct RowSpec {
  int aliases = 0;
  std::vector<TextRef> linkedNames, linkedLabels, placedNames, placedLabels, anchorNames;
  std::vector<Vector3> placedOffsets, placedAngles, anchorOffsets, anchorAngles;
};
using Rows = std::array<RowSpec, kRowCount + 1>;  // by row number; [0] unused

constexpr Vector3 kZero{0, 0, 0};

std::vector<Vector3> Zeros(size_t n) { return std::vector<Vector3>(n, kZero); }

// Offsets whose angles are all zero.
void Place(RowSpec& r, std::vector<Vector3> offsets) {
  // Has to come before the move, after which the size of offsets can no longer be relied on.
  r.placedAngles = Zeros(offsets.size());
  r.placedOffsets = std::move(offsets);
}

template <class T>
std::vector<T> FirstThree(const std::vector<T>& v) {
  // Needs at least three elements, as rows 18 and 19 have.
  return std::vector<T>(v.begin(), v.begin() + 3);
}

// Each row of first..last names the others in row order, with their labels if given.
void Ring(Rows& rows, int first, int last, const int* labels) {
  // With rows 120 to 123, row 121 names 120, 122 and 123. A label belongs to the row being named,
  // so it is picked by that row's place in the range.
  for (int r = first; r <= last; ++r)
    for (int o = first; o <= last; ++o) {
      if (o == r) continue;
      rows[r].linkedNames.push_back(N(o));
      if (labels) rows[r].linkedLabels.push_back(T(labels[o - first]));
    }
}

// Row 8, for example, places Drawer03 and Mark01 at (0, -0.5, 0) and (-1.5, 1.5, 0), and is
// anchored to row 21, Cabinet07, at x = -3. Row 14 gets a placement without names or an anchor.
void BuildGroup1(Rows& rows) {
  constexpr int kAnchorRows[13] = {15, 16, 17, 18, 19, 19, 21, 21, 22, 22, 23, 24, 25};
  for (int r = 1; r <= 13; ++r) {
    RowSpec& s = rows[r];
    s.placedNames = {N(r == 1 ? 105 : r == 2 ? 106 : r <= 11 ? 107 : 108)};
    s.placedLabels = {C(9)};
    if (r == 7 || r == 8 || r == 9 || r == 10) {
      s.placedNames.push_back(T(r <= 8 ? 1 : 2));
      s.placedLabels.push_back(T(1));
    }
    std::vector<Vector3> offsets = {{0, -0.5f, 0}};
    if (r >= 7 && r <= 11) offsets.push_back({-1.5f, 1.5f, 0});
    Place(s, std::move(offsets));
    s.anchorNames = {N(kAnchorRows[r - 1])};
    s.anchorOffsets = {{r == 1 ? -1.0f : r == 2 ? -2.0f : r <= 11 ? -3.0f : -6.0f, 0, 0}};
    s.anchorAngles = {{0, 180, 0}};
  }
  Place(rows[14], {{0, -0.5f, 0}});
}

void BuildGroup2(Rows& rows) {
  const Vector3 side{-1.5f, 0, 0}, low{-1.5f, 1.5f, 0}, high{-1.5f, 2.33f, 0.1f};
  for (int r : {15, 16, 17, 24}) Place(rows[r], Zeros(2));
  Place(rows[20], Zeros(1));
  RowSpec& r18 = rows[18];
  r18.placedNames = {T(3), N(114), T(4), T(5)};
  r18.placedLabels = {T(6), T(7), T(8), T(9)};
  Place(r18, {side, side, side, kZero});
  RowSpec& r19 = rows[19];
  r19.placedNames = {T(10), N(120), T(11), T(12), T(13)};
  r19.placedLabels = {T(6), C(11), T(8), T(9), T(14)};
  Place(r19, {side, side, side, kZero, low});
  RowSpec& r21 = rows[21];
  r21.placedNames = {N(148), T(15), T(16), T(17)};
  r21.placedLabels = {T(18), T(19), T(20), T(14)};
  Place(r21, {{-1.5f, 2, 0}, high, high, low});
  RowSpec& r22 = rows[22];
  r22.placedNames = {N(148), N(148), T(21), T(22), T(23)};
  r22.placedLabels = {T(24), T(25), T(19), T(20), T(14)};
  Place(r22, {{-1, 2, 0}, {-2, 2, 0}, high, high, low});
  rows[23].placedNames = {T(26)};
  rows[23].placedLabels = {T(14)};
  Place(rows[23], {low});
  RowSpec& r25 = rows[25];
  r25.placedNames = {T(27), T(28), T(29), T(30)};
  r25.placedLabels = {T(18), T(19), T(20), T(31)};
  Place(r25, {{-3, 2, 0}, {-3, 2.33f, 0.1f}, {-3, 2.33f, 0.1f}, {-3, 1.5f, 0}});
  for (int r = 26; r <= 33; ++r) {
    rows[r].placedNames = {T(32 + r - 26)};
    rows[r].placedLabels = {T(9)};
    Place(rows[r], Zeros(2));
  }
}

// Group 3 repeats group 2 row for row, with a few changes; the two groups name each other.
void BuildGroup3(Rows& rows) {
  // Row 15 + k pairs with row 34 + k, so Cabinet04 (18) and Locker04 (37) name each other. The
  // vectors are copied, so the changes below leave group 2 as it was.
  for (int k = 0; k <= 18; ++k) {
    const RowSpec& from = rows[15 + k];
    RowSpec& to = rows[34 + k];
    to.placedNames = from.placedNames;
    to.placedLabels = from.placedLabels;
    to.placedOffsets = from.placedOffsets;
    to.placedAngles = from.placedAngles;
    rows[15 + k].linkedNames = {N(34 + k)};
    rows[15 + k].linkedLabels = {C(3)};
    to.linkedNames = {N(15 + k)};
    to.linkedLabels = {C(2)};
  }
  // Drops the copied placements but keeps the links set above.
  for (int r : {35, 36}) {
    rows[r].placedNames.clear();
    rows[r].placedLabels.clear();
    rows[r].placedOffsets.clear();
    rows[r].placedAngles.clear();
  }
  // The copy of row 18 has four placed names, so index 3 is its last; row 38 copies row 19, where
  // a fifth follows.
  rows[37].placedNames[3] = T(40);
  rows[38].placedNames[3] = T(41);
  Place(rows[39], Zeros(2));
  for (int r = 45; r <= 52; ++r) rows[r].placedNames = {T(42 + r - 45)};
}

void BuildGroup4(Rows& rows) {
  for (int r : {53, 54, 55, 58, 66}) Place(rows[r], Zeros(1));
  // Group 2 has to be built by now. The references stay valid while other rows are filled, because
  // Rows is an array of fixed size.
  const RowSpec &r18 = rows[18], &r19 = rows[19];
  RowSpec& r56 = rows[56];
  r56.placedNames = FirstThree(r18.placedNames);
  r56.placedLabels = FirstThree(r18.placedLabels);
  r56.placedOffsets = FirstThree(r18.placedOffsets);
  r56.placedAngles = FirstThree(r18.placedAngles);
  RowSpec& r57 = rows[57];
  r57.placedNames = FirstThree(r19.placedNames);
  r57.placedLabels = FirstThree(r19.placedLabels);
  r57.placedOffsets = FirstThree(r19.placedOffsets);
  r57.placedAngles = {kZero, kZero, {-1.5f, 0, 0}};
  for (int r = 59; r <= 65; ++r) {
    rows[r].placedNames = {T(50 + r - 59)};
    rows[r].placedLabels = {T(9)};
    Place(rows[r], Zeros(1));
  }
}

// The placed row is looked up by r - 67: rows 71, 72 and 73 share row 79, and row 72 differs from
// the other two by its x offset of 6.
void BuildGroup5(Rows& rows) {
  constexpr int kPlacedRows[8] = {75, 76, 77, 78, 79, 79, 79, 82};
  for (int r = 67; r <= 74; ++r) {
    rows[r].placedNames = {N(kPlacedRows[r - 67])};
    Place(rows[r], {{r == 72 ? 6.0f : 0.0f, 3, 0}});
  }
}

void BuildGroup7(Rows& rows) {
  const std::array<std::vector<int>, 12> kLinked = {{{88, 92, 87},
                                                              {89, 93},
                                                              {90, 94},
                                                              {91, 95, 84},
                                                              {84, 92, 91},
                                                              {85, 93},
                                                              {86, 94},
                                                              {87, 95, 88},
                                                              {84, 88, 95},
                                                              {85, 89},
                                                              {86, 90},
                                                              {87, 91, 92}}};
  for (int r = 84; r <= 95; ++r) {
    for (int o : kLinked[r - 84]) rows[r].linkedNames.push_back(N(o));
    // Rows 87, 91 and 95 take the fuller layout below; the others get two placements at the origin
    // without names.
    if (r != 87 && r != 91 && r != 95) {
      Place(rows[r], Zeros(2));
      continue;
    }
    RowSpec& s = rows[r];
    // The same three texts appear twice under six different labels: once at the origin, and once
    // moved back and turned by 180 degrees.
    s.placedNames = {T(57), T(58), T(59), T(57), T(58), T(59)};
    s.placedLabels = {T(60), T(61), T(62), T(63), T(64), T(65)};
    const float z = r == 87 ? -6.0f : r == 91 ? -9.0f : -12.0f;
    const Vector3 back{-0.5f, 0, z}, turned{0, 180, 0};
    s.placedOffsets = {kZero, kZero, kZero, back, back, back};
    s.placedAngles = {kZero, kZero, kZero, turned, turned, turned};
  }
}

void BuildGroup10(Rows& rows) {
  // Filled field by field, since Place would set the angle to zero.
  rows[109].placedNames = {N(71)};
  rows[109].placedOffsets = {{0, -3, 0}};
  rows[109].placedAngles = {{0, -90, 0}};
  for (int r = 110; r <= 113; ++r) {
    const bool even = r % 2 == 0;
    rows[r].placedNames = {N(even ? 72 : 73), N(even ? 80 : 81)};
    rows[r].placedLabels = {C(5), C(6)};
    Place(rows[r], {{0, 3, 0}, {0, 3, 0}});
  }
}

void BuildGroup11(Rows& rows) {
  constexpr int kLabels[10] = {71, 66, 67, 68, 69, 70, 75, 72, 73, 74};  // rows 114 to 123
  Ring(rows, 114, 119, kLabels);
  // Skipping six labels makes index 0 the label of row 120, which is text 75.
  Ring(rows, 120, 123, kLabels + 6);
}

void BuildGroup12(Rows& rows) {
  Ring(rows, 148, 151, nullptr);
  for (int r = 124; r <= 151; ++r) {
    RowSpec& s = rows[r];
    s.anchorOffsets = Zeros(1);
    s.anchorAngles = Zeros(1);
    if (r >= 129 && r <= 131) {
      s.placedNames = {T(76), T(77)};
      Place(s, {kZero, {-1, 0, 0}});
    } else if (r >= 132 && r <= 134) {
      if (r == 132) s.placedNames = {T(76), T(77)};
      // Set directly because the second placement is turned by 90 degrees, which Place cannot
      // express.
      s.placedOffsets = {{1, 0, 0}, {0, 0, 1}};
      s.placedAngles = {kZero, {0, 90, 0}};
    } else {
      Place(s, Zeros(r >= 135 && r <= 140 ? 2 : 1));
    }
  }
}

// Group 3 copies group 2, and group 4 reads rows 18 and 19, so group 2 has to go before both.
// Group 6, rows 75 to 83, has no builder: its specs hold nothing but, for some rows, an alias
// count.
Rows BuildSpecs() {
  Rows rows;
  BuildGroup1(rows);
  BuildGroup2(rows);
  BuildGroup3(rows);
  BuildGroup4(rows);
  BuildGroup5(rows);
  BuildGroup7(rows);
  for (int r = 96; r <= 108; ++r) Place(rows[r], Zeros(2));  // groups 8 and 9
  BuildGroup10(rows);
  BuildGroup11(rows);
  BuildGroup12(rows);
  for (const AliasCount& a : AliasCounts())
    for (int r : a.rows) rows[r].aliases = a.count;
  return rows;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

struct Storage {
  PresetTextList extraTexts;
  NamedPresetTable::PresetList presets;
};
// A local static is created on the first call, so the storage exists even when the table is asked
// for during the static initialisation of another unit.
Storage& Store() {
  static Storage s;
  return s;
}

[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { NamedPresetTable::Clear(); }), true);

void Build() {
  Storage& store = Store();
  store.extraTexts = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"Spare1", "Spare2", "Spare3", "Spare4", "Spare5"});

  const Rows specs = BuildSpecs();
  std::vector<std::string> names(kRowCount + 1);
  std::vector<int> groupOf(kRowCount + 1);
  // The row number runs on across groups while i restarts at 1: Desk14 is row 14 and Cabinet01 row
  // 15.
  for (int g = 0, row = 1; g < static_cast<int>(kGroups.size()); ++g)
    for (int i = 1; i <= kGroups[g].rows; ++i, ++row) {
      names[row] = kGroups[g].stem + TwoDigits(i);
      groupOf[row] = g;
    }
  auto spell = [&](const TextRef& t) -> std::string {
    switch (t.kind) {
      case TextRef::kName: return names[t.n];
      case TextRef::kCategory: return kGroups[t.n - 1].category;
      case TextRef::kText: break;
    }
    // Further texts reach this point by leaving the switch; T(1) is spelled Mark01.
    return "Mark" + TwoDigits(t.n);
  };
  auto texts = [&](const std::vector<TextRef>& refs) {
    std::vector<std::string> out;
    out.reserve(refs.size());
    for (const TextRef& t : refs) out.push_back(spell(t));
    return std::make_shared<const std::vector<std::string>>(std::move(out));
  };
  auto vectors = [](const std::vector<Vector3>& v) { return std::make_shared<const std::vector<Vector3>>(v); };

  auto presets = std::make_shared<std::vector<NamedPreset>>();
  presets->reserve(kRowCount);
  for (int r = 1; r <= kRowCount; ++r) {
    const RowSpec& s = specs[r];
    std::vector<std::string> aliases;
    for (int i = 0; i < s.aliases; ++i) aliases.push_back(kAliasPrefixes[i] + names[r]);
    presets->emplace_back(names[r], kGroups[groupOf[r]].category,
                          std::make_shared<const std::vector<std::string>>(std::move(aliases)), texts(s.linkedNames),
                          texts(s.linkedLabels), texts(s.placedNames), texts(s.placedLabels),
                          vectors(s.placedOffsets), vectors(s.placedAngles), texts(s.anchorNames),
                          vectors(s.anchorOffsets), vectors(s.anchorAngles));
  }
  // Comes last because Presets and ExtraTexts test this pointer alone: once it is set, both parts
  // are complete, and if building throws, it stays null and the next call starts over.
  store.presets = std::move(presets);
}

}  // namespace

ENGINE_DEFINE_TYPE(NamedPresetTable)

const PresetTextList& NamedPresetTable::ExtraTexts() {
  if (!Store().presets) Build();
  return Store().extraTexts;
}

const NamedPresetTable::PresetList& NamedPresetTable::Presets() {
  // The reference returned is to the stored pointer itself, which Clear empties; a caller that
  // needs the rows for longer copies the pointer.
  if (!Store().presets) Build();
  return Store().presets;
}

// Both pointers are dropped together, so ExtraTexts can go by presets to tell whether its own list
// exists.
void NamedPresetTable::Clear() { Store() = Storage{}; }

}  // namespace game
