#pragma once
// The 2D side of the stand-in: the draw log of the frame (every 2D and text call with its exact
// arguments and the target it went to), the 2D settings, recorded draw lists and backgrounds.
// Tests read the log through DrawLog; the binding only records into it.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/core/IndexedStore.h"

namespace platform::gfx {

struct DrawArg {
  enum Kind { Int, Float, Text } kind = Int;
  int i = 0;
  float f = 0;
  std::string s;

  static DrawArg I(int v) { return {Int, v, 0, {}}; }
  static DrawArg F(float v) { return {Float, 0, v, {}}; }
  static DrawArg T(std::string v) { return {Text, 0, 0, std::move(v)}; }
  bool operator==(const DrawArg&) const = default;
};

struct DrawCall {
  std::string call;  // the member's name, e.g. "Draw_Line"
  std::vector<DrawArg> args;
  int target = 0;  // 0 the back buffer, else the render surface drawn into

  // "Draw_Line(1, 2.5, 3, 4, -1, -1)": ints and floats in %g form, texts quoted.
  std::string ToString() const;
};

// The log keeps its entries from frame to frame and writes each frame's calls over the last
// frame's, so that a frame of thousands of draws allocates nothing once the log has grown to it.
class DrawLog {
 public:
  static DrawLog& Instance();
  void Record(std::string_view call, std::initializer_list<DrawArg> args) {
    Record(call, args.begin(), args.size());
  }
  void Record(std::string_view call, const std::vector<DrawArg>& args) {
    Record(call, args.data(), args.size());
  }
  // This frame's calls, in order.
  std::span<const DrawCall> Calls() const { return {calls_.data(), size_}; }
  std::vector<std::string> Lines() const;
  // The frame's start: the previous frame's calls are dropped.
  void Clear() { size_ = 0; }

 private:
  void Record(std::string_view call, const DrawArg* args, std::size_t count);
  std::vector<DrawCall> calls_;  // the first size_ are this frame's
  std::size_t size_ = 0;
};

struct Screen2DSettings {
  int clamping = 0;
  int alphaTest = 0, alphaRef = 0;
  int alphaBlending = 0, blendMode = 0;
  int blendSrc = 0, blendDst = 0, blendOp = 0;
  int textureFilter = 0;
  int autoDrawBackground = 0;
  float lineParams[2] = {1, 0};
  int in2D = 0;
  int inText = 0;
};

class Screen2D {
 public:
  static Screen2D& Instance();
  void Reset();

  Screen2DSettings& Settings() { return settings_; }

  // Recording: while a recording is open, draw calls are also kept in it.
  void StartRecording();
  int EndRecording();  // the new list's index (0 when none was open)
  bool Recording() const { return recording_; }
  void Capture(const DrawCall& call);
  const std::vector<DrawCall>* Recorded(int list) const { return recorded_.Get(list); }
  void DeleteRecorded(int list) { recorded_.Remove(list); }

  int AddBackground(int texture, const std::string& path);
  int BackgroundTexture(int background) const;
  void DeleteBackground(int background) { backgrounds_.Remove(background); }

 private:
  struct Background {
    int texture = 0;
    std::string path;
  };
  Screen2DSettings settings_;
  bool recording_ = false;
  std::vector<DrawCall> current_;
  IndexedStore<std::vector<DrawCall>> recorded_;
  IndexedStore<Background> backgrounds_;
};

}  // namespace platform::gfx
