// The fading messages' timers.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/content/VelmorFadingMessage.h"

namespace velmor::test {
namespace {

// The messages are static and outlive a test, so each test calls Initialize first and counts on
// starting without a message left from the one before.
class FadingMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { VelmorFadingMessage::Initialize(nullptr); }
};

TEST_F(FadingMessageTest, ANewTextGetsTheFullTimeFromItsOwnDisplay) {
  VelmorFadingMessage::Display("first");
  VelmorFadingMessage::Update(4.0f);
  VelmorFadingMessage::Display("second");
  // The second text has now used 4.9 of its 5 seconds. Had it kept the first text's timer, 4.0 +
  // 4.9 = 8.9 would already have ended it.
  VelmorFadingMessage::Update(4.9f);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "second");
  VelmorFadingMessage::Update(0.1f);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "");
  EXPECT_EQ(VelmorFadingMessage::SmallActive, 0);
}

TEST_F(FadingMessageTest, TheBigMessageHidesItsWindowAfterThreeSeconds) {
  VelmorFadingMessage::BigDisplay("Turn 2", "Player Control");
  EXPECT_EQ(VelmorFadingMessage::BigWindowVisible, 1);
  EXPECT_EQ(VelmorFadingMessage::BigWindowCaption, "Turn 2");
  VelmorFadingMessage::Update(2.5f);
  EXPECT_EQ(VelmorFadingMessage::BigCaption, "Player Control");
  // 2.5 + 0.5 is exactly 3, so reaching the limit is enough to expire the message.
  VelmorFadingMessage::Update(0.5f);
  EXPECT_EQ(VelmorFadingMessage::BigCaption, "");
  EXPECT_EQ(VelmorFadingMessage::BigWindowVisible, 0);
  EXPECT_EQ(VelmorFadingMessage::BigWindowEnabled, 0);
}

TEST_F(FadingMessageTest, PausedStepsOfLengthZeroDoNotExpireMessages) {
  VelmorFadingMessage::Display("held");
  // A timer that counted calls instead of elapsed seconds would run out here.
  for (int i = 0; i < 1000; ++i) VelmorFadingMessage::Update(0.0f);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "held");
}

}  // namespace
}  // namespace velmor::test
