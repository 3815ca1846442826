#pragma once
// Real output through OpenAL: one streaming source fed from the software mixer by a thread of its
// own. The mixer callback is called on that thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::audio::detail {

// The machine's output devices as OpenAL names them; `defaultName` receives the default one.
std::vector<std::string> EnumerateOutputDevices(std::string* defaultName);

class OpenALOutput {
 public:
  using MixFn = std::function<void(float* stereo, int frames)>;
  // Null when the device cannot be opened or does not take the rate.
  static std::unique_ptr<OpenALOutput> Open(const std::string& deviceName, std::uint32_t freq,
                                            MixFn mix);
  ~OpenALOutput();  // stops the thread and closes the device
  OpenALOutput(const OpenALOutput&) = delete;
  OpenALOutput& operator=(const OpenALOutput&) = delete;

  // Milliseconds of sound queued ahead of the speaker.
  int BufferMs() const;
  std::uint32_t Freq() const { return freq_; }

 private:
  OpenALOutput() = default;
  void Run();

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  unsigned source_ = 0;
  unsigned buffers_[4] = {};
  std::uint32_t freq_ = 0;
  int chunkFrames_ = 0;
  MixFn mix_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace platform::audio::detail
