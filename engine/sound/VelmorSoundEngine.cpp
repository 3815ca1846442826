/*
 * Probes the audio library for settings that work, starts it, and then plays music and loads
 * samples through it. The probe opens and closes the library again, while the real start takes its
 * rate and 3D switch from soundlinks, so those values must be set before Initialize. One music
 * object is current at a time, and the volume, pause and resume calls act on it. The listener
 * vectors exist only after a start with 3D on. A missing sound file leaves a silent object rather
 * than an error, but some probe errors throw.
 */
#include "engine/sound/VelmorSoundEngine.h"

#include <set>
#include <string>
#include <tuple>

#include "engine/files/DataFiles.h"
#include "engine/files/VelmorArchive.h"
#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorLoadedMusic.h"
#include "engine/sound/VelmorSoundCapsInfo.h"
#include "engine/sound/VelmorSoundSample.h"
#include "engine/sound/VelmorStreamingMusic.h"
#include "engine/sound/VelmorSupportedSoundDevice.h"
#include "foundation/bass/TBass.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassDeviceInfo.h"
#include "foundation/bass/TBassInfo.h"
#include "foundation/bass/TBassSample.h"
#include "foundation/bass/TBassStream.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"

namespace {

// The engine built last; not owned here.
VelmorSoundEngine* gSoundEngine = nullptr;

constexpr int kInit3D = 4;
constexpr int kInitLatency = 256;
constexpr int kStreamLoop = 4;
constexpr int kAttribVolume = 2;
constexpr int kPlainSampleFlags = 0x10000;  // all playbacks busy: the quietest is replaced
constexpr int k3DSampleFlags = 0x30008;     // 3D; the most distant playback is replaced
constexpr int kInfoEmulated = 0x20;

constexpr int kErrorMem = 1;
constexpr int kErrorDriver = 3;
constexpr int kErrorFormat = 6;
constexpr int kErrorAlready = 14;
constexpr int kErrorNo3D = 21;
constexpr int kErrorDevice = 23;
constexpr int kErrorUnknown = -1;

const char* const kNoSoundLine =
    "Sound: no audio device could be started, the game runs without sound";

// Whether the serious-error log has said kNoSoundLine in this run. The device probe and the start
// of the library each find out on a machine without sound; one line says it all, and the steps
// that led there go to the normal log.
bool& SaidNoSound() {
  static bool said = false;
  return said;
}
const velmor::ClassStateReset kNoSoundState("VelmorSoundEngine no-sound line",
                                            velmor::StateLayer::Engine,
                                            [] { SaidNoSound() = false; });

// The flag is set before logging, so later calls return at once until the class state is reset.
void SayNoSound() {
  if (SaidNoSound()) return;
  SaidNoSound() = true;
  TDebugger::DebugLog(kNoSoundLine, 1);
}

// One step of the probe that did not work out: for whoever reads the normal log, not the player.
void ProbeDetail(const std::string& text) {
  TDebugger::DebugLog(text);
}

// One walk of the probe's fallback chain. Every combination is tried at most once, so the chain
// always ends; a retry of an already-tried combination means the fallbacks are used up.
struct ProbeChain {
  // Device, rate, 3D, latency test and last-ditch flag, as they stand after the force-2D switch is
  // applied.
  std::set<std::tuple<int, int, int, int, int>> tried;
  // Combinations for which the library has already been freed once after an "already" error.
  std::set<std::tuple<int, int, int, int, int>> freedFor;
  // The errors whose failed attempt the log has shown. A machine without sound fails the same way
  // on every device of the chain: the later attempts that fail alike are only counted.
  std::set<int> shownErrors;
  int failedAlike = 0;
};

// Gives the next rate to try after a format error, for example 22050 after 24000. Any rate outside
// the list, and 8000 itself, gives 0, meaning there is nothing lower.
int NextLowerRate(int rate) {
  switch (rate) {
    case 44100:
      return 32000;
    case 32000:
      return 24000;
    case 24000:
      return 22050;
    case 22050:
      return 16000;
    case 16000:
      return 15000;
    case 15000:
      return 12000;
    case 12000:
      return 11025;
    case 11025:
      return 9600;
    case 9600:
      return 8000;
    default:
      return 0;
  }
}

// Describes the no-sound device without starting it. The rate is the one last asked for, and the
// buffer, slot and latency figures stay 0.
std::shared_ptr<VelmorSoundCapsInfo> RunWithoutSound(int sampleRate) {
  SayNoSound();
  auto caps = std::make_shared<VelmorSoundCapsInfo>();
  caps->Device = 0;
  caps->ThreeDSupported = 0;
  caps->SampleRate = sampleRate;
  return caps;
}

// Tries one combination and, on failure, calls itself with the next one the error code suggests.
// It ends with a filled record or an exception, never with null, which GetCaps relies on.
std::shared_ptr<VelmorSoundCapsInfo> Attempt(ProbeChain& chain, std::intptr_t window, int device,
                                             int sampleRate, int use3D, int testLatency,
                                             int lastDitch) {
  // Applied before the key is built, so a forced 2D attempt and a plain 2D one count as the same
  // combination.
  if (velmor::soundlinks::Force2D() == 1) use3D = 0;
  const auto key = std::make_tuple(device, sampleRate, use3D, testLatency, lastDitch);
  if (!chain.tried.insert(key).second) return RunWithoutSound(sampleRate);

  // The switches are multiplied into flag bits: 3D and latency test both on give 1 * 4 + 1 * 256 =
  // 260. They must therefore be 0 or 1.
  if (TBass::Init(device, sampleRate, use3D * kInit3D + testLatency * kInitLatency, window,
                  nullptr)) {
    auto caps = std::make_shared<VelmorSoundCapsInfo>();
    // Without an information record the attempt still counts as a success, and the figures read
    // below stay 0.
    if (auto info = TBass::GetInfo()) {
      auto line = [](const std::string& text) { TDebugger::DebugLog(text); };
      line("Audio Device Info:");
      line("DirectSound Version:" + std::to_string(info->GetDSVer()));
      line("EAX:" + std::to_string(info->GetEAX()));
      line("Minimum Buffer Size:" + std::to_string(info->GetMinBuf()));
      if (info->GetFlags() & kInfoEmulated) {
        line(
            "No Direct Sound Support available, so emulation is enabled. Please update your audio "
            "driver");
      }
      line("Sample Slots:" + std::to_string(info->GetFreeSam()));
      line("3D Sample Slots:" + std::to_string(info->GetFree3d()));
      line("Sample Rate:" + std::to_string(info->GetFreq()));
      line("HW Memory:" + std::to_string(info->GetHWFree()) + "/" +
           std::to_string(info->GetHWSize()));
      line("Latency:" + std::to_string(info->GetLatency()));
      line("Max Sample Rate:" + std::to_string(info->GetMaxRate()));
      line("Min Sample Rate:" + std::to_string(info->GetMinRate()));
      line("Speakers:" + std::to_string(info->GetSpeakers()));
      caps->MinBuff = info->GetMinBuf();
      caps->SampleSlots = info->GetFreeSam();
      caps->ThreeDSampleSlots = info->GetFree3d();
      caps->Latency = info->GetLatency();
    }
    // These three are the settings the library accepted, not figures from its information record.
    caps->ThreeDSupported = use3D;
    caps->SampleRate = sampleRate;
    caps->Device = device;
    // The probe must leave the library closed, or the later Init in InitBass would meet an
    // "already" error.
    TBass::Free();
    return caps;
  }

  // Read right after the failed Init, because BASS keeps only the latest error and another call
  // would replace it.
  const int code = TBass::ErrorGetCode();
  // The insert succeeds only the first time a code turns up, so each kind of error is written out
  // once per chain.
  const bool shown = chain.shownErrors.insert(code).second;
  if (!shown) ++chain.failedAlike;
  auto detail = [shown](const std::string& text) {
    if (shown) ProbeDetail(text);
  };
  detail("AttemptToInitBass Failed [Settings] HWND:" + std::to_string(window) +
         "Device:" + std::to_string(device) + "SR:" + std::to_string(sampleRate) +
         " Use3D:" + std::to_string(use3D) + " TestLcy:" + std::to_string(testLatency) +
         "Last Ditch:" + std::to_string(lastDitch));
  switch (code) {
    case kErrorDevice:
    case kErrorDriver: {
      detail(code == kErrorDevice ? "Error:BASS_ERROR_DEVICE" : "Error:BASS_ERROR_DRIVER");
      // The chain of devices ends on the no-sound device (0); when even that fails there is none
      // left.
      if (device == 0) return RunWithoutSound(sampleRate);
      // Starting from the default device -1 the order is 1, 2 and so on up to 9, then 0. The rate
      // and 3D switch reached so far are kept.
      const int next = device == -1 ? 1 : device >= 9 ? 0 : device + 1;
      return Attempt(chain, window, next, sampleRate, use3D, testLatency, 0);
    }
    case kErrorAlready: {
      detail("Error:BASS_ERROR_ALREADY");
      // Free and try the same once more; a second "already" after freeing cannot be helped.
      if (!chain.freedFor.insert(key).second) return RunWithoutSound(sampleRate);
      // BASS frees the current device, so the one in question has to be selected first.
      TBass::SetDevice(device);
      TBass::Free();
      // Without this the retry would find its own key in the tried set and give up at once.
      chain.tried.erase(key);
      return Attempt(chain, window, device, sampleRate, use3D, testLatency, lastDitch);
    }
    case kErrorFormat: {
      detail("Error:BASS_ERROR_FORMAT");
      // The rates are used up on this device, so the walk starts over on device 1 at 44100. If
      // device 1 then fails down to 8000 as well, the same restart is already in the tried set and
      // the chain ends without sound.
      if (sampleRate == 8000) return Attempt(chain, window, 1, 44100, use3D, testLatency, 0);
      const int lower = NextLowerRate(sampleRate);
      if (lower == 0) return RunWithoutSound(sampleRate);
      return Attempt(chain, window, device, lower, use3D, testLatency, 0);
    }
    case kErrorMem:
      // Memory errors skip the once-per-code filter and go to the serious-error log before the
      // throw.
      TDebugger::DebugLog("Error:BASS_ERROR_MEM", 1);
      TDebugger::DebugLog("Insufficient memory to load sound engine!", 1);
      throw velmor::RuntimeError("Insufficient memory to load sound engine!");
    case kErrorNo3D:
      detail("Error:BASS_ERROR_NO3D");
      // The switch stays off for the rest of the chain, since later attempts pass it on. If it was
      // off already, the repeated combination ends the chain.
      return Attempt(chain, window, device, sampleRate, 0, testLatency, 0);
    case kErrorUnknown:
      detail("Error:BASS_ERROR_UNKNOWN");
      // The first unknown error gets one more try on device 1 with the last-ditch flag set; an
      // unknown error on that try throws. The other fallbacks that change a setting clear the flag
      // again.
      if (lastDitch == 0) return Attempt(chain, window, 1, sampleRate, use3D, testLatency, 1);
      TDebugger::DebugLog("Cannot Initialize at all - Even with no output!", 1);
      throw velmor::RuntimeError("Cannot Initialize at all - Even with no output!");
    default:
      TDebugger::DebugLog("Unknown Audio Error", 1);
      throw velmor::RuntimeError("Unknown Audio Error");
  }
}

}  // namespace

