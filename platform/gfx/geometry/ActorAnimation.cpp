/*
 * Turns a model's animation clips into bone poses over time. Ranges name stretches of key frames
 * within clips; a main timeline and a second blended layer each play one, and LocalPose samples
 * both, mixes them by weight and then applies any running cross-fade. Step moves either layer:
 * Advance packs the main timeline's separate fields into a Layer for it and copies the result
 * back. Code that changes which frame or range is shown raises poseVersion_, which tells callers
 * to rebuild what they derived from the pose. The key thinning at the top works on a clip alone
 * and touches no animator.
 */
#include "platform/gfx/geometry/ActorAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::gfx {

namespace {

// Keys must be sorted by frame. Before the first key and after the last the end values hold; a
// channel without keys gives the fallback, which Sample sets to the value already in the pose.
template <class T, class Mix>
T SampleKeys(const std::vector<Key<T>>& keys, float frame, const T& fallback, Mix mix) {
  if (keys.empty()) return fallback;
  if (frame <= keys.front().frame) return keys.front().value;
  if (frame >= keys.back().frame) return keys.back().value;
  // Finds the first key later than the frame. The two checks above put the frame strictly between
  // the ends, so both this key and the one before it exist. With keys at 10 and 20, frame 15 gives
  // t = 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                             [](float f, const Key<T>& k) { return f < k.frame; });
  const Key<T>& b = *it;
  const Key<T>& a = *(it - 1);
  float span = b.frame - a.frame;
  float t = span > 0 ? (frame - a.frame) / span : 0.0f;
  return mix(a.value, b.value, t);
}

// The tolerance applies to each axis on its own, not to the distance.
bool Near(const Vec3& a, const Vec3& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}
// q and -q are the same turn.
bool Near(const Quat& a, const Quat& b, float tolerance) {
  const auto within = [tolerance](const Quat& p, const Quat& q) {
    return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
           std::fabs(p.z - q.z) <= tolerance && std::fabs(p.w - q.w) <= tolerance;
  };
  return within(a, b) || within(a, Quat{-b.x, -b.y, -b.z, -b.w});
}

// Keeps a key only where interpolating from the last key kept to the key after it misses it, or
// misses any key dropped since the last kept one.
template <class T, class Mix>
int DropKeys(std::vector<Key<T>>& keys, float tolerance, Mix mix) {
  // The first and last keys always stay, so fewer than three leave nothing to drop.
  if (keys.size() < 3) return 0;
  std::vector<Key<T>> kept{keys.front()};
  std::size_t anchor = 0;
  for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
    const Key<T>& from = keys[anchor];
    const Key<T>& to = keys[i + 1];
    const float span = to.frame - from.frame;
    bool redundant = span > 0;
    // Every key since the anchor is tested again against the longer span, so small errors cannot
    // add up. For values 0, 1, 2 at frames 0, 1, 2 the middle key is given back exactly and goes.
    for (std::size_t j = anchor + 1; redundant && j <= i; ++j) {
      const float t = (keys[j].frame - from.frame) / span;
      redundant = Near(mix(from.value, to.value, t), keys[j].value, tolerance);
    }
    // The span from the anchor to this key already passed on the previous turn, when this key was
    // the far end, so keeping it here leaves the dropped keys within tolerance.
    if (!redundant) {
      kept.push_back(keys[i]);
      anchor = i;
    }
  }
  kept.push_back(keys.back());
  const int dropped = static_cast<int>(keys.size() - kept.size());
  keys = std::move(kept);
  return dropped;
}

}  // namespace

int DropRedundantKeys(AnimationClip& clip, float tolerance) {
  // These must stay the same mixes that Sample uses, or the tolerance would be measured against a
  // motion that is never played.
  const auto lerp = [](const Vec3& a, const Vec3& b, float u) { return Lerp(a, b, u); };
  const auto slerp = [](const Quat& a, const Quat& b, float u) { return Slerp(a, b, u); };
  int dropped = 0;
  for (BoneTrack& track : clip.tracks) {
    dropped += DropKeys(track.position, tolerance, lerp);
    dropped += DropKeys(track.rotation, tolerance, slerp);
    dropped += DropKeys(track.scale, tolerance, lerp);
  }
  return dropped;
}

Mat4 PoseMatrix(const BonePose& p) {
  return Compose(p.scale, p.rotation, p.translation);
}

