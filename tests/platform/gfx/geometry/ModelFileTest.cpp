// Model files (".x" text, ".tvm"/".tva" as glTF binary) and the actor timeline.

#include <gtest/gtest.h>

#include "platform/gfx/geometry/ActorAnimation.h"
#include "platform/gfx/geometry/ModelFile.h"
#include "tests/support/Expect3D.h"
#include "tests/support/Files.h"

using namespace platform::gfx;

namespace {

using velmor::test::ExpectNear;

// Two groups with distinct texture-coordinate sets and colours, one triangle off the z = 0 plane
// so that a lost mirror shows.
MeshGeometry TwoGroups() {
  MeshGeometry g;
  g.groupNames = {"Wall", "Roof"};
  g.AddQuad({0, 0, 1}, {0, 2, 1}, {2, 2, 1}, {2, 0, 1}, 0);
  g.AddTriangle({0, 2, 0}, {1, 3, 0.5f}, {2, 2, 0}, 1, {0.125f, 0.25f}, {0.5f, 0.75f}, {1, 0});
  for (std::size_t i = 0; i < g.vertices.size(); ++i) {
    g.vertices[i].uv1 = {0.0625f * static_cast<float>(i), 0.5f};
    g.vertices[i].color = 0xFF000000u | static_cast<std::uint32_t>(i * 40);
  }
  g.Changed();
  return g;
}

std::vector<Vec3> TriangleCorners(const MeshGeometry& g, int group) {
  std::vector<Vec3> out;
  for (const MeshTriangle& t : g.triangles)
    if (t.group == group)
      for (auto v : t.v) out.push_back(g.vertices[v].position);
  return out;
}

// Root bone at the origin, arm bone one unit up, turning 90 degrees about z over 30 frames.
ModelData ArmModel() {
  ModelData m;
  m.bones.push_back({"Root", -1, Mat4::Identity(), Mat4::Identity()});
  m.bones.push_back({"Arm", 0, Translation({0, 1, 0}), Mat4::Identity()});
  std::vector<Mat4> rest = RestGlobals(m.bones);
  for (auto i = 0u; i < m.bones.size(); ++i) Inverse(rest[i], m.bones[i].offset);
  m.geometry.groupNames = {"Body"};
  m.geometry.AddQuad({1, 1, 0}, {1, 1.5f, 0}, {2, 1.5f, 0}, {2, 1, 0}, 0);  // rides on the arm
  for (MeshVertex& v : m.geometry.vertices) {
    v.bones[0] = 1;
    v.weights[0] = 1;
  }
  m.geometry.skinned = true;
  AnimationClip wave;
  wave.name = "Wave";
  wave.lengthFrames = 30;
  BoneTrack t;
  t.bone = 1;
  t.rotation = {{0, Quat::Identity()}, {30, QuatFromAxisAngle({0, 0, 1}, kPi / 2)}};
  wave.tracks.push_back(t);
  m.clips.push_back(wave);
  return m;
}

}  // namespace

TEST(ModelFile, MeshRoundTripKeepsGroupsVerticesAndTriangles) {
  ModelData m;
  m.geometry = TwoGroups();
  std::string bytes, error;
  ASSERT_TRUE(WriteModel(m, bytes, error)) << error;
  ModelData back;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kGlb, back, error)) << error;
  ASSERT_EQ(back.geometry.GroupCount(), 2);
  EXPECT_EQ(back.geometry.groupNames[0], "Wall");
  EXPECT_EQ(back.geometry.groupNames[1], "Roof");
  EXPECT_EQ(back.geometry.TriangleCount(), 3);
  EXPECT_EQ(back.geometry.VertexCount(), 9);  // nothing joined
  for (int grp = 0; grp < 2; ++grp) {
    auto a = TriangleCorners(m.geometry, grp), b = TriangleCorners(back.geometry, grp);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i], 1e-6f);
  }
  // Winding survives: face normals agree.
  for (int t = 0; t < 3; ++t) ExpectNear(m.geometry.FaceNormal(t), back.geometry.FaceNormal(t));
  // Both texture-coordinate sets and the colours, vertex by vertex in triangle order.
  for (int t = 0; t < 3; ++t)
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& a = m.geometry.vertices[m.geometry.triangles[t].v[k]];
      const MeshVertex& b = back.geometry.vertices[back.geometry.triangles[t].v[k]];
      EXPECT_NEAR(a.uv0.x, b.uv0.x, 1e-6f);
      EXPECT_NEAR(a.uv0.y, b.uv0.y, 1e-6f);
      EXPECT_NEAR(a.uv1.x, b.uv1.x, 1e-6f);
      EXPECT_NEAR(a.uv1.y, b.uv1.y, 1e-6f);
      EXPECT_EQ(a.color, b.color);
      ExpectNear(a.normal, b.normal);
    }
}