std::shared_ptr<TBass3DVector> VelmorSoundEngine::ListenerPosition;
std::shared_ptr<TBass3DVector> VelmorSoundEngine::ListenerVelocity;
std::shared_ptr<TBass3DVector> VelmorSoundEngine::ListenerFront;
std::shared_ptr<TBass3DVector> VelmorSoundEngine::ListenerTop;

namespace {
const velmor::ClassStateReset kListenerState("VelmorSoundEngine", velmor::StateLayer::Engine, [] {
  // All four go together, because SetListenerPosition tests only the position before using the
  // rest.
  VelmorSoundEngine::ListenerPosition = VelmorSoundEngine::ListenerVelocity = nullptr;
  VelmorSoundEngine::ListenerFront = VelmorSoundEngine::ListenerTop = nullptr;
});
}  // namespace

// Building the engine does not open an audio device; Initialize does that.
VelmorSoundEngine::VelmorSoundEngine() {
  InitializeBassModule();
  gSoundEngine = this;
}

VelmorSoundEngine::~VelmorSoundEngine() {
  // An older engine that goes away after a newer one was built leaves the newer one in place.
  if (gSoundEngine == this) gSoundEngine = nullptr;
}

VelmorSoundEngine* VelmorSoundEngine::Get() {
  return gSoundEngine;
}

