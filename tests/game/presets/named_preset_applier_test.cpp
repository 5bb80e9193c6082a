/*
 * Checks that a starting applier takes the table row whose name or alias equals its object's name
 * exactly, holds that row's own lists, and rebuilds the class-wide category, name and alias lists
 * from its fields. Adding the component does not start it: a test can first fill in fields as a
 * scene would, and the next world step runs the start. The class-wide lists describe the applier
 * that started last, so tests that read them depend on the order of starts. The last test covers
 * the probe, which holds the table and logs one message.
 */
#include "game/presets/named_preset_applier.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using namespace engine;
using namespace game;
using Texts = std::vector<std::string>;

class NamedPresetApplierTest : public ::testing::Test {
 protected:
  Ref<NamedPresetApplier> Add(const std::string& objectName) {
    return GameObject::Create(objectName)->AddComponent<NamedPresetApplier>();
  }
  // Objects from earlier calls stay in the world, but only the new applier starts in this step, so
  // the class-wide lists then describe it.
  Ref<NamedPresetApplier> Started(const std::string& objectName) {
    auto a = Add(objectName);
    world.Step();
    return a;
  }
  static const std::vector<NamedPreset>& Rows() { return *NamedPresetTable::Presets(); }
  static Texts NamesOf(const std::string& category) {
    Texts out;
    for (const NamedPreset& p : Rows())
      if (p.Category == category) out.push_back(p.Name);
    return out;
  }
  // Compares the shared holders, not the texts and vectors in them: an equal copy of a list would
  // fail here.
  static void ExpectSharesLists(const NamedPresetApplier& a, const NamedPreset& p) {
    EXPECT_EQ(a.LinkedNames, p.LinkedNames);
    EXPECT_EQ(a.LinkedLabels, p.LinkedLabels);
    EXPECT_EQ(a.PlacedNames, p.PlacedNames);
    EXPECT_EQ(a.PlacedLabels, p.PlacedLabels);
    EXPECT_EQ(a.PlacedOffsets, p.PlacedOffsets);
    EXPECT_EQ(a.PlacedAngles, p.PlacedAngles);
    EXPECT_EQ(a.AnchorNames, p.AnchorNames);
    EXPECT_EQ(a.AnchorOffsets, p.AnchorOffsets);
    EXPECT_EQ(a.AnchorAngles, p.AnchorAngles);
  }

  World world{WorldOptions{0.02, 0}};
};

// Every name and every alias of the table, each on its own object started alone, so the
// shared lists describe it.
TEST_F(NamedPresetApplierTest, EveryNameAndAliasAppliesItsRow) {
  for (const NamedPreset& p : Rows()) {
    // Built in the order the applier uses for its alias list, the row's name first and then its
    // aliases, so it also serves as the expected AliasList below.
    Texts matches{p.Name};
    matches.insert(matches.end(), p.Aliases->begin(), p.Aliases->end());
    for (const std::string& match : matches) {
      SCOPED_TRACE(match);
      auto a = Started(match);
      // PresetName is the row's name even when an alias matched; MatchedName and AppliedMatch keep
      // the text that did match.
      EXPECT_EQ(a->PresetName, p.Name);
      EXPECT_EQ(a->AppliedName, p.Name);
      EXPECT_EQ(a->MatchedName, match);
      EXPECT_EQ(a->AppliedMatch, match);
      EXPECT_EQ(a->PresetCategory, p.Category);
      EXPECT_EQ(a->AppliedCategory, p.Category);
      ExpectSharesLists(*a, p);
      EXPECT_EQ(*NamedPresetApplier::NameList, NamesOf(p.Category));
      EXPECT_EQ(*NamedPresetApplier::AliasList, matches);
    }
  }
}