TEST(ModelFile, ActorRoundTripKeepsBonesSkinAndAnimation) {
  ModelData m = ArmModel();
  std::string bytes, error;
  ASSERT_TRUE(WriteModel(m, bytes, error)) << error;
  ModelData back;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kGlb, back, error)) << error;
  ASSERT_EQ(back.bones.size(), 2u);
  EXPECT_EQ(back.bones[0].name, "Root");
  EXPECT_EQ(back.bones[1].name, "Arm");
  EXPECT_EQ(back.bones[1].parent, 0);
  ASSERT_EQ(back.clips.size(), 1u);
  EXPECT_EQ(back.clips[0].name, "Wave");
  EXPECT_NEAR(back.clips[0].lengthFrames, 30, 1e-3f);
  EXPECT_TRUE(back.geometry.skinned);

  auto model = std::make_shared<ModelData>(back);
  ActorAnimator anim;
  anim.Reset(model);
  anim.SetKeyFrame(30);
  std::vector<BonePose> pose = anim.LocalPose();
  Mat4 arm = PoseMatrix(pose[1]) * PoseMatrix(pose[0]);
  // The arm's x axis now points up.
  ExpectNear(TransformNormal({1, 0, 0}, arm), {0, 1, 0});
}

TEST(ModelFile, EmptyModelsAndLoneSkeletonsRoundTrip) {
  std::string bytes, error;
  ModelData empty, back;
  ASSERT_TRUE(WriteModel(empty, bytes, error)) << error;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kGlb, back, error)) << error;
  EXPECT_EQ(back.geometry.GroupCount(), 0);
  EXPECT_TRUE(back.bones.empty());

  // A skeleton with its animations only (what an animation export writes), one root at rest.
  ModelData arm = ArmModel();
  arm.geometry = MeshGeometry{};
  ASSERT_TRUE(WriteModel(arm, bytes, error)) << error;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kGlb, back, error)) << error;
  ASSERT_EQ(back.bones.size(), 2u);
  EXPECT_EQ(back.bones[0].name, "Root");
  ASSERT_EQ(back.clips.size(), 1u);
}

TEST(ModelFile, DirectXFileGivesBonesGroupsAndAnimation) {
  std::string bytes = velmor::test::ReadFile(velmor::test::Fixture("models/arm.x"));
  ASSERT_FALSE(bytes.empty());
  ModelData m;
  std::string error;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kX, m, error)) << error;
  EXPECT_EQ(m.geometry.GroupCount(), 2);
  EXPECT_EQ(m.geometry.TriangleCount(), 4);
  // The file's coordinates stand as written (left-handed, z not mirrored); the hand's quad sits
  // where its frames put it.
  Box b = m.geometry.LocalBox();
  ExpectNear(b.min, {-1, 0, 0});
  ExpectNear(b.max, {3.5f, 2.25f, 0});
  // Front face towards -z, as the file winds it.
  EXPECT_LT(m.geometry.FaceNormal(0).z, 0);
  std::vector<std::string> names;
  for (const BoneData& bone : m.bones) names.push_back(bone.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Arm"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Hand"), names.end());
  ASSERT_EQ(m.clips.size(), 1u);
  EXPECT_EQ(m.clips[0].name, "Wave");
  EXPECT_NEAR(m.clips[0].lengthFrames, 30, 1e-3f);
}

TEST(ModelFile, DirectXMaterialsColoursSkinAndKeysOfEveryKind) {
  std::string bytes = velmor::test::ReadFile(velmor::test::Fixture("models/rich.x"));
  ModelData m;
  std::string error;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kX, m, error)) << error;
  // One group per material the faces use; the quad is split in two, the line is dropped.
  ASSERT_EQ(m.geometry.GroupCount(), 2);
  EXPECT_EQ(m.geometry.TriangleCountOfGroup(0), 2);
  EXPECT_EQ(m.geometry.TriangleCountOfGroup(1), 1);
  // Vertex colours, the second texture-coordinate set, and skin weights summing to one.
  const MeshVertex& first = m.geometry.vertices[0];
  EXPECT_EQ(first.color, 0xFFFF0000u);
  const MeshVertex& top = m.geometry.vertices[5];
  EXPECT_EQ(top.color, 0x8000FF00u);
  EXPECT_NEAR(top.uv1.x, 0.25f, 1e-6f);
  const MeshVertex& shared = m.geometry.vertices[2];
  EXPECT_NEAR(shared.weights[0] + shared.weights[1], 1.0f, 1e-6f);
  EXPECT_NEAR(shared.weights[0], 0.5f, 1e-6f);
  // The skin's offset matrix stands for the bone's; ticks are counted at 4800 a second.
  ASSERT_EQ(m.bones.size(), 2u);
  EXPECT_NEAR(m.bones[1].offset.m[3][1], -2, 1e-6f);
  ASSERT_EQ(m.clips.size(), 1u);
  EXPECT_NEAR(m.clips[0].lengthFrames, 30, 1e-4f);
  ASSERT_EQ(m.clips[0].tracks.size(), 2u);
  // Matrix keys are taken apart into position, rotation and scale.
  const BoneTrack& root = m.clips[0].tracks[1];
  ASSERT_EQ(root.scale.size(), 2u);
  EXPECT_NEAR(root.scale[1].frame, 15, 1e-4f);
  ExpectNear(root.scale[1].value, {2, 2, 2});
  ExpectNear(root.position[1].value, {1, 1, 1});
}

