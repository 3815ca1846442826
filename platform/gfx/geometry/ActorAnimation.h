#pragma once
// The animation timeline of an actor: named animation ranges over the clips of its model, the
// playing state (range, key frame, speed, loop, pause), a cross-fade to another range, a second
// blended layer, and the pose (bone transforms) that results. Time comes from outside (Advance):
// the actor feeds it the step clock, so a test that steps the clock gets the same poses every run.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/geometry/ModelFile.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct AnimationRange {
  std::string name;
  int clip = 0;     // source clip of the model
  float start = 0;  // key frames of that clip
  float end = 0;
  bool alive = true;  // deleted ranges keep their number (identities are not reused)
};

// Translation, rotation, scale of one bone.
struct BonePose {
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

// Drops the keys of the clip's tracks that the keys either side of them give back by the sampling's
// own interpolation (within `tolerance`), so the clip plays the same poses; a track's first and
// last keys stay. Returns the number of keys dropped.
int DropRedundantKeys(AnimationClip& clip, float tolerance);

class ActorAnimator {
 public:
  // One range per clip of the model, named after the clip.
  void Reset(std::shared_ptr<const ModelData> model);
  // Another form of the same model (the same bones and clips, in the same order, their keys or
  // vertices reworked): the ranges and the playing state stay.
  void ReplaceModel(std::shared_ptr<const ModelData> model) { model_ = std::move(model); }
  const ModelData* Model() const { return model_.get(); }

  // --- Ranges ---------------------------------------------------------------------------
  // Number of range numbers handed out (deleted ones included).
  int RangeCount() const { return static_cast<int>(ranges_.size()); }
  int LiveRangeCount() const;
  bool IsRange(int id) const;
  const AnimationRange* Range(int id) const;
  // A new range over [start, end] of the source range's clip; -1 when the source is unknown.
  int AddRange(int source, float start, float end, const std::string& name);
  bool DeleteRange(int id);
  bool RenameRange(int id, const std::string& name);
  bool SetRange(int id, float start, float end);
  // First live range of that name (exact), -1 when none.
  int RangeByName(const std::string& name) const;
  // Number of key frames the range spans (end - start + 1; 0 for an unknown range).
  float RangeLength(int id) const;
  // Ranges copied from another animator whose bones are matched by name: each becomes a new clip
  // and range here. Returns the number of ranges added.
  int ImportRanges(const ModelData& other, const std::vector<int>& clipIndices);

  // --- Playing --------------------------------------------------------------------------
  // Selects a range without blending; the key frame goes to its start.
  void SetAnimation(int id);
  int Current() const { return current_; }
  void Play(float speed);
  void Stop();
  void Pause();
  bool Playing() const { return playing_; }
  float Speed() const { return speed_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  // Fades from the current pose to the range over `seconds`; the range then plays on.
  void BlendTo(int id, float seconds);
  // Plays only [start, end] of the current range.
  void SetCustomRange(float start, float end);
  void SetKeyFrame(float frame);
  float KeyFrame() const { return frame_; }
  bool Finished() const;

  // Second layer, mixed over the first with its weight.
  void SetBlendedAnimation(int id);
  int BlendedAnimation() const { return blended_.range; }
  void PlayBlended(float speed);
  void PauseBlended();
  void StopBlended();
  void SetBlendedWeight(float w) { blendedWeight_ = w; }
  void SetBlendedLoop(bool loop) { blended_.loop = loop; }
  void SetBlendedKeyFrame(float f) { blended_.frame = f; }
  float BlendedKeyFrame() const { return blended_.frame; }
  bool BlendedFinished() const;

  // Moves the timeline on by `seconds` of the step clock.
  void Advance(float seconds);
  // Changes every time the pose may have changed.
  std::uint64_t PoseVersion() const { return poseVersion_; }

  // --- Pose -----------------------------------------------------------------------------
  // Local bone poses for the current state (rest pose where no track drives a bone).
  std::vector<BonePose> LocalPose() const;

 private:
  struct Layer {
    int range = -1;
    float frame = 0;
    float speed = 1;
    bool playing = false;
    bool loop = true;
    bool finished = false;
    float customStart = 0, customEnd = -1;  // custom sub-range when customEnd >= customStart
  };
  void Step(Layer& layer, float seconds);
  void Sample(int range, float frame, std::vector<BonePose>& out) const;
  float StartOf(const Layer& l) const;
  float EndOf(const Layer& l) const;

  std::shared_ptr<const ModelData> model_;
  std::vector<AnimationClip> extraClips_;  // imported clips, after the model's own
  std::vector<AnimationRange> ranges_;
  int current_ = -1;
  float frame_ = 0;
  float speed_ = 1;
  bool playing_ = false;
  bool loop_ = true;
  bool finished_ = false;
  float customStart_ = 0, customEnd_ = -1;

  // Cross-fade source (a frozen pose) and progress.
  std::vector<BonePose> fadeFrom_;
  float fadeTime_ = 0, fadeDuration_ = 0;

  Layer blended_;
  float blendedWeight_ = 0;
  std::uint64_t poseVersion_ = 1;

  const AnimationClip* Clip(int index) const;
};

// Local matrix of a pose, scale then rotation then translation.
Mat4 PoseMatrix(const BonePose& p);
BonePose MixPoses(const BonePose& a, const BonePose& b, float t);

}  // namespace platform::gfx