// What differs from a name or alias in any way matches nothing: the fields stay as the
// scene gave them, nothing is logged, and the lists are rebuilt from those fields.
TEST_F(NamedPresetApplierTest, NearMissesChangeNothing) {
  // Index 17 is row 18 counted from 1. The row must have an alias for front() to be valid, and its
  // name must mix upper and lower case, or one of the two recased forms would be the name itself
  // and match.
  const NamedPreset& row18 = Rows()[17];
  const std::string& alias = row18.Aliases->front();
  std::string upper = row18.Name, lower = row18.Name;
  // The cast to unsigned char is needed because toupper and tolower are undefined for negative
  // char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Texts misses = {upper,          lower,         " " + row18.Name, row18.Name + " ", row18.Name + " (1)",
                        row18.Name + "(Clone)", row18.Name.substr(1), alias + "x", "", "Nothing here"};
  const auto presetList = std::make_shared<const Texts>(Texts{"Kept"});
  for (const std::string& miss : misses) {
    SCOPED_TRACE("[" + miss + "]");
    // Cleared for each miss, so the check for an empty log covers this start alone.
    Log::Clear();
    auto a = Add(miss);
    // These fields are set before the step because the start reads them: the category decides
    // which names are listed, although no row matched.
    a->PresetCategory = row18.Category;
    a->PresetName = "From the scene";
    a->MatchedName = "Earlier";
    a->PlacedNames = presetList;
    // Keeps the holder the component was created with, so the later comparison shows that the
    // start did not even swap it for another list.
    const auto offsets = a->PlacedOffsets;
    world.Step();
    EXPECT_EQ(a->PresetName, "From the scene");
    EXPECT_EQ(a->MatchedName, "Earlier");
    EXPECT_EQ(a->AppliedName, "");
    EXPECT_EQ(a->AppliedMatch, "");
    EXPECT_EQ(a->PlacedNames, presetList);
    EXPECT_EQ(a->PlacedOffsets, offsets);
    EXPECT_TRUE(Log::records().empty());
    EXPECT_EQ(*NamedPresetApplier::NameList, NamesOf(row18.Category));
    // No row is called "From the scene", so the list holds that preset name alone, without
    // aliases.
    EXPECT_EQ(*NamedPresetApplier::AliasList, Texts{"From the scene"});
  }
}

TEST_F(NamedPresetApplierTest, ClassListsFollowTheLastStartAndOldListsStayAsTheyWere) {
  // Rows 17, 132 and 71 lie in three different category groups, so each start has to produce a
  // different name list.
  const NamedPreset &cabinet = Rows()[16], &prop = Rows()[131], &lamp = Rows()[70];
  // Takes a category wherever it differs from the row before. This gives each one once, as the
  // rows of a category stand together.
  Texts categories;
  for (size_t i = 0; i < Rows().size(); ++i)
    if (i == 0 || Rows()[i].Category != Rows()[i - 1].Category) categories.push_back(Rows()[i].Category);
  ASSERT_EQ(categories.size(), 12u);

  EXPECT_FALSE(NamedPresetApplier::CategoryList);  // absent until a first rebuild
  Started(cabinet.Name);
  // Copying the holders keeps the first lists alive after the class has moved on to new ones.
  const PresetTextList firstCategories = NamedPresetApplier::CategoryList;
  const PresetTextList firstNames = NamedPresetApplier::NameList;
  const PresetTextList firstAliases = NamedPresetApplier::AliasList;
  // Copies of the contents, since the holders alone could not show whether a list was edited in
  // place.
  const Texts firstNamesSeen = *firstNames, firstAliasesSeen = *firstAliases;

  for (const NamedPreset* p : {&prop, &lamp}) {
    // Starts by the last alias where there is one; the alias list must still begin with the row's
    // name, not with the text that matched.
    Started(p->Aliases->empty() ? p->Name : p->Aliases->back());
    EXPECT_EQ(*NamedPresetApplier::CategoryList, categories);
    // The first list is still held here, so its address cannot be reused and unequal holders prove
    // a new list.
    EXPECT_NE(NamedPresetApplier::CategoryList, firstCategories);  // replaced, not edited
    EXPECT_EQ(*NamedPresetApplier::NameList, NamesOf(p->Category));
    EXPECT_EQ(NamedPresetApplier::AliasList->front(), p->Name);
    EXPECT_EQ(NamedPresetApplier::AliasList->size(), p->Aliases->size() + 1);
  }
  EXPECT_EQ(*firstCategories, categories);
  EXPECT_EQ(*firstNames, firstNamesSeen);
  EXPECT_EQ(*firstAliases, firstAliasesSeen);
  EXPECT_EQ(*firstAliases, (Texts{cabinet.Name, (*cabinet.Aliases)[0], (*cabinet.Aliases)[1], (*cabinet.Aliases)[2],
                                  (*cabinet.Aliases)[3], (*cabinet.Aliases)[4]}));
}

