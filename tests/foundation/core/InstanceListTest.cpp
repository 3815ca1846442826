/*
 * Exercises a list whose elements carry their own link, so the list refers to objects that live on
 * the stack or in unique_ptrs and does not own them. Elements leave by unlinking or by being
 * destroyed, without a call on the list. Three tests change the list from inside a ForEach
 * callback, which is where the order of steps in the walk matters.
 */
#include "foundation/core/InstanceList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using velmor::InstanceList;
using velmor::ListLink;

namespace {

struct Item {
  explicit Item(int v) : value(v) {}
  int value;
  // Built with the address of the Item that holds it, which is how a walk can hand out Items
  // although PushBack receives only links.
  ListLink<Item> link{this};
};

std::vector<int> Values(const InstanceList<Item>& list) {
  std::vector<int> out;
  for (Item* i : list.ToVector()) out.push_back(i->value);
  return out;
}

}  // namespace

TEST(InstanceList, KeepsInsertionOrderAndRemovesInConstantTime) {
  InstanceList<Item> list;
  Item a(1), b(2), c(3);
  list.PushBack(a.link);
  list.PushBack(b.link);
  list.PushFront(c.link);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2}));
  b.link.Unlink();
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1}));
  EXPECT_FALSE(b.link.Linked());
  EXPECT_EQ(list.Size(), 2u);
}

// The inner scope ends while temp is still linked, so its destruction alone must take it out;
// otherwise the list would keep a dangling pointer.
TEST(InstanceList, DestroyedElementLeavesItsList) {
  InstanceList<Item> list;
  Item keep(1);
  list.PushBack(keep.link);
  {
    Item temp(2);
    list.PushBack(temp.link);
    EXPECT_EQ(list.Size(), 2u);
  }
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

TEST(InstanceList, MovingALinkBetweenListsUnlinksItFirst) {
  InstanceList<Item> a, b;
  Item x(1);
  a.PushBack(x.link);
  // No Unlink comes first: pushing a linked element moves it, since one link can be in one list at
  // a time.
  b.PushBack(x.link);
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(b.Size(), 1u);
  EXPECT_EQ(x.link.List(), &b);
}

TEST(InstanceList, CopiedObjectIsNotInTheList) {
  InstanceList<Item> list;
  Item a(1);
  list.PushBack(a.link);
  Item copy = a;
  EXPECT_FALSE(copy.link.Linked());
  EXPECT_EQ(list.Size(), 1u);
}

// The walk must survive the visited element, a later element, or an earlier one leaving the list
// (and being destroyed) during the visit.
TEST(InstanceList, WalkSurvivesRemovalDuringTheVisit) {
  struct Case {
    const char* name;
    // In "next", visiting 2 destroys 3, so the walk must go on to 4. In "earlier", 1 has already
    // been visited when 3 removes it, so all four values are still seen.
    int removeWhenVisiting;  // value whose visit triggers removal
    int removed;             // value removed
    std::vector<int> visited;
  };
  const Case cases[] = {
      {"self", 2, 2, {1, 2, 3, 4}},
      {"next", 2, 3, {1, 2, 4}},
      {"earlier", 3, 1, {1, 2, 3, 4}},
      {"last", 1, 4, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstanceList<Item> list;
    std::vector<std::unique_ptr<Item>> items;
    for (int v = 1; v <= 4; ++v) {
      items.push_back(std::make_unique<Item>(v));
      list.PushBack(items.back()->link);
    }
    std::vector<int> visited;
    list.ForEach([&](Item& it) {
      visited.push_back(it.value);
      // Value v is stored at index v - 1. In the "self" case this destroys the element being
      // visited, so `it` must not be touched afterwards.
      if (it.value == c.removeWhenVisiting) items[c.removed - 1].reset();
    });
    EXPECT_EQ(visited, c.visited);
    EXPECT_EQ(list.Size(), 3u);
  }
}

TEST(InstanceList, NestedWalksBothSurviveRemoval) {
  InstanceList<Item> list;
  std::vector<std::unique_ptr<Item>> items;
  for (int v = 1; v <= 3; ++v) {
    items.push_back(std::make_unique<Item>(v));
    list.PushBack(items.back()->link);
  }
  int outer = 0, inner = 0;
  list.ForEach([&](Item&) {
    ++outer;
    list.ForEach([&](Item& it) {
      ++inner;
      // Runs while the outer walk stands on 1, so the element destroyed is the one the outer walk
      // would visit next.
      if (it.value == 2) items[1].reset();
    });
  });
  EXPECT_EQ(outer, 2);      // 1 and 3: 2 left during the first outer visit
  EXPECT_EQ(inner, 3 + 2);  // 1,2,3 then 1,3
}

TEST(InstanceList, ElementsAddedDuringAWalkAreVisited) {
  InstanceList<Item> list;
  Item a(1), b(2);
  list.PushBack(a.link);
  std::vector<int> visited;
  list.ForEach([&](Item& it) {
    visited.push_back(it.value);
    // b joins while the last element is being visited, so the walk may not settle that it is
    // finished before the callback returns.
    if (it.value == 1) list.PushBack(b.link);
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
}

TEST(InstanceList, SortIsStable) {
  struct Keyed {
    std::string key;
    int order;
    ListLink<Keyed> link{this};
  };
  InstanceList<Keyed> list;
  Keyed items[] = {{"b", 0}, {"a", 1}, {"b", 2}, {"a", 3}};
  for (Keyed& k : items) list.PushBack(k.link);
  list.Sort([](const Keyed& x, const Keyed& y) { return x.key < y.key; });
  std::vector<int> order;
  for (Keyed* k : list.ToVector()) order.push_back(k->order);
  // The two "a" items keep their order (1, 3), then the two "b" items (0, 2).
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
  items[3].link.Unlink();  // links still consistent after the sort
  EXPECT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.Last()->order, 2);
}
