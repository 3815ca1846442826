// An entity on the tiles of its own level: the tiles it blocks, its use tile and the tiles it
// frees when it goes are those of the level it is placed in, whichever level is being played; an
// entity never placed frees none.

#include <gtest/gtest.h>

#include <memory>

#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/FlatGrid.h"
#include "tests/support/FreshState.h"

namespace velmor::test {
namespace {

class EntityLevelTest : public FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    played_ = Level();
    other_ = Level();
    VelmorGame::CurrentLevel = played_;
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    FreshStateTest::TearDown();
  }

  static std::shared_ptr<VelmorLevel> Level() {
    auto level = std::make_shared<VelmorLevel>();
    level->PathSystem = FlatGrid(3, 3);
    return level;
  }
  // A crate that blocks tile (1, 1) alone.
  static std::shared_ptr<VelmorGeneralEntity> Crate() {
    auto crate = std::make_shared<VelmorGeneralEntity>();
    crate->setName("Crate");
    crate->ObstructPaths = 1;
    crate->StaticBoxMin = {-0.4f, 0.0f, -0.4f};
    crate->StaticBoxMax = {0.4f, 0.8f, 0.4f};
    crate->SetPosition(1.5f, 0.0f, 1.5f);
    return crate;
  }
  static int Blocked(const VelmorLevel& level) {
    return level.PathSystem->GetNode(1, 1)->OccupiedByEntity;
  }

  std::shared_ptr<VelmorLevel> played_, other_;
};

TEST_F(EntityLevelTest, AnEntityOfAnotherLevelBlocksAndFreesTheTilesOfItsOwn) {
  auto crate = Crate();
  other_->AddObject(crate);
  crate->PlotInPathSystem(1);
  EXPECT_EQ(Blocked(*other_), 1);
  EXPECT_EQ(Blocked(*played_), 0);
  EXPECT_EQ(crate->GetUseNode(1), other_->PathSystem->GetNode(1, 1));

  // Something of the played level blocks its own tile (1, 1): the crate's going leaves it so.
  played_->PathSystem->GetNode(1, 1)->OccupiedByEntity = 1;
  crate->Destroy();
  EXPECT_EQ(Blocked(*other_), 0);
  EXPECT_EQ(Blocked(*played_), 1);
}

TEST_F(EntityLevelTest, AnEntityNeverPlacedFreesNoTileOfThePlayedLevel) {
  played_->PathSystem->GetNode(1, 1)->OccupiedByEntity = 1;
  auto crate = Crate();
  crate->Destroy();
  EXPECT_EQ(Blocked(*played_), 1);
  // Until it is placed an entity stands on the played level's tiles.
  auto loose = Crate();
  EXPECT_EQ(loose->GetUseNode(1), played_->PathSystem->GetNode(1, 1));
  // With no level at all it has no tile, and going frees nothing.
  VelmorGame::CurrentLevel.reset();
  EXPECT_EQ(loose->GetUseNode(1), nullptr);
  EXPECT_EQ(loose->PlotInPathSystem(1), 0);
  loose->Destroy();
}

}  // namespace
}  // namespace velmor::test
