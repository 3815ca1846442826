// Which reader a model file meets: the loader called (the engine picks it by the file's extension)
// or, for the generic actor loader, the extension itself decides; content that does not match is
// refused with a line in the engine's log. Only a name without an extension, as the memory
// sources made from archives have, is judged by its content.

#include <gtest/gtest.h>

#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/geometry/ModelFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;

namespace {

class ModelFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = gfx::CreateEngine();
    scene_ = CTVScene::create();
    gfx::EngineLog::SetFile(dir_.File("GEDebug.txt"));
  }
  void TearDown() override {
    scene_->DestroyAllMeshes();
    scene_->DestroyAllActors();
    gfx::DestroyEngine(engine_);
    gfx::EngineLog::Close();
  }

  velmor::test::TempDir dir_;
  int engine_ = 0;
  std::shared_ptr<CTVScene> scene_;
};

// One quad in one group, as glTF binary.
std::string GlbQuad() {
  gfx::ModelData m;
  m.geometry.groupNames = {"Floor"};
  m.geometry.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, 0);
  m.geometry.Changed();
  std::string bytes, error;
  EXPECT_TRUE(gfx::WriteModel(m, bytes, error)) << error;
  return bytes;
}

TEST_F(ModelFormat, ExtensionDecidesAndMismatchedContentIsRefusedWithALogLine) {
  const std::string glb = GlbQuad();
  const std::string x = velmor::test::ReadFile(velmor::test::Fixture("models/arm.x"));
  const std::string glbSource =
      gfx::MemorySources::RegisterNew(gfx::ByteBuffer(glb.begin(), glb.end()));
  const std::string xSource = gfx::MemorySources::RegisterNew(gfx::ByteBuffer(x.begin(), x.end()));
  enum Loader { kMeshTvm, kMeshX, kActorTva, kActorByName };
  struct Case {
    const char* name;
    Loader loader;
    std::string file;  // a file of that name is written with `bytes`, unless it is a memory source
    const std::string* bytes;
    const char* logged;  // null: it loads
  };
  const std::string kMismatch = "content does not match its extension: ";
  std::vector<Case> cases{
      {"mesh .tvm", kMeshTvm, "floor.tvm", &glb, nullptr},
      {"mesh .x", kMeshX, "arm.x", &x, nullptr},
      {"actor .tva", kActorTva, "floor.tva", &glb, nullptr},
      {"actor by name, .tva", kActorByName, "floor2.tva", &glb, nullptr},
      {"actor by name, upper-case .X", kActorByName, "arm2.X", &x, nullptr},
      {"memory source of glTF", kActorByName, glbSource, nullptr, nullptr},
      {"memory source of DirectX", kActorByName, xSource, nullptr, nullptr},
      {"DirectX named .tvm", kMeshTvm, "arm.tvm", &x,
       "Mesh load failed: cannot read \"{}\": content does not match its extension: DirectX data "
       "where glTF binary was expected"},
      {"glTF named .x", kMeshX, "floor.x", &glb,
       "Mesh load failed: cannot read \"{}\": content does not match its extension: glTF binary "
       "data where DirectX was expected"},
      {"DirectX named .tva", kActorTva, "arm.tva", &x,
       "Actor load failed: cannot read \"{}\": content does not match its extension"},
      {"glTF by name .x", kActorByName, "floor3.x", &glb,
       "Actor load failed: cannot read \"{}\": content does not match its extension"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.file;
    if (c.bytes) {
      file = dir_.File(c.file);
      velmor::test::WriteFile(file, *c.bytes);
    }
    int ok = 0, groups = 0;
    if (c.loader == kMeshTvm || c.loader == kMeshX) {
      auto mesh = scene_->CreateMeshBuilder(c.name);
      ok = c.loader == kMeshTvm ? mesh->LoadTVM(file) : mesh->LoadXFile(file);
      groups = mesh->GetGroupCount();
    } else {
      auto actor = scene_->CreateActor(c.name);
      ok = c.loader == kActorTva ? actor->LoadTVA(file) : actor->Load(file);
      groups = actor->GetGroupCount();
    }
    const std::string log = velmor::test::ReadFile(dir_.File("GEDebug.txt"));
    if (!c.logged) {
      EXPECT_EQ(ok, 1);
      EXPECT_GT(groups, 0);
      EXPECT_EQ(log.find(file), std::string::npos) << log;
    } else {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(groups, 0);
      std::string line = c.logged;
      line.replace(line.find("{}"), 2, file);
      EXPECT_NE(log.find(line), std::string::npos) << log;
    }
  }
  gfx::MemorySources::Unregister(glbSource);
  gfx::MemorySources::Unregister(xSource);
}

}  // namespace
