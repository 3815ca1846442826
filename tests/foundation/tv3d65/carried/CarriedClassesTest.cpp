/*
 * Checks that landscapes, mini meshes, paths and game controllers hand back through their getters
 * what their setters stored. Most objects are made through a scene, and each wrapper refers to its
 * object by handle.
 */
#include <gtest/gtest.h>

#include "foundation/tv3d65/carried/CTVGameController.h"
#include "foundation/tv3d65/carried/CTVLandscape.h"
#include "foundation/tv3d65/carried/CTVMiniMesh.h"
#include "foundation/tv3d65/carried/CTVPath.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "platform/gfx/core/Carried.h"

namespace gfx = platform::gfx;

namespace {

TEST(CarriedClassesTest, SettersAreReadBackByTheirGetters) {
  auto scene = CTVScene::create();
  auto land = scene->CreateLandscape("Hills");
  land->SetPosition(1, 2, 3);
  EXPECT_EQ(land->GetPosition().y, 2);
  EXPECT_EQ(land->getName(), "Hills");
  land->SetTag("north");
  EXPECT_EQ(land->GetTag(), "north");
  land->SetTextureEx(2, 17, 0);
  EXPECT_EQ(land->GetTextureEx(2, 0), 17);
  // A texture is kept per index, so one that was not set answers 0.
  EXPECT_EQ(land->GetTextureEx(1, 0), 0);

  auto mini = scene->CreateMiniMesh(10, "Grass");
  mini->SetPosition(4, 5, 6, 3);
  EXPECT_EQ(mini->GetPosition(3).z, 6);
  // Positions belong to single instances: the last argument of SetPosition chose 3, and 2 keeps
  // its zero.
  EXPECT_EQ(mini->GetPosition(2).z, 0);
  auto copy = mini->Duplicate("Grass2");
  EXPECT_NE(copy->WrapperHandle, mini->WrapperHandle);
  // The duplicate has its own handle but starts with the original's instance positions.
  EXPECT_EQ(copy->GetPosition(3).x, 4);

  auto path = scene->CreatePath();
  // AddPathNode returns the new node's index, counted from 0.
  EXPECT_EQ(path->AddPathNode(MakeVector3(0, 0, 0)), 0);
  EXPECT_EQ(path->AddPathNode(MakeVector3(1, 0, 0)), 1);
  EXPECT_EQ(path->GetNodeCount(), 2);

  auto pad = CTVGameController::Create();
  cTV_JOYSTATE2 state = pad->GetControllerStateAdvanced();
  EXPECT_EQ(state.aslider1, 0);
  EXPECT_EQ(pad->IsConnected(), 0);
  int handle = pad->WrapperHandle;
  pad.reset();
  // Releasing the last pointer to a created controller also removes its object from the table.
  EXPECT_FALSE(gfx::CarriedTable(gfx::ObjectKind::GameController)->Contains(handle));
}

}  // namespace