TEST_F(NamedPresetApplierTest, AppliersOfOneRowShareTheTablesListsAndResetGivesListsOfItsOwn) {
  // The row needs at least one alias, because b is matched through back().
  const NamedPreset& p = Rows()[20];
  auto a = Add(p.Name);
  auto b = Add(p.Aliases->back());
  world.Step();
  ExpectSharesLists(*a, p);
  ExpectSharesLists(*b, p);

  // Reset empties the preset and applied texts but leaves MatchedName, and it gives the applier
  // new empty lists instead of null holders.
  b->Reset();
  EXPECT_EQ(b->MatchedName, p.Aliases->back());
  for (const std::string* t : {&b->PresetCategory, &b->PresetName, &b->AppliedCategory, &b->AppliedName,
                               &b->AppliedMatch})
    EXPECT_EQ(*t, "");
  for (const PresetTextList* l : {&b->LinkedNames, &b->LinkedLabels, &b->PlacedNames, &b->PlacedLabels,
                                  &b->AnchorNames}) {
    // A null holder has to stop the test here, before the next line dereferences it.
    ASSERT_TRUE(*l);
    EXPECT_TRUE((*l)->empty());
  }
  for (const PresetVectorList* l : {&b->PlacedOffsets, &b->PlacedAngles, &b->AnchorOffsets, &b->AnchorAngles}) {
    ASSERT_TRUE(*l);
    EXPECT_TRUE((*l)->empty());
  }
  // Added after the only step so far, so c is reset before it has started and is the one applier
  // that starts in the step below.
  auto c = Add("Matches nothing");
  c->Reset();
  // Both lists are empty, yet the holders differ: each Reset makes its own lists instead of
  // handing out one shared empty list.
  EXPECT_NE(b->PlacedNames, c->PlacedNames);
  EXPECT_NE(b->PlacedOffsets, c->PlacedOffsets);
  ExpectSharesLists(*a, p);  // the table's lists are untouched

  // A start without a match after a reset: all categories, no names, one empty alias entry.
  world.Step();
  EXPECT_EQ(NamedPresetApplier::CategoryList->size(), 12u);
  EXPECT_TRUE(NamedPresetApplier::NameList->empty());
  EXPECT_EQ(*NamedPresetApplier::AliasList, Texts{""});
}

TEST(NamedPresetTableProbe, HoldsTheTableItselfAndLogsOnce) {
  World world{WorldOptions{0.02, 0}};
  auto probe = GameObject::Create("Probe")->AddComponent<NamedPresetTableProbe>();
  // Three steps, so a message logged on each step instead of at the start would give three
  // records.
  world.Step(3);
  EXPECT_EQ(probe->Presets, NamedPresetTable::Presets());
  EXPECT_EQ(probe->Presets->size(), 151u);
  // Must stop on failure, as the next line reads the first record.
  ASSERT_EQ(Log::records().size(), 1u);
  EXPECT_EQ(Log::records()[0].text, NamedPresetTableProbe::kMessage);
}

}  // namespace
