#pragma once
// The audio library the audio binding drives: output devices, samples decoded into memory, streams
// decoded while they play, channels, 3D positions and the listener.
//
// Model, in the terms the binding expects:
// - Devices are numbered: 0 is the no-sound device (everything works, nothing is heard), 1 .. N are
//   the output devices, -1 asks for the default one. One device is initialised at a time; `Free`
//   releases it together with every sample, stream and channel made on it.
// - Every call answers a result and leaves an error code for `ErrorGetCode` (per thread).
// - Handles are 32-bit numbers, 0 means none. Lengths and positions are in bytes of 16-bit PCM
//   (frames x channels x 2) unless a mode says otherwise.
// - Samples and streams are decoded through libsndfile (WAV, Ogg Vorbis, FLAC and the rest it
//   reads) from a file, a part of a file, memory, or four caller-supplied file procedures.
// - Everything is mixed in software into one stereo float stream; an output device hands that to
//   OpenAL, the no-sound device discards it. 3D channels are attenuated by distance and panned
//   against the listener.
//
// Calls may come from any thread; one lock serialises them with the mixer.

#include <cstdint>

namespace platform::audio {

using Handle = std::uint32_t;

// Error codes.
enum ErrorCode : int {
  kOk = 0,
  kErrorMem = 1,
  kErrorFileOpen = 2,
  kErrorDriver = 3,
  kErrorBufLost = 4,
  kErrorHandle = 5,
  kErrorFormat = 6,
  kErrorPosition = 7,
  kErrorInit = 8,
  kErrorStart = 9,
  kErrorAlready = 14,
  kErrorNoChan = 18,
  kErrorIllType = 19,
  kErrorIllParam = 20,
  kErrorNo3D = 21,
  kErrorNoEAX = 22,
  kErrorDevice = 23,
  kErrorNoPlay = 24,
  kErrorFreq = 25,
  kErrorNotFile = 27,
  kErrorNoHW = 29,
  kErrorEmpty = 31,
  kErrorNoNet = 32,
  kErrorCreate = 33,
  kErrorNoFX = 34,
  kErrorNotAvail = 37,
  kErrorDecode = 38,
  kErrorTimeout = 40,
  kErrorFileForm = 41,
  kErrorSpeaker = 42,
  kErrorVersion = 43,
  kErrorCodec = 44,
  kErrorEnded = 45,
  kErrorUnknown = -1,
};

// The output rates Init accepts; a sound claiming a rate above them is refused when it is opened
// (the mixer would otherwise step through millions of frames per output frame).
constexpr std::uint32_t kMinOutputRate = 1000;
constexpr std::uint32_t kMaxOutputRate = 384000;

// Init flags.
constexpr int kDevice3D = 4;
constexpr int kDeviceLatency = 0x100;

// Sample and stream flags.
constexpr std::uint32_t kSampleLoop = 4;
constexpr std::uint32_t kSample3D = 8;
constexpr std::uint32_t kSampleOverVol = 0x10000;   // all channels busy: replace the quietest
constexpr std::uint32_t kSampleOverPos = 0x20000;   // ... the one that has played longest
constexpr std::uint32_t kSampleOverDist = 0x30000;  // ... the one furthest from the listener
constexpr std::uint32_t kSampleOverMask = 0x30000;

// Channel attributes.
constexpr int kAttribFreq = 1;
constexpr int kAttribVol = 2;
constexpr int kAttribPan = 3;

// Position and length modes.
constexpr int kPosByte = 0;

// 3D modes of a sample or channel.
constexpr int k3DModeNormal = 0;    // position in world space
constexpr int k3DModeRelative = 1;  // position relative to the listener
constexpr int k3DModeOff = 2;       // not positioned

// Answers of ChannelIsActive.
constexpr int kActiveStopped = 0;
constexpr int kActivePlaying = 1;
constexpr int kActiveStalled = 2;
constexpr int kActivePaused = 3;

// Device-information flags.
constexpr std::uint32_t kDeviceEnabled = 1;
constexpr std::uint32_t kDeviceDefault = 2;
constexpr std::uint32_t kDeviceInit = 4;

// Output-information flags: the device is emulated (no hardware mixing).
constexpr std::uint32_t kInfoEmulated = 0x20;

// Tag kinds for ChannelGetTags: Ogg Vorbis comments as "NAME=value" strings.
constexpr int kTagOgg = 2;

// Output-device information (14 Int fields).
struct Info {
  std::uint32_t flags;
  std::uint32_t hwsize;
  std::uint32_t hwfree;
  std::uint32_t freesam;
  std::uint32_t free3d;
  std::uint32_t minrate;
  std::uint32_t maxrate;
  std::int32_t eax;
  std::uint32_t minbuf;
  std::uint32_t dsver;
  std::uint32_t latency;
  std::uint32_t initflags;
  std::uint32_t speakers;
  std::uint32_t freq;
};

// Sample attributes (17 fields).
struct SampleInfo {
  std::uint32_t freq;
  float volume;
  float pan;
  std::uint32_t flags;
  std::uint32_t length;  // bytes of 16-bit data
  std::uint32_t max;
  std::uint32_t origres;
  std::uint32_t chans;
  std::uint32_t mingap;
  std::uint32_t mode3d;
  float mindist;
  float maxdist;
  std::uint32_t iangle;
  std::uint32_t oangle;
  float outvol;
  std::uint32_t vam;
  std::uint32_t priority;
};

// Device information. The texts stay valid until the process ends.
struct DeviceInfo {
  const char* name;
  const char* driver;
  std::uint32_t flags;
};

struct RecordInfo {
  std::uint32_t flags;
  std::uint32_t formats;
  std::uint32_t inputs;
  std::int32_t singlein;
  std::uint32_t freq;
};

struct Vector3 {
  float x;
  float y;
  float z;
};

// A stream read through the caller's own procedures; `user` is passed back to each.
struct FileProcs {
  void (*close)(void* user);
  std::uint64_t (*length)(void* user);
  std::uint32_t (*read)(void* buffer, std::uint32_t length, void* user);
  int (*seek)(std::uint64_t offset, void* user);
};

// Library and device. Boolean results are 1 for success and 0 for failure.
int Init(int device, std::uint32_t freq, std::uint32_t flags, std::intptr_t window,
         const void* clsid);
int Free();
int ErrorGetCode();
int SetDevice(int device);
int GetDevice();
int GetInfo(Info* info);
int GetDeviceInfo(int device, DeviceInfo* info);
float GetVolume();
int SetVolume(float volume);
float GetCPU();
int Pause();
int Start();
std::uint32_t GetVersion();
int Update(std::uint32_t length);  // mixes `length` ms now when no output thread runs
std::uint32_t GetConfig(std::uint32_t option);
int SetConfig(std::uint32_t option, std::uint32_t value);
int Apply3D();
int GetEAXParameters(int* env, float* vol, float* decay, float* damp);
int SetEAXParameters(int env, float vol, float decay, float damp);
int Get3DFactors(float* distf, float* rollf, float* doppf);
int Set3DFactors(float distf, float rollf, float doppf);
int Set3DPosition(const Vector3* pos, const Vector3* vel, const Vector3* front, const Vector3* top);
int Get3DPosition(Vector3* pos, Vector3* vel, Vector3* front, Vector3* top);

// Samples. `file` is a path when `mem` is 0, else a pointer to `length` bytes.
Handle SampleLoad(int mem, const void* file, std::uint64_t offset, std::uint32_t length,
                  std::uint32_t max, std::uint32_t flags);
Handle SampleCreate(std::uint32_t length, std::uint32_t freq, std::uint32_t chans,
                    std::uint32_t max, std::uint32_t flags);
int SampleFree(Handle sample);
int SampleGetInfo(Handle sample, SampleInfo* info);
int SampleSetInfo(Handle sample, const SampleInfo* info);
int SampleGetData(Handle sample, void* buffer);
int SampleSetData(Handle sample, const void* buffer);
Handle SampleGetChannel(Handle sample, int onlynew);
int SampleStop(Handle sample);

// Streams. `file` as for SampleLoad; memory is copied, so the caller may release it at once.
Handle StreamCreateFile(int mem, const void* file, std::uint64_t offset, std::uint64_t length,
                        std::uint32_t flags);
Handle StreamCreateFileUser(std::uint32_t system, std::uint32_t flags, const FileProcs* procs,
                            void* user);
int StreamFree(Handle stream);
std::uint64_t StreamGetFilePosition(Handle stream, std::uint32_t mode);

// Tracker music (MOD, XM, S3M, IT ...), decoded while it plays like a stream: loading bytes that
// are no module answers 0 with kErrorFileForm.
Handle MusicLoad(int mem, const void* file, std::uint64_t offset, std::uint32_t length,
                 std::uint32_t flags, std::uint32_t freq);
int MusicFree(Handle music);

// Channels (sample channels, streams).
int ChannelPlay(Handle channel, int restart);
int ChannelPause(Handle channel);
int ChannelStop(Handle channel);
int ChannelIsActive(Handle channel);
std::uint64_t ChannelGetLength(Handle channel, std::uint32_t mode);
std::uint64_t ChannelGetPosition(Handle channel, std::uint32_t mode);
int ChannelSetPosition(Handle channel, std::uint64_t position, std::uint32_t mode);
std::uint32_t ChannelGetLevel(Handle channel);
const char* ChannelGetTags(Handle channel, std::uint32_t tags);
int ChannelUpdate(Handle channel, std::uint32_t length);
int ChannelSlideAttribute(Handle channel, std::uint32_t attrib, float value, std::uint32_t time);
int ChannelIsSliding(Handle channel, std::uint32_t attrib);
double ChannelBytes2Seconds(Handle channel, std::uint64_t position);
std::uint64_t ChannelSeconds2Bytes(Handle channel, double seconds);
std::uint32_t ChannelFlags(Handle channel, std::uint32_t flags, std::uint32_t mask);
Handle ChannelSetFX(Handle channel, std::uint32_t type, int priority);
int ChannelRemoveFX(Handle channel, Handle fx);
int ChannelGetAttribute(Handle channel, std::uint32_t attrib, float* value);
int ChannelSetAttribute(Handle channel, std::uint32_t attrib, float value);
int ChannelSetLink(Handle channel, Handle other);
int ChannelGet3DPosition(Handle channel, Vector3* pos, Vector3* orient, Vector3* vel);
int ChannelSet3DPosition(Handle channel, const Vector3* pos, const Vector3* orient,
                         const Vector3* vel);
int ChannelSet3DAttributes(Handle channel, int mode, float min, float max, int iangle, int oangle,
                           float outvol);
int ChannelGet3DAttributes(Handle channel, std::uint32_t* mode, float* min, float* max,
                           std::uint32_t* iangle, std::uint32_t* oangle, float* outvol);
std::uint32_t ChannelGetData(Handle channel, void* buffer, std::uint32_t length);
std::uint32_t ChannelGetDevice(Handle channel);
int ChannelLock(Handle channel, int lock);

// Effects on a channel. ChannelSetFX answers the effect's handle, made with its kind's default
// parameters; effects of higher priority run first. Kinds not provided (compressor, distortion,
// flanger, gargle, I3DL2 reverb) answer 0 with kErrorIllType. FXSetParameters and FXGetParameters
// take the parameter block of the effect's kind; a value out of its range answers 0 with
// kErrorIllParam and changes nothing. The tail of an echo or reverb ends with its channel.
constexpr std::uint32_t kFXChorus = 0;
constexpr std::uint32_t kFXCompressor = 1;
constexpr std::uint32_t kFXDistortion = 2;
constexpr std::uint32_t kFXEcho = 3;
constexpr std::uint32_t kFXFlanger = 4;
constexpr std::uint32_t kFXGargle = 5;
constexpr std::uint32_t kFXI3DL2Reverb = 6;
constexpr std::uint32_t kFXParamEQ = 7;
constexpr std::uint32_t kFXReverb = 8;

// A delay swept by a low-frequency oscillator. Defaults: 50, 10, 25, 1.1, 1, 16, 3.
struct ChorusParams {
  float wetDryMix;         // 0 .. 100: percent of the output that is the delayed signal
  float depth;             // 0 .. 100: percent of `delay` the sweep moves by
  float feedback;          // -99 .. 99: percent of the delayed signal fed back into the delay
  float frequency;         // 0 .. 10 Hz: the sweep's rate
  std::uint32_t waveform;  // 0 triangle, 1 sine
  float delay;             // 0 .. 20 ms: the delay the sweep centres on
  std::uint32_t phase;     // 0 .. 4: the right sweep's lag behind the left, -180 .. 180 degrees
};

// Defaults: 50, 50, 500, 500, 0.
struct EchoParams {
  float wetDryMix;         // 0 .. 100: percent of the output that is the delayed signal
  float feedback;          // 0 .. 100: percent of the delayed signal fed back into the delay
  float leftDelay;         // 1 .. 2000 ms
  float rightDelay;        // 1 .. 2000 ms
  std::uint32_t panDelay;  // 0 or 1: each echo crosses to the other side
};

// A peaking filter. Defaults: 8000, 12, 0.
struct ParamEQParams {
  float center;     // 80 .. 16000 Hz (held below the mix's Nyquist frequency)
  float bandwidth;  // 1 .. 36 semitones
  float gain;       // -15 .. 15 dB at the centre
};

// Output = input x inGain + reverb(input x inGain) x reverbMix. Defaults: 0, 0, 1000, 0.001.
struct ReverbParams {
  float inGain;           // -96 .. 0 dB
  float reverbMix;        // -96 .. 0 dB
  float reverbTime;       // 0.001 .. 3000 ms: time for the tail to fall by 60 dB
  float highFreqRTRatio;  // 0.001 .. 0.999: high frequencies' share of the reverb time
};

int FXSetParameters(Handle fx, const void* params);
int FXGetParameters(Handle fx, void* params);
int FXReset(Handle fx);

// Recording.
using RecordProc = int (*)(Handle handle, const void* buffer, std::uint32_t length, void* user);
int RecordInit(int device);
int RecordFree();
int RecordGetDevice();
int RecordSetDevice(int device);
int RecordGetInfo(RecordInfo* info);
int RecordSetInput(int input, std::uint32_t flags, float volume);
std::uint32_t RecordGetInput(int input, float* volume);
const char* RecordGetInputName(int input);
Handle RecordStart(std::uint32_t freq, std::uint32_t chans, std::uint32_t flags, RecordProc proc,
                   void* user);

}  // namespace platform::audio
