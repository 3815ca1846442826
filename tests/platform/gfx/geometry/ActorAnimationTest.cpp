// The actor's animation clips made lean: keys the sampling gives back from their neighbours go,
// and the clip plays the same poses.

#include "platform/gfx/geometry/ActorAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gfx/geometry/ModelFile.h"

using namespace platform::gfx;

namespace {

// One bone, one clip of 30 frames: a slide along x that stops at frame 20 and then rises, and a
// quarter turn about z with a key on its way and one off it.
std::shared_ptr<ModelData> Slide() {
  auto model = std::make_shared<ModelData>();
  model->bones.push_back(BoneData{"Arm", -1, Mat4::Identity(), Mat4::Identity()});
  AnimationClip clip;
  clip.name = "Slide";
  clip.lengthFrames = 30;
  BoneTrack track;
  track.bone = 0;
  track.position = {
      {0, {0, 0, 0}}, {10, {1, 0, 0}}, {20, {2, 0, 0}}, {25, {2, 0.5f, 0}}, {30, {2, 1, 0}}};
  const Quat quarter = QuatFromAxisAngle({0, 0, 1}, 1.5707964f);
  track.rotation = {{0, Quat::Identity()},
                    {10, Slerp(Quat::Identity(), quarter, 1.0f / 3.0f)},
                    {20, Slerp(Quat::Identity(), quarter, 2.0f / 3.0f)},
                    {25, QuatFromAxisAngle({1, 0, 0}, 0.3f)},
                    {30, quarter}};
  track.scale = {{0, {1, 1, 1}}, {30, {1, 1, 1}}};
  clip.tracks.push_back(track);
  model->clips.push_back(clip);
  return model;
}

std::vector<BonePose> PoseAt(const std::shared_ptr<const ModelData>& model, float frame) {
  ActorAnimator animator;
  animator.Reset(model);
  animator.SetAnimation(0);
  animator.SetKeyFrame(frame);
  return animator.LocalPose();
}

TEST(ActorAnimation, KeysTheirNeighboursGiveBackAreDroppedAndThePosesStay) {
  const auto before = Slide();
  auto after = std::make_shared<ModelData>(*before);
  EXPECT_EQ(DropRedundantKeys(after->clips[0], 1e-5f), 3);
  const BoneTrack& track = after->clips[0].tracks[0];
  // The slide's middle key and the rise's, and the turn's first key on its way; the corner at
  // frame 20, the turn's key before the one off its way, that one and every track's ends stay.
  ASSERT_EQ(track.position.size(), 3u);
  EXPECT_EQ(track.position[1].frame, 20.0f);
  ASSERT_EQ(track.rotation.size(), 4u);
  EXPECT_EQ(track.rotation[1].frame, 20.0f);
  EXPECT_EQ(track.scale.size(), 2u);
  for (float frame = 0; frame <= 30; frame += 0.5f) {
    const BonePose a = PoseAt(before, frame)[0];
    const BonePose b = PoseAt(after, frame)[0];
    EXPECT_NEAR(a.translation.x, b.translation.x, 1e-4f) << frame;
    EXPECT_NEAR(a.translation.y, b.translation.y, 1e-4f) << frame;
    EXPECT_NEAR(std::abs(Dot(a.rotation, b.rotation)), 1.0f, 1e-4f) << frame;
  }
  // A second pass finds nothing more.
  EXPECT_EQ(DropRedundantKeys(after->clips[0], 1e-5f), 0);
}

}  // namespace
