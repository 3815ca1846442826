/*
 * A 2D call enters through DrawLog::Record, which writes it into the frame's log, stamps it with
 * the current render target, offers it to Screen2D and then passes it to the active renderer.
 * Screen2D copies the call only while a recording is open, and closing the recording moves the
 * copies into an indexed store. Both classes are single shared instances, created on first use.
 */
#include "platform/gfx/surfaces/Draw2D.h"

#include <cstdio>

#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/os/PlatformState.h"

namespace platform::gfx {

std::string DrawCall::ToString() const {
  std::string s = call + "(";
  for (size_t k = 0; k < args.size(); ++k) {
    if (k) s += ", ";
    const DrawArg& a = args[k];
    if (a.kind == DrawArg::Int) {
      s += std::to_string(a.i);
    } else if (a.kind == DrawArg::Float) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", double(a.f));
      s += buf;
    } else {
      s += "\"" + a.s + "\"";
    }
  }
  return s + ")";
}

DrawLog& DrawLog::Instance() {
  static DrawLog log;
  return log;
}

namespace {
const os::PlatformStateReset kDrawLogState("gfx/draw-log", [] { DrawLog::Instance().Clear(); });
}  // namespace

void DrawLog::Record(std::string_view call, const DrawArg* args, std::size_t count) {
  if (size_ == calls_.size()) calls_.emplace_back();
  // Assigned over an earlier frame's entry: its name and arguments keep their room.
  DrawCall& c = calls_[size_++];
  c.call.assign(call);
  c.args.assign(args, args + count);
  c.target = RenderTargets::Instance().CurrentTarget();
  // The target is already set here, so a recorded copy carries it too.
  Screen2D::Instance().Capture(c);
  ActiveRenderer().Draw(c);
}

std::vector<std::string> DrawLog::Lines() const {
  std::vector<std::string> lines;
  for (const DrawCall& c : Calls()) lines.push_back(c.ToString());
  return lines;
}

Screen2D& Screen2D::Instance() {
  static Screen2D s;
  return s;
}

// A recording still open is dropped, not stored.
void Screen2D::Reset() {
  settings_ = Screen2DSettings();
  recording_ = false;
  current_.clear();
  recorded_.Reset();
  backgrounds_.Reset();
}

void Screen2D::StartRecording() {
  recording_ = true;
  current_.clear();
}

int Screen2D::EndRecording() {
  if (!recording_) return 0;
  recording_ = false;
  return recorded_.Add(std::move(current_));
}

void Screen2D::Capture(const DrawCall& call) {
  // Searching back from position 0 tests the prefix only: calls whose names start with
  // Action_Record are logged and drawn but stay out of the list.
  if (recording_ && call.call.rfind("Action_Record", 0) != 0) current_.push_back(call);
}

int Screen2D::AddBackground(int texture, const std::string& path) {
  return backgrounds_.Add(Background{texture, path});
}

int Screen2D::BackgroundTexture(int background) const {
  const Background* b = backgrounds_.Get(background);
  return b ? b->texture : 0;
}

}  // namespace platform::gfx
