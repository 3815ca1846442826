// The class-wide handle table of script-visible objects: who keeps an object alive, and which
// numbers give no object.

#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/VelmorScriptableObject.h"

namespace velmor::test {
namespace {

class Thing : public VelmorScriptableObject {};

TEST(ScriptableObjectTest, TheHandleTableKeepsObjectsAliveUntilDestroy) {
  std::weak_ptr<Thing> watch;
  int handle;
  {
    auto thing = std::make_shared<Thing>();
    watch = thing;
    handle = thing->GetIntHandle();
    EXPECT_EQ(thing->GetIntHandle(), handle);
  }
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(VelmorScriptableObject::FromIntHandle(handle).get(), watch.lock().get());
  watch.lock()->Destroy();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(VelmorScriptableObject::FromIntHandle(handle), nullptr);

  // An object not owned by a shared_ptr leaves the table when it is deleted.
  int local;
  {
    Thing onStack;
    local = onStack.GetIntHandle();
    EXPECT_EQ(VelmorScriptableObject::FromIntHandle(local).get(), &onStack);
  }
  EXPECT_EQ(VelmorScriptableObject::FromIntHandle(local), nullptr);
  EXPECT_EQ(VelmorScriptableObject::FromIntHandle(0), nullptr);
  EXPECT_EQ(VelmorScriptableObject::FromIntHandle(-3), nullptr);
}

}  // namespace
}  // namespace velmor::test
