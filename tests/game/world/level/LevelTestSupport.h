#pragma once
// Levels for the level tests: a program folder to write level files into, a level object whose
// turn-end answer the test sets, and the comparison of two objects' shared base attributes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "tests/support/DemoData.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {

inline std::string DemoDataFolder() {
  return DemoDataCopy();
}

// A level object with no class of its own: it keeps what the base keeps, and answers the turn-end
// question as told.
class TestObject : public VelmorBaseObject {
 public:
  explicit TestObject(const std::string& name, int type = OBJECTTYPE_ENTITY) {
    Name = name;
    ObjectType = type;
  }
  int IsHappyToEndTurn(int /*longWait*/) override { return Happy; }
  int ForceTurnEnd() override {
    ++Forced;
    return 0;
  }
  int Destroy() override {
    ++Destroyed;
    return VelmorBaseObject::Destroy();
  }
  int Happy = 1;
  int Forced = 0;
  int Destroyed = 0;
};

// The shared base attributes of two objects are the same.
inline void ExpectSameBase(VelmorBaseObject& a, VelmorBaseObject& b) {
  SCOPED_TRACE(a.getName());
  EXPECT_EQ(a.getName(), b.getName());
  EXPECT_EQ(a.ObjectType, b.ObjectType);
  EXPECT_EQ(a.XPos, b.XPos);
  EXPECT_EQ(a.YPos, b.YPos);
  EXPECT_EQ(a.ZPos, b.ZPos);
  EXPECT_EQ(a.XOrientation, b.XOrientation);
  EXPECT_EQ(a.YOrientation, b.YOrientation);
  EXPECT_EQ(a.ZOrientation, b.ZOrientation);
  EXPECT_EQ(a.WOrientation, b.WOrientation);
  EXPECT_EQ(a.XScale, b.XScale);
  EXPECT_EQ(a.YScale, b.YScale);
  EXPECT_EQ(a.ZScale, b.ZScale);
  EXPECT_EQ(a.StandardDirection, b.StandardDirection);
  EXPECT_EQ(a.ShadowCastingEnabled, b.ShadowCastingEnabled);
  EXPECT_EQ(a.ShadowReceivingEnabled, b.ShadowReceivingEnabled);
}

// The names of a level's objects in map order, joined by spaces.
inline std::string Names(const VelmorLevel& level) {
  std::string names;
  for (const auto& [name, object] : level.ObjectList) names += (names.empty() ? "" : " ") + name;
  return names;
}

// A program folder (working and base folder, archive set, debug log) for level files.
class LevelTest : public ProgramFolderTest {
 protected:
  // The level read from text written at `relative`, with no script.
  std::shared_ptr<VelmorLevel> Read(const std::string& relative, const std::string& text) {
    Put(relative, text);
    return VelmorLevel::ImportFromFile(relative, "");
  }
};

}  // namespace velmor::test