TEST(ModelFile, UnreadableInputFailsWithAMessage) {
  struct Case {
    const char* name;
    std::string bytes;
    ModelFormat format;
  };
  std::string truncated = velmor::test::ReadFile(velmor::test::Fixture("models/broken.x"));
  std::vector<Case> cases{
      {"empty", "", ModelFormat::kX},
      {"text as glb", "not a model at all", ModelFormat::kGlb},
      {"x without frames", truncated, ModelFormat::kX},
      {"random bytes as x", std::string(64, '\x7f'), ModelFormat::kX},
      {"glb header only", std::string("glTF\x02\0\0\0\x0c\0\0\0", 12), ModelFormat::kGlb}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelData m;
    std::string error;
    EXPECT_FALSE(ReadModel(c.bytes, c.format, m, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m.geometry.GroupCount(), 0);
  }
}

TEST(ModelFile, FaceIndicesOutsideTheVertexListAreDropped) {
  std::string bytes = velmor::test::ReadFile(velmor::test::Fixture("models/badindex.x"));
  ModelData m;
  std::string error;
  ASSERT_TRUE(ReadModel(bytes, ModelFormat::kX, m, error)) << error;
  for (const MeshTriangle& t : m.geometry.triangles)
    for (auto v : t.v) EXPECT_LT(v, m.geometry.vertices.size());
}

TEST(ActorAnimator, TimelinePlaysLoopsFinishesAndRanges) {
  auto model = std::make_shared<ModelData>(ArmModel());
  ActorAnimator a;
  a.Reset(model);
  ASSERT_EQ(a.RangeCount(), 1);
  EXPECT_EQ(a.RangeByName("Wave"), 0);
  EXPECT_FLOAT_EQ(a.RangeLength(0), 31);

  a.SetAnimation(0);
  a.Play(1.0f);
  a.Advance(0.5f);  // 15 frames
  EXPECT_NEAR(a.KeyFrame(), 15, 1e-4f);
  a.Advance(0.75f);  // loops: 37.5 -> 7.5
  EXPECT_NEAR(a.KeyFrame(), 7.5f, 1e-4f);
  EXPECT_FALSE(a.Finished());

  a.SetLoop(false);
  a.Advance(2.0f);
  EXPECT_TRUE(a.Finished());
  EXPECT_NEAR(a.KeyFrame(), 30, 1e-4f);
  a.Play(2.0f);  // a finished animation starts over
  EXPECT_NEAR(a.KeyFrame(), 0, 1e-4f);
  a.Advance(0.25f);
  EXPECT_NEAR(a.KeyFrame(), 15, 1e-4f);
  a.Pause();
  a.Advance(1.0f);
  EXPECT_NEAR(a.KeyFrame(), 15, 1e-4f);
  a.Stop();
  EXPECT_NEAR(a.KeyFrame(), 0, 1e-4f);

  int half = a.AddRange(0, 10, 20, "Half");
  EXPECT_EQ(half, 1);
  EXPECT_EQ(a.RangeByName("Half"), 1);
  EXPECT_FLOAT_EQ(a.RangeLength(half), 11);
  a.SetAnimation(half);
  EXPECT_NEAR(a.KeyFrame(), 10, 1e-4f);
  EXPECT_TRUE(a.RenameRange(half, "Middle"));
  EXPECT_EQ(a.RangeByName("Half"), -1);
  EXPECT_TRUE(a.DeleteRange(half));
  EXPECT_EQ(a.AddRange(half, 0, 1, "x"), -1);
  EXPECT_EQ(a.AddRange(0, 0, 1, "Next"), 2);  // numbers are not reused
}

TEST(ActorAnimator, BlendFadesFromTheOldPose) {
  ModelData m = ArmModel();
  AnimationClip still;
  still.name = "Still";
  still.lengthFrames = 10;
  m.clips.push_back(still);
  auto model = std::make_shared<ModelData>(m);
  ActorAnimator a;
  a.Reset(model);
  a.SetAnimation(0);
  a.SetKeyFrame(30);  // arm turned 90 degrees
  a.Play(1);
  a.BlendTo(1, 1.0f);  // to the rest pose over one second
  a.Advance(0.5f);
  Quat q = a.LocalPose()[1].rotation;
  // Half way: 45 degrees.
  EXPECT_NEAR(std::fabs(q.z), std::sin(kPi / 8), 1e-3f);
  a.Advance(0.6f);
  EXPECT_NEAR(a.LocalPose()[1].rotation.z, 0, 1e-5f);
  EXPECT_EQ(a.Current(), 1);
}