// At t = 0 the result is a, at t = 1 it is b. LocalPose clamps t before calling.
BonePose MixPoses(const BonePose& a, const BonePose& b, float t) {
  return {Lerp(a.translation, b.translation, t), Slerp(a.rotation, b.rotation, t),
          Lerp(a.scale, b.scale, t)};
}

// Drops imported clips and restarts range numbers at 0, so numbers held from before are no longer
// valid. The main layer's loop flag and speed survive; the blended layer goes back to its
// defaults.
void ActorAnimator::Reset(std::shared_ptr<const ModelData> model) {
  model_ = std::move(model);
  extraClips_.clear();
  ranges_.clear();
  if (model_)
    for (std::size_t i = 0; i < model_->clips.size(); ++i)
      ranges_.push_back(
          {model_->clips[i].name, static_cast<int>(i), 0, model_->clips[i].lengthFrames, true});
  current_ = ranges_.empty() ? -1 : 0;
  frame_ = 0;
  playing_ = false;
  finished_ = false;
  customEnd_ = -1;
  fadeFrom_.clear();
  fadeDuration_ = fadeTime_ = 0;
  blended_ = Layer{};
  blendedWeight_ = 0;
  ++poseVersion_;
}

// One index covers two lists: the model's clips first, then the imported ones. With 3 model clips,
// index 4 is extraClips_[1]. A replacement model therefore needs the same number of clips, or
// imported ranges would point at other clips.
const AnimationClip* ActorAnimator::Clip(int index) const {
  if (!model_ || index < 0) return nullptr;
  int own = static_cast<int>(model_->clips.size());
  if (index < own) return &model_->clips[index];
  index -= own;
  return index < static_cast<int>(extraClips_.size()) ? &extraClips_[index] : nullptr;
}

int ActorAnimator::LiveRangeCount() const {
  int n = 0;
  for (const AnimationRange& r : ranges_) n += r.alive;
  return n;
}

bool ActorAnimator::IsRange(int id) const {
  return id >= 0 && id < RangeCount() && ranges_[id].alive;
}

// The pointer goes stale when a range is added, since the vector may move its elements.
const AnimationRange* ActorAnimator::Range(int id) const {
  return IsRange(id) ? &ranges_[id] : nullptr;
}

// The new range shares the source's clip and copies no keys; bounds given in reverse are swapped.
int ActorAnimator::AddRange(int source, float start, float end, const std::string& name) {
  if (!IsRange(source)) return -1;
  ranges_.push_back({name, ranges_[source].clip, std::min(start, end), std::max(start, end), true});
  return RangeCount() - 1;
}

bool ActorAnimator::DeleteRange(int id) {
  if (!IsRange(id)) return false;
  // Only marked, not erased: a range's number is its index, so erasing would renumber the later
  // ones.
  ranges_[id].alive = false;
  if (current_ == id) {
    current_ = -1;
    playing_ = false;
  }
  if (blended_.range == id) blended_ = Layer{};
  ++poseVersion_;
  return true;
}

bool ActorAnimator::RenameRange(int id, const std::string& name) {
  if (!IsRange(id)) return false;
  ranges_[id].name = name;
  return true;
}

bool ActorAnimator::SetRange(int id, float start, float end) {
  if (!IsRange(id)) return false;
  ranges_[id].start = std::min(start, end);
  ranges_[id].end = std::max(start, end);
  // Keeps the shown frame inside the new bounds.
  if (id == current_) frame_ = std::clamp(frame_, ranges_[id].start, ranges_[id].end);
  ++poseVersion_;
  return true;
}

int ActorAnimator::RangeByName(const std::string& name) const {
  for (int i = 0; i < RangeCount(); ++i)
    if (ranges_[i].alive && ranges_[i].name == name) return i;
  return -1;
}

float ActorAnimator::RangeLength(int id) const {
  if (!IsRange(id)) return 0;
  // Both ends count as frames: 10 to 19 gives 10.
  return ranges_[id].end - ranges_[id].start + 1.0f;
}