int VelmorSoundEngine::Initialize() {
  return InitBass();
}

// A device with no driver name counts as absent and gives null, like an index the library does not
// know.
std::shared_ptr<VelmorSupportedSoundDevice> VelmorSoundEngine::GetSoundDeviceInfo(int device) {
  auto info = TBass::GetDeviceInfo(device);
  if (!info || info->GetDriver().empty()) return nullptr;
  return VelmorSupportedSoundDevice::Create(device, info->GetName(), info->GetDriver());
}

int VelmorSoundEngine::GetCaps(int& threeD, int& latency, int& minBuffer, int& sampleRate,
                               int& device) {
  // Asks for the best case first: default device, 44100, 3D and the latency test. On a machine
  // without sound the caller gets device 0 and zeros for 3D, latency and buffer.
  auto caps = AttemptToInitBass(velmor::soundlinks::WindowHandle(), -1, 44100, 1, 1, 0);
  threeD = caps->ThreeDSupported;
  latency = caps->Latency;
  minBuffer = caps->MinBuff;
  sampleRate = caps->SampleRate;
  device = caps->Device;
  return 0;
}

std::shared_ptr<VelmorSoundCapsInfo> VelmorSoundEngine::AttemptToInitBass(
    std::intptr_t window, int device, int sampleRate, int use3D, int testLatency, int lastDitch) {
  // A new chain per call, so an earlier probe's failures do not block combinations in this one.
  ProbeChain chain;
  auto caps = Attempt(chain, window, device, sampleRate, use3D, testLatency, lastDitch);
  if (chain.failedAlike > 0) {
    ProbeDetail("AttemptToInitBass: " + std::to_string(chain.failedAlike) +
                " more attempts failed with an error shown above");
  }
  return caps;
}

