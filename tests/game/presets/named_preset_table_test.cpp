// The built-in preset table: its counts and equalities are read from the table itself.
#include "game/presets/named_preset_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using namespace game;
using engine::Vector3;
using Texts = std::vector<std::string>;

// Row numbers count from 1, so Row(18) is index 17. Row(0) wraps to a huge index, and at() throws
// instead of reading outside the table. A world must exist first, since the table belongs to the
// current one.
const NamedPreset& Row(int n) { return NamedPresetTable::Presets()->at(static_cast<size_t>(n - 1)); }

// The table's texts sorted into their kinds, the further ones numbered from 1 in order
// of first appearance (rows, then fields 4 to 7 and 10, then entries).
struct Kinds {
  // Sets drop repeats, so comparing their sizes with the number of entries reveals duplicates. The
  // further texts sit in a vector instead because their order gives them their numbers.
  std::set<std::string> names, categories, aliases;
  Texts further;  // text k at [k - 1]

  // Works in two passes because a row may link to a later one, as row 15 does to row 34; all names
  // and categories must be known before a text can count as a further one. Aliases are not
  // filtered out, so an alias used in one of these lists would appear in two kinds and make the
  // total of 332 fail.
  explicit Kinds(const std::vector<NamedPreset>& rows) {
    for (const NamedPreset& p : rows) {
      names.insert(p.Name);
      categories.insert(p.Category);
      aliases.insert(p.Aliases->begin(), p.Aliases->end());
    }
    for (const NamedPreset& p : rows)
      for (const auto* list : {&p.LinkedNames, &p.LinkedLabels, &p.PlacedNames, &p.PlacedLabels, &p.AnchorNames})
        for (const std::string& t : **list)
          if (!names.count(t) && !categories.count(t) && std::find(further.begin(), further.end(), t) == further.end())
            further.push_back(t);
  }
  const std::string& Text(int k) const { return further.at(static_cast<size_t>(k - 1)); }
};

TEST(NamedPresetTable, RowsRunInTwelveGroupsOfTheirOwnCategory) {
  engine::World world;
  const auto& rows = *NamedPresetTable::Presets();
  ASSERT_EQ(rows.size(), 151u);
  std::vector<int> runs;
  Texts categories;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The first row always opens a run, so runs.back() below never meets an empty vector.
    if (i == 0 || rows[i].Category != rows[i - 1].Category) {
      runs.push_back(0);
      categories.push_back(rows[i].Category);
    }
    ++runs.back();
  }
  // Other tests rely on these lengths for their row numbers: 14 + 19 + 19 puts the second group at
  // rows 15 to 33 and the third at 34 to 52, and the last 28 rows begin at 124.
  EXPECT_EQ(runs, (std::vector<int>{14, 19, 19, 14, 8, 9, 12, 9, 4, 5, 10, 28}));
  // A category that came back after another one would open a further run but add nothing to the
  // set.
  EXPECT_EQ(std::set<std::string>(categories.begin(), categories.end()).size(), 12u) << "a category in two runs";
}

