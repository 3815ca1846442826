/*
 * Collects reset functions as static objects are constructed and later runs them in a computed
 * order. Each ClassStateReset constructor appends to one process-wide vector; a reset request
 * copies the entries without their functions, has OrderStateResets sort them, and calls the
 * functions through the indexes it returns. Those indexes are positions in the registration
 * vector, so the copy must keep its order. Sorting ranks the entries by layer and name, then holds
 * back each one until its declared predecessors are out.
 */
#include "foundation/core/ClassStateRegistry.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>

#include "foundation/core/Error.h"

namespace velmor {
namespace {

struct Registration {
  StateResetEntry entry;
  void (*reset)();
};

// Filled while static objects are constructed, before anything can ask for a reset.
std::vector<Registration>& Registrations() {
  // Local to the function so that it exists at the first registration, whichever source file's
  // static objects are constructed first.
  static std::vector<Registration> registrations;
  return registrations;
}

std::vector<StateResetEntry> Entries() {
  std::vector<StateResetEntry> entries;
  entries.reserve(Registrations().size());
  for (const Registration& r : Registrations()) entries.push_back(r.entry);
  return entries;
}

}  // namespace

ClassStateReset::ClassStateReset(const char* name, StateLayer layer, void (*reset)(),
                                 std::initializer_list<const char*> after) {
  Registrations().push_back({{name, layer, {after.begin(), after.end()}}, reset});
}

std::vector<std::size_t> OrderStateResets(const std::vector<StateResetEntry>& entries) {
  const std::size_t count = entries.size();
  // The order that holds where nothing is declared: highest layer first, then by name.
  std::vector<std::size_t> byRank(count);
  std::iota(byRank.begin(), byRank.end(), std::size_t{0});
  std::stable_sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) {
    const StateResetEntry& x = entries[a];
    const StateResetEntry& y = entries[b];
    return x.layer != y.layer ? x.layer > y.layer : x.name < y.name;
  });
  // The inverse of byRank: for byRank {2, 0, 1} it is {1, 2, 0}, so entry 2 has rank 0.
  std::vector<std::size_t> rank(count);
  for (std::size_t r = 0; r < count; ++r) rank[byRank[r]] = r;

  // Names may repeat; an entry then waits for every other one of its layer that bears the name.
  std::multimap<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < count; ++i) byName.emplace(entries[i].name, i);
  std::vector<std::vector<std::size_t>> followers(count);
  std::vector<std::size_t> waitingFor(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    for (const std::string& name : entries[i].after) {
      const auto [first, last] = byName.equal_range(name);
      for (auto it = first; it != last; ++it) {
        const std::size_t j = it->second;
        if (entries[j].layer > entries[i].layer) continue;  // a higher layer has run already
        if (entries[j].layer < entries[i].layer) {
          throw RuntimeError("Class-wide reset \"" + entries[i].name + "\" cannot run after \"" +
                             name + "\": that one is of a lower layer and runs later");
        }
        // A name listed twice is added and counted twice, so the count still reaches zero. An
        // entry naming itself never gets there and is reported as a circle.
        followers[j].push_back(i);
        ++waitingFor[i];
      }
    }
  }

  // Always the first by rank among those whose predecessors have run.
  std::set<std::size_t> ready;
  for (std::size_t i = 0; i < count; ++i) {
    if (waitingFor[i] == 0) ready.insert(rank[i]);
  }
  std::vector<std::size_t> order;
  order.reserve(count);
  while (!ready.empty()) {
    // The set holds ranks, not indexes, so its first element is the next to run. With A after C,
    // and B free, B and C start ready and the order is B, C, A.
    const std::size_t i = byRank[*ready.begin()];
    ready.erase(ready.begin());
    order.push_back(i);
    for (std::size_t f : followers[i]) {
      if (--waitingFor[f] == 0) ready.insert(rank[f]);
    }
  }
  if (order.size() < count) {
    std::string names;
    for (std::size_t i : byRank) {
      // Entries that only wait behind a circle are still counted as waiting, so they are listed
      // too.
      if (waitingFor[i] == 0) continue;
      names += names.empty() ? "\"" : ", \"";
      names += entries[i].name + "\"";
    }
    throw RuntimeError("Class-wide resets wait on each other in a circle: " + names);
  }
  return order;
}

std::vector<std::string> ClassWideResetOrder() {
  const std::vector<StateResetEntry> entries = Entries();
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (std::size_t i : OrderStateResets(entries)) names.push_back(entries[i].name);
  return names;
}

void ResetClassWideState() {
  // The order is complete before the first reset runs, so an ordering error leaves all state
  // untouched.
  for (std::size_t i : OrderStateResets(Entries())) Registrations()[i].reset();
  platform::os::ResetPlatformState();
}

}  // namespace velmor
