// Key responses over the game's steps: the hold callback runs in every step the key is down, the
// first included, the hit callback once in the step the key comes up; a disabled response fires
// nothing and picks up from the key's state when enabled again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/tactics/VelmorKeyResponseManager.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "platform/os/Clock.h"
#include "tests/support/FreshState.h"
#include "tests/support/ManualClock.h"

namespace velmor::test {
namespace {

constexpr int kKey = 57;

struct KeyCase {
  const char* name;
  std::string downs;  // per step: '1' key down, '0' up
  std::string fired;  // per step: 'h' hold, 'H' hit, '.' nothing
};

class KeyResponseTest : public FreshStateTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void TearDown() override {
    VelmorGUIKeyboard::KeyState.fill(0);
    VelmorGUIKeyboard::PreviousKeyState.fill(0);
    FreshStateTest::TearDown();
  }
  // One game step: the keyboard's tables move on, then the responses run.
  char Step(bool down) {
    platform::os::Clock::Advance(1.0 / 30.0);
    VelmorGUIKeyboard::PreviousKeyState[kKey] = VelmorGUIKeyboard::KeyState[kKey];
    VelmorGUIKeyboard::KeyState[kKey] = down ? 1 : 0;
    fired_ = '.';
    VelmorKeyResponseManager::UpdateAll();
    return fired_;
  }
  std::shared_ptr<VelmorKeyResponse> Make(int key) {
    auto r = VelmorKeyResponseManager::CreateResponse(key);
    r->SetOnHitCallback([this] { return Fire('H'); });
    r->SetOnHoldCallback([this] { return Fire('h'); });
    return r;
  }
  int Fire(char c) {
    fired_ = fired_ == '.' ? c : '!';  // '!' marks two callbacks in one step
    return 0;
  }

  char fired_ = '.';
  ManualClock clock_{10.0};
};

TEST_P(KeyResponseTest, CallbacksFollowTheKeyStepByStep) {
  Make(kKey);
  std::string fired;
  for (char d : std::string(GetParam().downs)) fired += Step(d == '1');
  EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyResponseTest,
                         ::testing::Values(KeyCase{"Tap", "0100", ".hH."},
                                           KeyCase{"Held", "011110", ".hhhhH"},
                                           KeyCase{"TwoTaps", "1010", "hHhH"},
                                           KeyCase{"Untouched", "000", "..."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyResponseTest, ADisabledResponseFiresNothingAndOthersKeysAreIgnored) {
  auto r = Make(kKey);
  Make(kKey + 1);  // another key, never pressed
  std::string fired;
  fired += Step(true);
  r->Disable();
  EXPECT_EQ(r->Enabled, 0);
  fired += Step(true);
  fired += Step(false);
  r->Enable();
  fired += Step(true);
  fired += Step(false);
  EXPECT_EQ(fired, "h..hH");
  // A response without callbacks, or for a code outside the tables, is harmless.
  VelmorKeyResponseManager::CreateResponse(kKey);
  VelmorKeyResponseManager::CreateResponse(300);
  VelmorKeyResponseManager::CreateResponse(-1);
  EXPECT_EQ(Step(true), 'h');
  EXPECT_EQ(VelmorKeyResponseManager::Responses().size(), 5u);
}

}  // namespace
}  // namespace velmor::test