int ActorAnimator::ImportRanges(const ModelData& other, const std::vector<int>& clipIndices) {
  if (!model_) return 0;
  std::map<std::string, int> byName;
  // emplace keeps the first entry, so of several bones with one name the first gets the track.
  for (std::size_t i = 0; i < model_->bones.size(); ++i)
    byName.emplace(model_->bones[i].name, static_cast<int>(i));
  int added = 0;
  for (int ci : clipIndices) {
    if (ci < 0 || ci >= static_cast<int>(other.clips.size())) continue;
    // A copy, because the tracks are renumbered to this model's bones below.
    AnimationClip clip = other.clips[ci];
    std::vector<BoneTrack> kept;
    for (BoneTrack& t : clip.tracks) {
      if (t.bone < 0 || t.bone >= static_cast<int>(other.bones.size())) continue;
      auto it = byName.find(other.bones[t.bone].name);
      // Tracks of bones this model lacks are left out; the clip is still added, and the bones it
      // does not drive stay at rest.
      if (it == byName.end()) continue;
      t.bone = it->second;
      kept.push_back(std::move(t));
    }
    clip.tracks = std::move(kept);
    extraClips_.push_back(clip);
    // Index of the clip just pushed, in the numbering Clip uses: 2 model clips and a first import
    // give 2 + 1 - 1 = 2.
    int clipIndex = static_cast<int>(model_->clips.size() + extraClips_.size() - 1);
    ranges_.push_back({clip.name, clipIndex, 0, clip.lengthFrames, true});
    ++added;
  }
  return added;
}

// A custom sub-range wins over the range's own start; without a live range the answer is 0.
float ActorAnimator::StartOf(const Layer& l) const {
  if (l.customEnd >= l.customStart) return l.customStart;
  return IsRange(l.range) ? ranges_[l.range].start : 0;
}

float ActorAnimator::EndOf(const Layer& l) const {
  if (l.customEnd >= l.customStart) return l.customEnd;
  return IsRange(l.range) ? ranges_[l.range].end : 0;
}

// Leaves playing_ as it was, so switching while playing carries on in the new range.
void ActorAnimator::SetAnimation(int id) {
  if (!IsRange(id)) return;
  current_ = id;
  customEnd_ = -1;
  frame_ = ranges_[id].start;
  finished_ = false;
  // Ends a running cross-fade at once, as LocalPose fades only from a pose with as many bones as
  // the current one.
  fadeFrom_.clear();
  ++poseVersion_;
}

void ActorAnimator::Play(float speed) {
  speed_ = speed;
  // A single pass that ran out starts over; after a pause the frame is kept and play resumes
  // there.
  if (finished_ && !loop_) {
    Layer l{current_, frame_, speed_, true, loop_, false, customStart_, customEnd_};
    frame_ = StartOf(l);
  }
  finished_ = false;
  playing_ = true;
}

// Rewinds to the start, where Pause keeps the frame.
void ActorAnimator::Stop() {
  playing_ = false;
  Layer l{current_, frame_, speed_, false, loop_, false, customStart_, customEnd_};
  frame_ = StartOf(l);
  finished_ = false;
  ++poseVersion_;
}

void ActorAnimator::Pause() {
  playing_ = false;
}

void ActorAnimator::BlendTo(int id, float seconds) {
  if (!IsRange(id)) return;
  // Taken before SetAnimation moves the frame. It includes a fade still under way, so a new blend
  // starts from what is on screen without a jump.
  std::vector<BonePose> from = LocalPose();
  int keepPlaying = playing_;
  SetAnimation(id);
  playing_ = keepPlaying;
  if (seconds > 0) {
    // Must follow SetAnimation, which clears fadeFrom_.
    fadeFrom_ = std::move(from);
    fadeDuration_ = seconds;
    fadeTime_ = 0;
  }
}

void ActorAnimator::SetCustomRange(float start, float end) {
  customStart_ = std::min(start, end);
  customEnd_ = std::max(start, end);
  frame_ = customStart_;
  finished_ = false;
  ++poseVersion_;
}

void ActorAnimator::SetKeyFrame(float frame) {
  frame_ = frame;
  finished_ = false;
  ++poseVersion_;
}

bool ActorAnimator::Finished() const {
  return finished_;
}

// Sets only the range and its first frame; the layer's speed, loop, playing flag and weight are
// kept.
void ActorAnimator::SetBlendedAnimation(int id) {
  if (!IsRange(id)) return;
  blended_.range = id;
  blended_.frame = ranges_[id].start;
  blended_.finished = false;
  ++poseVersion_;
}

void ActorAnimator::PlayBlended(float speed) {
  blended_.speed = speed;
  blended_.playing = true;
  if (blended_.finished) blended_.frame = StartOf(blended_);
  blended_.finished = false;
}

void ActorAnimator::PauseBlended() {
  blended_.playing = false;
}

void ActorAnimator::StopBlended() {
  blended_.playing = false;
  blended_.frame = StartOf(blended_);
  ++poseVersion_;
}

