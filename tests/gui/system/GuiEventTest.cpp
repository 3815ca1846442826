// The GUI event queue: order, peeking and popping, its bound, and the events' text.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"
#include "gui/system/qnGUIEvent.h"
#include "tests/support/FreshState.h"

namespace velmor::test {
namespace {

using GuiEventTest = FreshStateTest;

// The data values 1 and 2 act as tags that show first in, first out. Pop and Peek both give null
// on an empty queue, before the first event and again after the last.
TEST_F(GuiEventTest, EventsComeOutInTheOrderTheyWereMade) {
  EXPECT_EQ(qnGUIEvent::Pop(), nullptr);
  EXPECT_EQ(qnGUIEvent::Peek(), nullptr);
  // The returned pointer is dropped, so the queue itself has to keep the event until it is popped.
  qnGUIEvent::Create(qnGUIEvent::EVENT_GADGETACTION, nullptr, 1, 0, 0, 0);
  qnGUIEvent::Create(qnGUIEvent::EVENT_WINDOWCLOSE, nullptr, 2, 0, 0, 0);
  // Peek must leave the event in place: the length is still 2 afterwards and the next Pop gives
  // the same data.
  EXPECT_EQ(qnGUIEvent::Peek()->data, 1);
  EXPECT_EQ(qnGUIEvent::QueueLength(), 2u);
  EXPECT_EQ(qnGUIEvent::Pop()->data, 1);
  EXPECT_EQ(qnGUIEvent::Pop()->data, 2);
  EXPECT_EQ(qnGUIEvent::Pop(), nullptr);
}

TEST_F(GuiEventTest, TheQueueNobodyReadsIsBounded) {
  // Ten more than the queue holds. With i counting from 0, events 0 to 9 are pushed out and 10 is
  // the oldest left.
  const int made = static_cast<int>(qnGUIEvent::MaxQueued) + 10;
  for (int i = 0; i < made; ++i)
    qnGUIEvent::Create(qnGUIEvent::EVENT_GADGETACTION, nullptr, i, 0, 0, 0);
  EXPECT_EQ(qnGUIEvent::QueueLength(), qnGUIEvent::MaxQueued);
  EXPECT_EQ(qnGUIEvent::Pop()->data, 10);  // the oldest went first
}

TEST_F(GuiEventTest, AnEventNamesItselfAndDoesNotKeepItsGadgetAlive) {
  auto gadget = std::make_shared<VelmorScriptableObject>();
  auto event = qnGUIEvent::Create(qnGUIEvent::EVENT_GADGETACTION, gadget.get(), 1, 2, 3, 4, "Quit");
  EXPECT_EQ(event->toString(), "GadgetAction: data=1, mods=2, x=3, y=4, extra=\"Quit\"");
  EXPECT_EQ(event->source.lock(), gadget);
  // This drops the only owner, so the event's weak link must come back empty.
  gadget.reset();
  EXPECT_EQ(event->source.lock(), nullptr);
  EXPECT_EQ(qnGUIEvent::Name(qnGUIEvent::EVENT_MENUACTION), "MenuAction");
  EXPECT_EQ(qnGUIEvent::Name(7), "Unknown Event, id=7");
  EXPECT_EQ(qnGUIEvent::Create(7, nullptr, 0, 0, 0, 0)->toString(),
            "Unknown Event, id=7: data=0, mods=0, x=0, y=0, extra=\"\"");
}

}  // namespace
}  // namespace velmor::test
