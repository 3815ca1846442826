#include "platform/audio/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace platform::audio::detail {
namespace {

constexpr int kBufferCount = 4;
constexpr int kChunkMs = 20;

std::vector<std::string> SplitList(const char* list) {
  std::vector<std::string> out;
  if (!list) return out;
  while (*list) {
    out.emplace_back(list);
    list += out.back().size() + 1;
  }
  return out;
}

void Fill(ALuint buffer, const OpenALOutput::MixFn& mix, int frames, std::uint32_t freq) {
  std::vector<float> f(static_cast<size_t>(frames) * 2);
  mix(f.data(), frames);
  std::vector<ALshort> s(f.size());
  for (size_t i = 0; i < f.size(); ++i) {
    s[i] = static_cast<ALshort>(std::lround(std::clamp(f[i], -1.0f, 1.0f) * 32767.0f));
  }
  alBufferData(buffer, AL_FORMAT_STEREO16, s.data(),
               static_cast<ALsizei>(s.size() * sizeof(ALshort)), static_cast<ALsizei>(freq));
}

void SilentAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                const char* /*format*/, ...) {}

// Without a sound device OpenAL and the ALSA library it loads print their failed probes on stderr;
// running without sound is reported once, in our own serious log, by the sound engine. OpenAL
// reads its log level at its first call (a level the user set is kept); ALSA's error handler is
// global to the library, which OpenAL loads by the same name.
void QuietAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The library stays loaded: OpenAL uses the same copy, with the handler set here.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
      using SetHandler = int (*)(Handler);
      if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&SilentAlsa);
      }
    }
  });
}

}  // namespace

std::vector<std::string> EnumerateOutputDevices(std::string* defaultName) {
  QuietAudioLibraries();
  std::vector<std::string> names;
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
    names = SplitList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
    if (const char* d = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER)) *defaultName = d;
  } else {
    names = SplitList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    if (const char* d = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER)) *defaultName = d;
  }
  return names;
}

std::unique_ptr<OpenALOutput> OpenALOutput::Open(const std::string& deviceName, std::uint32_t freq,
                                                 MixFn mix) {
  QuietAudioLibraries();
  std::unique_ptr<OpenALOutput> out(new OpenALOutput);
  ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!dev) return nullptr;
  out->device_ = dev;
  const ALCint attrs[] = {ALC_FREQUENCY, static_cast<ALCint>(freq), 0};
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (!ctx) {
    alcCloseDevice(dev);
    out->device_ = nullptr;
    return nullptr;
  }
  out->context_ = ctx;
  alcMakeContextCurrent(ctx);
  alGetError();
  alGenSources(1, &out->source_);
  alGenBuffers(kBufferCount, out->buffers_);
  if (alGetError() != AL_NO_ERROR) return nullptr;  // the destructor releases what was made
  out->freq_ = freq;
  out->chunkFrames_ = std::max<int>(1, static_cast<int>(freq) * kChunkMs / 1000);
  out->mix_ = std::move(mix);
  for (ALuint b : out->buffers_) Fill(b, out->mix_, out->chunkFrames_, freq);
  alSourceQueueBuffers(out->source_, kBufferCount, out->buffers_);
  alSourcePlay(out->source_);
  out->thread_ = std::thread([p = out.get()] { p->Run(); });
  return out;
}

OpenALOutput::~OpenALOutput() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (context_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBufferCount, buffers_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

int OpenALOutput::BufferMs() const {
  return kBufferCount * kChunkMs;
}

void OpenALOutput::Run() {
  while (!stop_) {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      Fill(b, mix_, chunkFrames_, freq_);
      alSourceQueueBuffers(source_, 1, &b);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry: start again
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace platform::audio::detail