bool ActorAnimator::BlendedFinished() const {
  return blended_.finished;
}

// Moves one layer on; a negative speed runs it backwards. A layer that is paused or has no live
// range stays put.
void ActorAnimator::Step(Layer& l, float seconds) {
  if (!l.playing || !IsRange(l.range)) return;
  float start = StartOf(l), end = EndOf(l);
  l.frame += seconds * kKeyFramesPerSecond * l.speed;
  float span = end - start;
  // A single pass ends as it reaches its last frame; a loop wraps only beyond it.
  if (l.frame > end || l.frame < start || (!l.loop && l.frame >= end)) {
    if (l.loop && span > 0) {
      // For a range of 10 to 20, frame 23 wraps to 13. Running backwards, frame 8 leaves a
      // remainder of -2, and adding the span gives 18.
      l.frame = start + std::fmod(l.frame - start, span);
      if (l.frame < start) l.frame += span;
    } else {
      // Also reached by a loop of zero length, which has nothing to wrap over and so finishes.
      l.frame = std::clamp(l.frame, start, end);
      l.finished = true;
      l.playing = false;
    }
  }
}

void ActorAnimator::Advance(float seconds) {
  if (seconds <= 0) return;
  // A still timeline keeps its pose (and the caches built on it).
  if (!playing_ && !blended_.playing && fadeDuration_ <= 0) return;
  Layer main{current_, frame_, speed_, playing_, loop_, finished_, customStart_, customEnd_};
  Step(main, seconds);
  frame_ = main.frame;
  playing_ = main.playing;
  finished_ = main.finished;
  Step(blended_, seconds);
  // The fade runs on real seconds, whatever the speed, and goes on while the layers are paused.
  if (fadeDuration_ > 0) {
    fadeTime_ += seconds;
    if (fadeTime_ >= fadeDuration_) {
      fadeDuration_ = 0;
      fadeFrom_.clear();
    }
  }
  ++poseVersion_;
}

// Overwrites only the channels that have keys, so out must already hold the rest pose.
void ActorAnimator::Sample(int range, float frame, std::vector<BonePose>& out) const {
  if (!IsRange(range)) return;
  const AnimationClip* clip = Clip(ranges_[range].clip);
  if (!clip) return;
  for (const BoneTrack& t : clip->tracks) {
    if (t.bone < 0 || t.bone >= static_cast<int>(out.size())) continue;
    BonePose& p = out[t.bone];
    p.translation = SampleKeys(t.position, frame, p.translation,
                               [](const Vec3& a, const Vec3& b, float u) { return Lerp(a, b, u); });
    p.rotation = SampleKeys(t.rotation, frame, p.rotation,
                            [](const Quat& a, const Quat& b, float u) { return Slerp(a, b, u); });
    p.scale = SampleKeys(t.scale, frame, p.scale,
                         [](const Vec3& a, const Vec3& b, float u) { return Lerp(a, b, u); });
  }
}

std::vector<BonePose> ActorAnimator::LocalPose() const {
  std::vector<BonePose> pose;
  if (!model_) return pose;
  pose.resize(model_->bones.size());
  for (std::size_t i = 0; i < pose.size(); ++i) {
    BonePose& p = pose[i];
    // A matrix that cannot be split keeps just its translation, with default rotation and scale.
    if (!Decompose(model_->bones[i].local, p.scale, p.rotation, p.translation)) {
      p = BonePose{};
      p.translation = model_->bones[i].local.Translation();
    }
  }
  // Saved before sampling, so that the second layer starts from rest too and bones it does not
  // drive are mixed towards rest, not towards the first layer.
  std::vector<BonePose> rest = pose;
  Sample(current_, frame_, pose);
  if (IsRange(blended_.range) && blendedWeight_ > 0) {
    std::vector<BonePose> second = rest;
    Sample(blended_.range, blended_.frame, second);
    float w = std::clamp(blendedWeight_, 0.0f, 1.0f);
    for (std::size_t i = 0; i < pose.size(); ++i) pose[i] = MixPoses(pose[i], second[i], w);
  }
  // The size check also covers a fade whose source was cleared. Half a second into a two-second
  // fade t is 0.25, a quarter of the way to the new pose.
  if (fadeDuration_ > 0 && fadeFrom_.size() == pose.size()) {
    float t = std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f);
    for (std::size_t i = 0; i < pose.size(); ++i) pose[i] = MixPoses(fadeFrom_[i], pose[i], t);
  }
  return pose;
}

}  // namespace platform::gfx