// Answers 0 even when both starts fail, so the result does not tell whether there is sound. With
// the soundlinks defaults it asks for 44100 in 2D.
int VelmorSoundEngine::InitBass() {
  const int threeD = velmor::soundlinks::ThreeDSoundSupported();
  const int rate = velmor::soundlinks::SuggestedSampleFrequency();
  const std::intptr_t window = velmor::soundlinks::WindowHandle();
  if (!TBass::Init(-1, rate, threeD * kInit3D, window, nullptr)) {
    ProbeDetail("BASS_INIT - Error Code:" + TBass::ErrorFromCode(TBass::ErrorGetCode()));
    // Sound is not worth stopping the game for: fall back to the no-sound device, on which every
    // sample and stream still works silently, and failing that run with the library closed.
    if (!TBass::Init(0, rate, threeD * kInit3D, window, nullptr)) {
      ProbeDetail("BASS_INIT - Error Code:" + TBass::ErrorFromCode(TBass::ErrorGetCode()));
    }
    SayNoSound();
  }
  // Depends on the setting alone, so the vectors are also made when the start fell back to the
  // no-sound device.
  if (threeD == 1) {
    ListenerPosition = TBass3DVector::CreateVector();
    ListenerVelocity = TBass3DVector::CreateVector();
    ListenerFront = TBass3DVector::CreateVector();
    ListenerTop = TBass3DVector::CreateVector();
  }
  return 0;
}

int VelmorSoundEngine::ShutdownBass() {
  // BASS drops its samples and streams along with the device, so nothing loaded before can be
  // played afterwards.
  TBass::Free();
  return 0;
}

int VelmorSoundEngine::Update(float) {
  return 0;
}

// Touches only a stream that is active now and stores nothing; music started later takes its
// volume from soundlinks.
int VelmorSoundEngine::SetMusicVolume(float volume) {
  if (Music && Music->Stream && Music->Stream->IsActive())
    Music->Stream->SetAttribute(kAttribVolume, volume);
  return 0;
}

// The argument must not be null, but its Stream may be: such music still becomes the current one
// and simply makes no sound.
std::shared_ptr<VelmorStreamingMusic> VelmorSoundEngine::StartMusic(
    std::shared_ptr<VelmorStreamingMusic> music) {
  Music = music;
  if (music->Stream) {
    music->Stream->Play(1);
    // A new stream does not inherit the previous one's volume, so the stored setting is applied at
    // each start.
    music->Stream->SetAttribute(kAttribVolume, velmor::soundlinks::MusicVolume());
  }
  return music;
}

// The result is never null. When the file cannot be opened, the silent object still replaces the
// current music.
std::shared_ptr<VelmorStreamingMusic> VelmorSoundEngine::StreamMusic(const std::string& file) {
  auto music = std::make_shared<VelmorStreamingMusic>();
  // Streamed music is read from the disk only, never from an archive.
  music->Stream =
      TBassStream::StreamCreateFile(velmor::datafiles::ResolveDiskPath(file), 0, 0, kStreamLoop);
  if (!music->Stream) {
    TDebugger::DebugLog("Music could not be streamed (" +
                        TBass::ErrorFromCode(TBass::ErrorGetCode()) + "): " + file);
  }
  return StartMusic(std::move(music));
}

