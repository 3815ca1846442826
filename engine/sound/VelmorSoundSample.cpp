/*
 * Plays sounds through one library sample per object. Each Play takes a channel from the sample
 * and keeps it in Channel, where SetVolume finds it; with no channel yet, the volume is dropped
 * rather than remembered. The 3D class also switches the sample's mode and places the channel
 * before starting it.
 */
#include "engine/sound/VelmorSoundSample.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassChannel.h"
#include "foundation/bass/TBassSample.h"
#include "foundation/bass/TBassSampleInfo.h"

namespace {

constexpr int kAttribVolume = 2;

std::atomic<int>& LiveSamples() {
  static std::atomic<int> count{0};
  return count;
}

std::shared_ptr<TBass3DVector> ZeroVector() {
  auto v = TBass3DVector::CreateVector();
  v->Set(0, 0, 0);
  return v;
}

}  // namespace

VelmorSoundSample::VelmorSoundSample()
    : Sample(std::make_shared<TBassSample>()),
      Position(ZeroVector()),
      Orientation(ZeroVector()),
      Velocity(ZeroVector()) {
  ++LiveSamples();
}

VelmorSoundSample::~VelmorSoundSample() {
  --LiveSamples();
}

int VelmorSoundSample::GetResourceUse() {
  return LiveSamples();
}

int VelmorSoundSample::Play(float, float, float) {
  Channel = Sample->SampleGetChannel(0);
  // The 1 asks for a restart, so a reused channel begins at the start again.
  if (Channel) Channel->Play(1);
  return 0;
}

int VelmorSoundSample::SetVolume(float v) {
  if (Channel) Channel->SetAttribute(kAttribVolume, v);
  return 0;
}

int VelmorSoundSample::Destroy() {
  Sample->Free();
  return 0;
}

std::shared_ptr<VelmorSoundSample> VelmorSoundSample::Clone() {
  auto clone = std::make_shared<Velmor3DSoundSample>();
  auto info = Sample->GetInfo();
  if (!info) return clone;  // nothing to copy: the clone is silent too
  // The copy goes through memory: the buffer and the new sample both take the length the info
  // reports, so reading and writing cover the same bytes.
  std::vector<std::uint8_t> bank(static_cast<size_t>(info->GetLength()));
  Sample->GetData(bank.data());
  clone->Sample = TBassSample::SampleCreate(info->GetLength(), info->GetFreq(), info->GetChans(),
                                            info->GetMax(), info->GetFlags());
  clone->Sample->SetData(bank.data());
  return clone;
}

int Velmor3DSoundSample::Play(float x, float y, float z) {
  // The mode must change before the channel is taken, because a channel gets its sample's
  // attributes when it is made.
  if (auto info = Sample->GetInfo()) {
    info->SetMode3D(1);
    Sample->SetInfo(info);
  }
  Channel = Sample->SampleGetChannel(0);
  if (!Channel) return 0;
  Position->Set(x, y, z);
  Channel->Set3DPosition(Position, Orientation, Velocity);
  Channel->Play(1);
  return 0;
}