TEST(NamedPresetTable, TextsAreOfFourDisjointKindsWithTheStatedCounts) {
  engine::World world;
  const auto& rows = *NamedPresetTable::Presets();
  const Kinds kinds(rows);
  // As many distinct names as rows, so no two rows share a name.
  EXPECT_EQ(kinds.names.size(), 151u);
  EXPECT_EQ(kinds.categories.size(), 12u);
  EXPECT_EQ(kinds.aliases.size(), 92u);
  EXPECT_EQ(kinds.further.size(), 77u);

  std::set<std::string> all(kinds.names);
  size_t aliasEntries = 0, rowsWithAliases = 0;
  for (const NamedPreset& p : rows) {
    aliasEntries += p.Aliases->size();
    // The bool adds 1 for a row with aliases and 0 for one without.
    rowsWithAliases += !p.Aliases->empty();
  }
  // Equal to the number of distinct aliases above, so each alias leads to exactly one row.
  EXPECT_EQ(aliasEntries, 92u) << "an alias given twice";
  EXPECT_EQ(rowsWithAliases, 41u);
  all.insert(kinds.categories.begin(), kinds.categories.end());
  all.insert(kinds.aliases.begin(), kinds.aliases.end());
  all.insert(kinds.further.begin(), kinds.further.end());
  // 151 names + 12 categories + 92 aliases + 77 further texts = 332; a text found in two kinds
  // would be counted once and lower the sum.
  EXPECT_EQ(all.size(), 332u) << "two kinds share a text";

  const Texts& extra = *NamedPresetTable::ExtraTexts();
  ASSERT_EQ(extra.size(), 5u);
  // Insertion fails for a text already in the set, so the extra texts must differ from the table's
  // and from one another.
  for (const std::string& t : extra) EXPECT_TRUE(all.insert(t).second) << t;
}

TEST(NamedPresetTable, ListsArePresentOwnedByOneRowAndConsistentInLength) {
  engine::World world;
  const auto& rows = *NamedPresetTable::Presets();
  // Collects addresses, so two lists with equal contents still count as two.
  std::set<const void*> lists;
  for (size_t i = 0; i < rows.size(); ++i) {
    const NamedPreset& p = rows[i];
    const int row = static_cast<int>(i) + 1;
    SCOPED_TRACE(p.Name);
    const std::vector<const void*> mine = {p.Aliases.get(),       p.LinkedNames.get(),  p.LinkedLabels.get(),
                                           p.PlacedNames.get(),   p.PlacedLabels.get(), p.PlacedOffsets.get(),
                                           p.PlacedAngles.get(),  p.AnchorNames.get(),  p.AnchorOffsets.get(),
                                           p.AnchorAngles.get()};
    for (const void* l : mine) {
      // Stops at a missing list, because the length checks below dereference them.
      ASSERT_NE(l, nullptr);
      lists.insert(l);
    }
    EXPECT_EQ(p.PlacedAngles->size(), p.PlacedOffsets->size());
    EXPECT_EQ(p.AnchorAngles->size(), p.AnchorOffsets->size());
    // There may be more placings than names, but each name needs an offset at its index.
    EXPECT_GE(p.PlacedOffsets->size(), p.PlacedNames->size());
    // Labels are optional as a whole: either none, or one for each name.
    EXPECT_TRUE(p.LinkedLabels->empty() || p.LinkedLabels->size() == p.LinkedNames->size());
    EXPECT_TRUE(p.PlacedLabels->empty() || p.PlacedLabels->size() == p.PlacedNames->size());
    // Rows of the last group, 124 to 151, have an anchor offset even when they name no anchor.
    const bool anchored = !p.AnchorNames->empty() || row >= 124;
    EXPECT_EQ(p.AnchorOffsets->size(), anchored ? 1u : 0u);
  }
  // 151 rows with 10 lists each.
  EXPECT_EQ(lists.size(), 1510u) << "two fields share one list";
}

TEST(NamedPresetTable, LinksAndAnchorsNameOtherRows) {
  engine::World world;
  const auto& rows = *NamedPresetTable::Presets();
  const Kinds kinds(rows);
  for (const NamedPreset& p : rows) {
    SCOPED_TRACE(p.Name);
    // Links and anchors must use a row's name; an alias would not be found in this set.
    for (const auto* list : {&p.LinkedNames, &p.AnchorNames})
      for (const std::string& t : **list) {
        EXPECT_TRUE(kinds.names.count(t)) << t;
        EXPECT_NE(t, p.Name);
      }
    // Placed names need not belong to a row, so they are only kept from being the row itself or a
    // category.
    for (const std::string& t : *p.PlacedNames) {
      EXPECT_NE(t, p.Name);
      EXPECT_FALSE(kinds.categories.count(t)) << t;
    }
  }
}

