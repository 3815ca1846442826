#pragma once
// What a saved class's reader and writer make of the shipped data and the saved-game fixtures,
// held against what they made when the fixture was taken (tests/fixtures/fields/): a change to how
// a class reads or writes its element cannot pass unseen. The files to read are named from the
// tree's root ("data/Levels/Demo/Level.xml"); each one's fixture is tests/fixtures/fields/<kind>/
// and its name.
//
// After a deliberate change of a format, run the tests with VELMOR_WRITE_FIELDS_FIXTURES set and
// the fixtures are written again from the code as it stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {

// The file of the source tree, by its path from the root.
inline std::string TreeFile(const std::string& relative) {
  return std::string(VELMOR_FIXTURE_DIR) + "/../../" + relative;
}

// `written` is the fixture's text for the file `relative` of the kind; on a difference, the first
// line that differs is shown.
inline void ExpectWrittenAsBefore(const std::string& kind, const std::string& relative,
                                  const std::string& written) {
  const std::string fixture = "fields/" + kind + "/" + relative;
  if (std::getenv("VELMOR_WRITE_FIELDS_FIXTURES")) {
    WriteFile(Fixture(fixture), written);
    return;
  }
  const std::string before = ReadFile(Fixture(fixture));
  ASSERT_FALSE(before.empty()) << "no fixture " << fixture;
  if (written == before) return;
  const auto [at, unused] =
      std::mismatch(written.begin(), written.end(), before.begin(), before.end());
  const std::size_t start = written.rfind('\n', static_cast<std::size_t>(at - written.begin()));
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  const auto lineAt = [from](const std::string& text) {
    return text.substr(from, text.find('\n', from) - from);
  };
  ADD_FAILURE() << relative << " is not written as " << fixture << " holds it; first difference:\n"
                << "now:    " << lineAt(written) << "\nbefore: " << lineAt(before);
}

}  // namespace velmor::test
