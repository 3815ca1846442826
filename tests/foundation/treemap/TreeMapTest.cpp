/*
 * Checks a sorted string-keyed tree and two maps that file shared items under backslash-separated
 * paths. tTreeMap keeps categories apart from entries, while in tSimpleTreeMap one node is both.
 * tTreeMap can be reached in two ways, by path through the categories and through a flat list in
 * insertion order, and many tests compare the two after a rename, replacement or removal. Each
 * node also stores its parent's path as text, which has to follow when a category above it is
 * renamed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/binarytree/BinaryTree.h"
#include "foundation/core/Error.h"
#include "foundation/treemap/TreeMap.h"

namespace {

struct Item {
  std::string label;
};

using Map = tTreeMap<Item>;

std::shared_ptr<Item> MakeItem(const std::string& label) {
  return std::make_shared<Item>(Item{label});
}

// Labels come out in the order of the flat list, not by name, so this helper shows which entries
// are still listed even when no path leads to them.
std::vector<std::string> ListLabels(Map& map) {
  std::vector<std::string> out;
  for (auto* e : map.ToList().ToVector()) out.push_back(e->Entry->label);
  return out;
}

TEST(BinaryTree, OrdersKeysAsUtf16CodeUnitsAndReplacesOnInsert) {
  tBinaryTree<std::shared_ptr<int>> tree;
  // U+FF21 (fullwidth A, EF BC A1) sorts after U+1F600 (a surrogate pair in UTF-16).
  for (const char* k : {"b", "B", "ba", "\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "a", ""}) {
    tree.Insert(k, std::make_shared<int>(1));
  }
  // In UTF-8 bytes EF is less than F0, which would swap the last two keys. In UTF-16 the emoji
  // starts with the unit D83D, which is less than FF21.
  std::vector<std::string> want = {"", "B", "a", "b", "ba", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"};
  EXPECT_EQ(tree.Keys(), want);

  tree.Insert("a", nullptr);  // replaces, and an empty value is not counted
  // Count takes in every key, Size only those with a value: seven keys, of which "a" now holds
  // null, give 7 and 6.
  EXPECT_EQ(tree.Count(), 7u);
  EXPECT_EQ(tree.Size(), 6);
  EXPECT_TRUE(tree.Contains("a"));
  // A missing key gives null just like a key stored with null; only Contains tells them apart.
  EXPECT_EQ(tree.ValueForKey("missing"), nullptr);
  EXPECT_TRUE(tree.Remove("a"));
  EXPECT_FALSE(tree.Remove("a"));
  EXPECT_EQ(tree.Count(), 6u);
}

TEST(TreeMap, FindCategoryIgnoresLeadingTrailingAndDoubledSeparators) {
  Map map;
  auto rifles = map.InsertCategoryPath("Weapons\\Rifles");
  ASSERT_NE(rifles, nullptr);
  // path is the parent's location with a separator at both ends and leaves out the node's own
  // name; FullPath joins the two.
  EXPECT_EQ(rifles->path, "\\Weapons\\");
  EXPECT_EQ(rifles->name, "Rifles");
  for (const char* p : {"Weapons\\Rifles", "\\Weapons\\Rifles\\", "Weapons\\\\Rifles"}) {
    EXPECT_EQ(map.FindCategory(p), rifles.get()) << p;
  }
  // With no segment left after splitting, the search ends where it began, at the root.
  EXPECT_EQ(map.FindCategory(""), map.root.get());
  EXPECT_EQ(map.FindCategory("\\"), map.root.get());
  EXPECT_EQ(map.FindCategory("Weapons\\Pistols"), nullptr);
  EXPECT_EQ(map.FindCategory("weapons\\rifles"), nullptr);  // names are case-sensitive
}

TEST(TreeMap, InsertCategoryPathCreatesEveryMissingLevel) {
  for (const char* p : {"\\Props\\Crates\\Small\\", "Props\\Crates\\Small"}) {
    Map map;
    auto small = map.InsertCategoryPath(p);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->name, "Small");
    EXPECT_EQ(small->FullPath(), "\\Props\\Crates\\Small");
    EXPECT_EQ(map.FindCategory("Props\\Crates\\Small"), small.get());
    // Props, Crates and Small make 3; the root is not counted.
    EXPECT_EQ(map.CountCategories(), 3);
  }
  Map map;
  map.InsertCategoryPath("Props");
  auto deep = map.InsertCategoryPath("Props\\Crates\\Small");  // Props exists already
  EXPECT_EQ(map.FindCategory("Props\\Crates\\Small"), deep.get());
  EXPECT_EQ(map.CountCategories(), 3);
}

TEST(TreeMap, EntriesKeepInsertionOrderAndPaths) {
  Map map;
  map.InsertCategoryPath("Weapons\\Rifles");
  map.InsertCategoryPath("Armour");
  auto e1 = map.InsertEntry("Weapons\\Rifles", "Zeta", MakeItem("1"));
  map.InsertEntry("Armour", "Alpha", MakeItem("2"));
  map.InsertEntry("", "Middle", MakeItem("3"));
  ASSERT_NE(e1, nullptr);
  // An entry's path is its category's full path plus a closing separator; directly under the root
  // that leaves a single backslash.
  EXPECT_EQ(e1->path, "\\Weapons\\Rifles\\");
  EXPECT_EQ(map.FindTreeEntry("", "Middle")->path, "\\");
  EXPECT_EQ(ListLabels(map), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(map.FindEntry("\\Armour\\", "Alpha")->label, "2");

  // A missing category gives null and leaves the list alone.
  EXPECT_EQ(map.InsertEntry("Nowhere", "X", MakeItem("x")), nullptr);
  EXPECT_EQ(map.InsertEntryAsChild("X", nullptr, MakeItem("x")), nullptr);
  EXPECT_EQ(map.CountEntries(), 3);

  // Replacing a name keeps the old entry listed but unreachable by name.
  map.InsertEntry("Armour", "Alpha", MakeItem("4"));
  EXPECT_EQ(ListLabels(map), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(map.FindEntry("Armour", "Alpha")->label, "4");

  auto it = map.ObjectEnumerator();
  std::vector<std::string> walked;
  while (it.HasNext()) walked.push_back(it.NextObject()->Entry->label);
  EXPECT_EQ(walked, ListLabels(map));

  std::string name = "unchanged", path = "unchanged";
  // The search goes by the item's address, not its label, and writes to both strings only on a
  // hit, so callers must set them beforehand to notice a miss.
  map.FindObject(e1->Entry.get(), name, path);
  EXPECT_EQ(name, "Zeta");
  EXPECT_EQ(path, "\\Weapons\\Rifles\\");
  Item stranger;
  name = path = "unchanged";
  map.FindObject(&stranger, name, path);
  EXPECT_EQ(name, "unchanged");
}

TEST(TreeMap, RenameCategoryRewritesPathsAtEveryDepth) {
  Map map;
  map.InsertCategoryPath("Props\\Crates\\Small");
  map.InsertEntry("Props", "Barrel", MakeItem("a"));
  map.InsertEntry("Props\\Crates\\Small", "Box", MakeItem("b"));
  map.InsertCategoryPath("Boxes2");

  // A rename onto an existing sibling is refused and changes nothing, so two categories never
  // merge this way.
  EXPECT_EQ(map.RenameCategory("", "Props", "Boxes2"), 0);  // name taken
  EXPECT_EQ(map.RenameCategory("", "Missing", "X"), 0);
  ASSERT_EQ(map.RenameCategory("", "Props", "Boxes"), 1);
  EXPECT_EQ(map.FindCategory("Props"), nullptr);
  ASSERT_NE(map.FindCategory("Boxes\\Crates\\Small"), nullptr);
  EXPECT_EQ(map.FindCategory("Boxes\\Crates")->path, "\\Boxes\\");
  for (auto* e : map.ToList().ToVector()) EXPECT_EQ(e->path.rfind("\\Boxes\\", 0), 0u) << e->path;
  // New entries build on the rewritten path too, not on one remembered from before the rename.
  auto later = map.InsertEntry("Boxes\\Crates", "Lid", MakeItem("c"));
  EXPECT_EQ(later->path, "\\Boxes\\Crates\\");

  EXPECT_EQ(map.RenameEntry("Boxes", "Barrel", "Keg"), 1);
  EXPECT_EQ(map.FindEntry("Boxes", "Barrel"), nullptr);
  EXPECT_EQ(map.FindTreeEntry("Boxes", "Keg")->name, "Keg");
  map.InsertEntry("Boxes", "Crate", MakeItem("d"));
  EXPECT_EQ(map.RenameEntry("Boxes", "Keg", "Crate"), 0);  // taken
  EXPECT_EQ(map.RenameEntry("Nowhere", "Keg", "X"), 0);
}

TEST(TreeMap, RemovingAndClearing) {
  Map map;
  map.InsertCategoryPath("A\\B");
  map.InsertCategoryPath("C");
  map.InsertEntry("A", "x", MakeItem("x"));
  map.InsertEntry("A\\B", "y", MakeItem("y"));
  map.InsertEntry("C", "z", MakeItem("z"));

  // Entries of the whole subtree go, here x and y, from the list as well as from the categories,
  // while A and B themselves stay usable.
  map.RemoveCategoryByNode(map.FindCategory("A"));  // emptied, still there
  ASSERT_NE(map.FindCategory("A\\B"), nullptr);
  EXPECT_EQ(map.FindCategory("A")->CountEntries(), 0);
  EXPECT_EQ(ListLabels(map), (std::vector<std::string>{"z"}));

  map.InsertEntry("A\\B", "y2", MakeItem("y2"));
  // Removing by name also takes the category out of its parent, so y2 goes and the path stops
  // resolving.
  map.RemoveCategory("", "A");  // unreachable, entries gone
  EXPECT_EQ(map.FindCategory("A"), nullptr);
  EXPECT_EQ(ListLabels(map), (std::vector<std::string>{"z"}));
  // Removing something already gone has no effect and raises no error; the same holds for the
  // entry below.
  map.RemoveCategory("", "A");  // nothing left to remove
  map.RemoveEntry("C", "z");
  map.RemoveEntry("C", "z");
  EXPECT_EQ(map.CountEntries(), 0);

  map.InsertEntry("C", "w", MakeItem("w"));
  map.InsertEntry("C", "w", MakeItem("w2"));  // the replaced one is cleared too
  // Clear empties the categories but keeps them, so this count must be the same afterwards.
  int categories = map.CountCategories();
  map.Clear();
  EXPECT_EQ(map.CountEntries(), 0);
  EXPECT_EQ(map.CountCategories(), categories);
}

TEST(TreeMap, FirstAvailableNames) {
  Map map;
  auto* root = map.root.get();
  // A free name comes back unchanged; a taken one gets the first free number, counted from 0.
  EXPECT_EQ(root->FirstAvailableEntry("Brush"), "Brush");
  root->InsertEntry("Brush", MakeItem("1"));
  EXPECT_EQ(root->FirstAvailableEntry("Brush"), "Brush0");
  root->InsertEntry("Brush0", MakeItem("2"));
  EXPECT_EQ(root->FirstAvailableEntry("Brush"), "Brush1");
  root->InsertCategory("Cat");
  EXPECT_EQ(root->FirstAvailableCategory("Cat"), "Cat0");

  auto full = root->InsertCategory("Full");
  full->InsertCategory("N");
  // Takes the suffixes 0 to 50000, which is 50001 names besides the bare N, so the search runs
  // past its limit and throws instead of returning a name.
  for (int i = 0; i <= 50000; ++i) full->InsertCategory("N" + std::to_string(i));
  try {
    full->FirstAvailableCategory("N");
    FAIL() << "expected the free-name search to give up";
  } catch (const velmor::RuntimeError& e) {
    EXPECT_STREQ(e.what(),
                 "TOO MANY UNNAMED CATEGORIES IN ONE CATEGORY OF THE BRUSH LIBRARY. OVER 50,000!");
  }
}

// Stands in for a tree view and logs each added node as "parent>child", with a slash after folder
// names, so that one list of strings shows both the order and the nesting of the calls.
class RecordingPopulator : public tTreeMapPopulator {
 public:
  struct ViewNode : tTreeMapPopulatorNode {
    std::string label;
  };
  // Valid only after AddRoot has put the first node into nodes_; front on an empty deque is
  // undefined.
  tTreeMapPopulatorNode* GetRoot() override { return &nodes_.front(); }
  tTreeMapPopulatorNode* AddChild(tTreeMapPopulatorNode* parent, const std::string& name,
                                  void*) override {
    return Add(parent, name);
  }
  tTreeMapPopulatorNode* AddChildFolder(tTreeMapPopulatorNode* parent, const std::string& name,
                                        void*) override {
    return Add(parent, name + "/");
  }
  tTreeMapPopulatorNode* AddRoot(void*) override {
    nodes_.push_back(ViewNode{});
    nodes_.back().label = "root";
    return &nodes_.back();
  }
  std::vector<std::string> calls;

 private:
  tTreeMapPopulatorNode* Add(tTreeMapPopulatorNode* parent, const std::string& name) {
    // The cast relies on the map passing back only nodes it got from this object, all of which are
    // ViewNode.
    calls.push_back(static_cast<ViewNode*>(parent)->label + ">" + name);
    nodes_.push_back(ViewNode{});
    nodes_.back().label = name;
    return &nodes_.back();
  }
  // The map holds pointers to these nodes while more are added. A deque keeps its elements in
  // place on push_back; a vector would move them when it grows.
  std::deque<ViewNode> nodes_;
};

TEST(TreeMap, PopulateVisitsEntriesBeforeSubCategoriesInNameOrder) {
  Map map;
  map.InsertCategoryPath("B\\Inner");
  map.InsertCategoryPath("A");
  map.InsertEntry("", "z", MakeItem("z"));
  map.InsertEntry("", "a", MakeItem("a"));
  map.InsertEntry("B\\Inner", "deep", MakeItem("d"));
  RecordingPopulator view;
  map.NewPopulateTreeView(view);
  // "z" was inserted before "a" and B before A, yet both pairs come out sorted. B's contents
  // follow right after it, so the walk goes depth first.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"root>a", "root>z", "root>A/", "root>B/",
                                                  "B/>Inner/", "Inner/>deep"}));
}

}  // namespace

#include "foundation/treemap/SimpleTreeMap.h"

namespace {

TEST(SimpleTreeMap, NodesAreEntriesAndCategoriesAtOnce) {
  tSimpleTreeMap<Item> map;
  // Weapons gets an item of its own here and then serves as the parent of Rifle; no category has
  // to be created first.
  map.InsertEntry("", "Weapons", MakeItem("w"));
  auto rifle = map.InsertEntry("\\Weapons\\", "Rifle", MakeItem("r"));
  map.InsertEntry("Weapons\\Rifle", "Scope", MakeItem("s"));
  EXPECT_EQ(map.InsertEntry("Nowhere", "X", MakeItem("x")), nullptr);
  EXPECT_EQ(rifle->path, "\\Weapons\\");
  EXPECT_EQ(map.FindEntry("Weapons\\Rifle", "Scope")->label, "s");
  EXPECT_EQ(map.CountEntries(), 3);

  ASSERT_EQ(map.RenameEntry("", "Weapons", "Arms"), 1);
  // Renaming the top node reaches Scope two levels down, and the rifle pointer taken before the
  // rename shows the new path as well.
  EXPECT_EQ(map.FindNode("Arms\\Rifle\\Scope")->path, "\\Arms\\Rifle\\");
  std::string name, path;
  map.FindObject(rifle->Entry.get(), name, path);
  EXPECT_EQ(path, "\\Arms\\");

  EXPECT_EQ(map.root->FirstAvailableName("Arms"), "Arms0");
  // Of three entries, Rifle and Scope below it go, and only Arms remains.
  map.RemoveEntryByNode(map.FindNode("Arms\\Rifle"));  // takes Scope with it
  EXPECT_EQ(map.CountEntries(), 1);
  map.Clear();
  EXPECT_EQ(map.CountEntries(), 0);
  // Clear drops the nodes themselves, unlike tTreeMap, whose categories outlive it.
  EXPECT_EQ(map.FindNode("Arms"), nullptr);
}

}  // namespace