TEST(NamedPresetTable, RowsThatTheGroupsDefineByEachOther) {
  engine::World world;
  const Kinds kinds(*NamedPresetTable::Presets());
  EXPECT_EQ(*Row(84).LinkedNames, (Texts{Row(88).Name, Row(92).Name, Row(87).Name}));
  // The numbers follow first appearance in the table, so a new text in an earlier row shifts them
  // and this expectation has to move along.
  EXPECT_EQ(*Row(115).LinkedLabels,
            (Texts{kinds.Text(71), kinds.Text(67), kinds.Text(68), kinds.Text(69), kinds.Text(70)}));
  // Pairs the 19 rows of the second group with those of the third: for k = 3, rows 18 and 37 link
  // to each other and have equally many aliases.
  for (int k = 0; k <= 18; ++k) {
    EXPECT_EQ(Row(34 + k).Aliases->size(), Row(15 + k).Aliases->size()) << k;
    EXPECT_EQ(*Row(15 + k).LinkedNames, Texts{Row(34 + k).Name}) << k;
    EXPECT_EQ(*Row(34 + k).LinkedNames, Texts{Row(15 + k).Name}) << k;
    EXPECT_EQ(*Row(15 + k).LinkedLabels, Texts{Row(34).Category}) << k;
  }
  // The placings of row 57 are those of row 19 cut to three, but for one turned angle.
  EXPECT_EQ(*Row(57).PlacedNames, Texts(Row(19).PlacedNames->begin(), Row(19).PlacedNames->begin() + 3));
  EXPECT_EQ(Row(57).PlacedAngles->back(), (Vector3{-1.5f, 0, 0}));
}

TEST(NamedPresetTable, VectorsHoldOnlyTheStatedValues) {
  engine::World world;
  // Compared exactly, without a tolerance: a table value must be the very float these literals
  // give.
  const std::set<float> allowed = {-90, -12, -9, -6, -3, -2, -1.5f, -1, -0.5f, 0.1f, 1, 1.5f, 2, 2.33f, 3, 6, 90, 180};
  int nonZero = 0;
  std::vector<std::string> offAxisAngles;
  for (const NamedPreset& p : *NamedPresetTable::Presets())
    for (const auto* list : {&p.PlacedOffsets, &p.PlacedAngles, &p.AnchorOffsets, &p.AnchorAngles})
      for (const Vector3& v : **list)
        for (float c : {v.x, v.y, v.z})
          if (c != 0) {
            // The total catches a value that was dropped to zero or added, which the set of
            // allowed values alone would let through.
            ++nonZero;
            EXPECT_TRUE(allowed.count(c)) << p.Name << " " << c;
            const bool angle = list == &p.PlacedAngles || list == &p.AnchorAngles;
            // Angles are expected to turn about y. One entry is added per deviating component, so
            // row 57 appears once, for its x of -1.5.
            if (angle && c != v.y) offAxisAngles.push_back(p.Name);
          }
  EXPECT_EQ(nonZero, 199);
  EXPECT_EQ(offAxisAngles, Texts{Row(57).Name});
}

TEST(NamedPresetTable, IsBuiltOnceAndAgainOnlyInANewWorld) {
  // Declared outside the block so that the old table is still held when the next world builds its
  // own; the two addresses then cannot coincide.
  NamedPresetTable::PresetList first;
  {
    engine::World world;
    first = NamedPresetTable::Presets();
    EXPECT_EQ(NamedPresetTable::Presets(), first);
    // The same first row at the same address shows that the second call did not rebuild the table.
    EXPECT_EQ(&NamedPresetTable::Presets()->front(), &first->front());
  }
  engine::World next;
  const auto& again = NamedPresetTable::Presets();
  EXPECT_NE(again, first);
  ASSERT_EQ(first->size(), 151u);  // the holder keeps the old one whole
  EXPECT_EQ(first->front().Name, again->front().Name);
}

}  // namespace