std::shared_ptr<VelmorLoadedMusic> VelmorSoundEngine::LoadMusic(const std::string& file) {
  return VelmorLoadedMusic::Load(file);
}

std::shared_ptr<VelmorStreamingMusic> VelmorSoundEngine::StreamLoadedMusic(
    const std::shared_ptr<VelmorLoadedMusic>& loaded) {
  auto music = std::make_shared<VelmorStreamingMusic>();
  if (loaded && loaded->Address && loaded->Length > 0) {
    // BASS plays from this memory without copying it, so the loaded music must keep its bank for
    // as long as the stream exists.
    music->Stream = TBassStream::StreamCreateMem(loaded->Address, loaded->Length, kStreamLoop);
  }
  return StartMusic(std::move(music));
}

// No current music counts as not playing, and likewise as not paused below.
int VelmorSoundEngine::IsMusicPlaying() {
  return Music ? Music->IsPlaying() : 0;
}
int VelmorSoundEngine::IsMusicPaused() {
  return Music ? Music->IsPaused() : 0;
}

int VelmorSoundEngine::PauseMusic() {
  if (Music) Music->Pause();
  return 0;
}

int VelmorSoundEngine::ResumeMusic() {
  if (Music) Music->Resume();
  return 0;
}

std::shared_ptr<VelmorSoundSample> VelmorSoundEngine::LoadSample(const std::string& file,
                                                                 bool threeD) {
  std::shared_ptr<VelmorSoundSample> sample =
      threeD ? std::make_shared<Velmor3DSoundSample>() : std::make_shared<VelmorSoundSample>();
  // The loads below allow a single playback per sample, so playing it again while it sounds takes
  // over that playback by the replacement rule in these flags.
  const int flags = threeD ? k3DSampleFlags : kPlainSampleFlags;
  std::shared_ptr<velmor::MemoryBank> bank;
  // Without an archive, or when it does not hold the file, bank stays null and the disk is tried.
  if (VelmorArchive* archive = velmor::datafiles::Archive()) bank = archive->OpenBank(file);
  if (bank) {
    // BASS copies the data while loading, so the bank may go when this function returns.
    sample->Sample =
        TBassSample::SampleMemLoad(bank->Buf(), 0, static_cast<int>(bank->Size()), 1, flags);
  } else {
    sample->Sample =
        TBassSample::SampleFileLoad(velmor::datafiles::ResolveDiskPath(file), 0, 0, 1, flags);
  }
  // Handle 0 marks a failed load from either source. The object is returned all the same, so
  // callers get no null to test for.
  if (sample->Sample->handle == 0) {
    // A sound that cannot be had is no reason to stop the game: warn and keep a silent sample.
    TDebugger::DebugLog("BASS_SampleLoad failed with Error:" +
                            TBass::ErrorFromCode(TBass::ErrorGetCode()) + " File:" + file,
                        1);
  }
  return sample;
}

std::shared_ptr<VelmorSoundSample> VelmorSoundEngine::Load2DSoundSample(const std::string& file) {
  return LoadSample(file, false);
}

std::shared_ptr<VelmorSoundSample> VelmorSoundEngine::LoadSoundSample(const std::string& file) {
  // Only the exact value 1 selects 3D, the same test that decides whether InitBass makes the
  // listener vectors.
  return LoadSample(file, velmor::soundlinks::ThreeDSoundSupported() == 1);
}

int VelmorSoundEngine::SetListenerPosition(float x, float y, float z) {
  // Without 3D there is no listener, and the call does nothing.
  if (!ListenerPosition) return 0;
  ListenerPosition->Set(x, y, z);
  // Direction and velocity are rewritten on each call, so only the position varies. The listener
  // faces along +z, and its zero velocity means that its own movement causes no Doppler shift.
  ListenerTop->Set(0, -1, 0);
  ListenerFront->Set(0, 0, 1);
  ListenerVelocity->Set(0, 0, 0);
  TBass::Set3DPosition(ListenerPosition, ListenerVelocity, ListenerFront, ListenerTop);
  return 0;
}
