#pragma once
// Small box worlds for the sight tests: a flat grid of tiles (tile (x, z) centred on world
// (x + 0.5, z + 0.5)), static boxes in the graphics engine's physics world standing on height 0,
// soldiers placed on tiles with a facing and a stance, and three team tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/GraphicsTestSupport.h"

namespace velmor::test {

class SightWorldTest : public GraphicsTest, public GridWorld {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(800, 600, 1);
    BeginWorld();
    // The game's engine reference, lent without ownership: the sight rays go through it.
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine_.get(), [](auto*) {});
    Use(std::vector<std::string>(12, std::string(40, '.')));
    VelmorLineOfSightManager::FinalizeTeamVisibility(3);
    // The player plays team 1, whose view the level shows.
    auto player = std::make_shared<VelmorPlayer>();
    player->Team = 1;
    VelmorGame::CurrentPlayer = player;
  }
  void TearDown() override {
    // Soldiers list each other only weakly; the level and the grid hold them.
    EndWorld();
    bodies_.clear();
    meshes_.clear();
    VelmorGame::GraphicsEngine.reset();
    GraphicsTest::TearDown();
  }

  // A static box of the given size with its base centred at (x, 0, z).
  void Box(float x, float z, float width, float height, float depth) {
    auto mesh = engine_->CreateBox(width, height, depth, 0);
    mesh->TVMeshHandle->SetPosition(x, height / 2.0f, z);
    bodies_.push_back(engine_->CreateStaticBodyFromMesh(*mesh, 0, 0));
    meshes_.push_back(mesh);
  }

  // A soldier of the level on tile (x, z) facing `direction` in `stance`.
  std::shared_ptr<VelmorActor> Soldier(const std::string& name, int x, int z, int team,
                                       int direction, int stance = VelmorActor::STANCE_STANDING) {
    auto actor = Place(name, x, z, team, 0);
    actor->StandardDirection = direction;
    actor->Stance = stance;
    return actor;
  }

  // Moves a soldier onto another tile (the grid's and its own record of where it stands).
  void MoveTo(VelmorActor& actor, int x, int z) {
    if (actor.PathNode) actor.PathNode->Actor.reset();
    actor.PathNode = grid_->GetNode(x, z);
    actor.XPos = static_cast<float>(x) + 0.5f;
    actor.ZPos = static_cast<float>(z) + 0.5f;
  }

  static std::shared_ptr<VelmorLOSActorEntry> Entry(int team, const VelmorActor& actor) {
    return VelmorLineOfSightManager::GetEntry(team, actor);
  }
  static int Seeing(int team, const VelmorActor& actor) {
    auto entry = Entry(team, actor);
    return entry ? entry->NumberOfActors : 0;
  }
  static int Remembering(int team, const VelmorActor& actor) {
    auto entry = Entry(team, actor);
    return entry ? entry->NumberOfUnseenActors : 0;
  }

  std::vector<std::shared_ptr<VelmorStaticBody>> bodies_;
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes_;
};

}  // namespace velmor::test
