// Every script function the game's scripts may call is registered under its name. The names come
// from a plain list (tests/fixtures/script/function_names.txt); those whose engine classes are not
// part of the game yet are listed below and must still be missing, so the list shrinks as they
// land. VELMOR_PRINT_SCRIPT_FUNCTIONS=1 prints every registered function
// (scripts/list-script-functions).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/ScriptTestSupport.h"

namespace velmor::test {
namespace {

// Binding types whose engine classes other work brings: every name with these prefixes (none
// left now; the list stays for the next binding type written ahead of its class).
const std::vector<std::string> kNotYetPrefixes;

bool NotYet(const std::string& name) {
  for (const std::string& prefix : kNotYetPrefixes) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

class FunctionNamesTest : public ScriptTest {
 protected:
  std::set<std::string> Registered() {
    Run("RegisteredNames = {} "
        "for k, v in pairs(_G) do "
        "  if type(v) == 'function' and type(k) == 'string' and k:find('^Velmor') then "
        "    RegisteredNames[#RegisteredNames + 1] = k end end "
        "table.sort(RegisteredNames) "
        "RegisteredNameText = table.concat(RegisteredNames, '\\n')");
    std::set<std::string> names;
    std::istringstream lines(Global("RegisteredNameText"));
    for (std::string line; std::getline(lines, line);) names.insert(line);
    return names;
  }
};

TEST_F(FunctionNamesTest, EveryListedFunctionIsRegisteredButThoseStillToCome) {
  const std::set<std::string> registered = Registered();
  std::istringstream listed(ReadFile(Fixture("script/function_names.txt")));
  int count = 0;
  for (std::string name; std::getline(listed, name);) {
    if (name.empty()) continue;
    ++count;
    if (NotYet(name)) {
      EXPECT_EQ(registered.count(name), 0u) << name << " is registered now: take it off the list";
    } else {
      EXPECT_EQ(registered.count(name), 1u) << name << " is not registered";
    }
  }
  EXPECT_EQ(count, 464);
  if (const char* print = std::getenv("VELMOR_PRINT_SCRIPT_FUNCTIONS"); print && *print == '1') {
    for (const std::string& name : registered) std::printf("%s\n", name.c_str());
  }
}

}  // namespace
}  // namespace velmor::test
