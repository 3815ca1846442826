// The information readers and the 3D vector: each owns its heap copy and frees it when released.

#include "foundation/bass/BassGlue.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassDeviceInfo.h"
#include "foundation/bass/TBassInfo.h"
#include "foundation/bass/TBassRecordInfo.h"
#include "foundation/bass/TBassSampleInfo.h"

namespace pa = platform::audio;

// ---------------------------------------------------------------- TBassInfo

std::shared_ptr<TBassInfo> TBassInfo::_create(pa::Info* pointer) {
  // The getters dereference bassInfoPtr untested, so a null pointer is turned away here and no
  // reader is built around it.
  if (!pointer) return nullptr;
  auto r = std::make_shared<TBassInfo>();
  // The block belongs to the reader from here on. Freeing it elsewhere, or wrapping it a second
  // time, would release it twice.
  r->bassInfoPtr = pointer;
  return r;
}

TBassInfo::~TBassInfo() {
  bassglue::FreeInfo(bassInfoPtr);
  bassInfoPtr = nullptr;
}

// Writes one getter that reads a field of the heap copy as an int. The values are those of the
// moment the copy was made and do not follow the device afterwards.
#define INFO_GET(Name, field)                    \
  int TBassInfo::Name() {                        \
    return static_cast<int>(bassInfoPtr->field); \
  }
INFO_GET(GetFlags, flags)
INFO_GET(GetHWSize, hwsize)
INFO_GET(GetHWFree, hwfree)
INFO_GET(GetFreeSam, freesam)
INFO_GET(GetFree3d, free3d)
INFO_GET(GetMinRate, minrate)
INFO_GET(GetMaxRate, maxrate)
INFO_GET(GetEAX, eax)
INFO_GET(GetMinBuf, minbuf)
INFO_GET(GetDSVer, dsver)
INFO_GET(GetLatency, latency)
INFO_GET(GetInitFlags, initflags)
INFO_GET(GetSpeakers, speakers)
INFO_GET(GetFreq, freq)
#undef INFO_GET

// ---------------------------------------------------------------- TBassSampleInfo

std::shared_ptr<TBassSampleInfo> TBassSampleInfo::_create(pa::SampleInfo* pointer) {
  // TBassSample::GetInfo passes the result of NewSampleInfo straight in, so a null from there
  // reaches its caller as Null.
  if (!pointer) return nullptr;
  auto r = std::make_shared<TBassSampleInfo>();
  r->sampleinfoPtr = pointer;
  return r;
}

TBassSampleInfo::~TBassSampleInfo() {
  // Edits that were not handed to TBassSample::SetInfo before this point are lost with the copy.
  bassglue::FreeSampleInfo(sampleinfoPtr);
  sampleinfoPtr = nullptr;
}

// Writes a getter and a setter for one whole-number field. The decltype cast fits the value to
// whatever type the field has, so fields of different integer types can share the macro. In an
// unsigned 32-bit field -1 is stored as 4294967295 and reads back as -1.
#define SINFO_INT(Name, field)                                             \
  int TBassSampleInfo::Get##Name() {                                       \
    return static_cast<int>(sampleinfoPtr->field);                         \
  }                                                                        \
  int TBassSampleInfo::Set##Name(int v) {                                  \
    sampleinfoPtr->field = static_cast<decltype(sampleinfoPtr->field)>(v); \
    return 0;                                                              \
  }
// Float fields have their own macro because the int version would cut 0.5 down to 0.
#define SINFO_FLOAT(Name, field)            \
  float TBassSampleInfo::Get##Name() {      \
    return sampleinfoPtr->field;            \
  }                                         \
  int TBassSampleInfo::Set##Name(float v) { \
    sampleinfoPtr->field = v;               \
    return 0;                               \
  }
// The first argument is pasted behind Get and Set, so Freq defines GetFreq and SetFreq; both must
// be declared in the class under exactly those names.
SINFO_INT(Freq, freq)
SINFO_FLOAT(Volume, volume)
SINFO_FLOAT(Pan, pan)
SINFO_INT(Flags, flags)
SINFO_INT(Length, length)
SINFO_INT(Max, max)
SINFO_INT(OrigRes, origres)
SINFO_INT(Chans, chans)
SINFO_INT(MinGap, mingap)
SINFO_INT(Mode3D, mode3d)
SINFO_FLOAT(MinDist, mindist)
SINFO_FLOAT(MaxDist, maxdist)
SINFO_INT(IAngle, iangle)
SINFO_INT(OAngle, oangle)
SINFO_FLOAT(OutVol, outvol)
SINFO_INT(VAM, vam)
SINFO_INT(Priority, priority)
#undef SINFO_INT
#undef SINFO_FLOAT

// ---------------------------------------------------------------- TBassDeviceInfo

std::shared_ptr<TBassDeviceInfo> TBassDeviceInfo::_create(pa::DeviceInfo* pointer) {
  if (!pointer) return nullptr;
  auto r = std::make_shared<TBassDeviceInfo>();
  r->deviceinfoPtr = pointer;
  return r;
}

TBassDeviceInfo::~TBassDeviceInfo() {
  bassglue::FreeDeviceInfo(deviceinfoPtr);
  deviceinfoPtr = nullptr;
}

std::string TBassDeviceInfo::GetName() {
  // Building a std::string from a null pointer is undefined, so a missing name becomes the empty
  // text. The answer is a copy and outlives this object.
  return deviceinfoPtr->name ? deviceinfoPtr->name : "";
}
std::string TBassDeviceInfo::GetDriver() {
  return deviceinfoPtr->driver ? deviceinfoPtr->driver : "";
}
int TBassDeviceInfo::GetFlags() {
  return static_cast<int>(deviceinfoPtr->flags);
}

// ---------------------------------------------------------------- TBassRecordInfo

std::shared_ptr<TBassRecordInfo> TBassRecordInfo::_create(pa::RecordInfo* pointer) {
  if (!pointer) return nullptr;
  auto r = std::make_shared<TBassRecordInfo>();
  r->recordInfoPtr = pointer;
  return r;
}

TBassRecordInfo::~TBassRecordInfo() {
  bassglue::FreeRecordInfo(recordInfoPtr);
  recordInfoPtr = nullptr;
}

int TBassRecordInfo::GetFlags() {
  return static_cast<int>(recordInfoPtr->flags);
}
int TBassRecordInfo::GetFormats() {
  return static_cast<int>(recordInfoPtr->formats);
}
int TBassRecordInfo::GetInputs() {
  return static_cast<int>(recordInfoPtr->inputs);
}
int TBassRecordInfo::IsSingleIn() {
  return recordInfoPtr->singlein;
}
int TBassRecordInfo::GetFreq() {
  return static_cast<int>(recordInfoPtr->freq);
}

// ---------------------------------------------------------------- TBass3DVector

std::shared_ptr<TBass3DVector> TBass3DVector::CreateVector() {
  auto v = std::make_shared<TBass3DVector>();
  // Create allocates before the object is handed out, so Set works on it at once; a vector made by
  // the plain constructor needs Create first.
  v->Create();
  return v;
}

std::shared_ptr<TBass3DVector> TBass3DVector::_create(pa::Vector3* pointer) {
  if (!pointer) return nullptr;
  auto v = std::make_shared<TBass3DVector>();
  // The vector is taken over, not copied, so it must be one that bassglue::FreeVector can release.
  v->vectorPtr = pointer;
  return v;
}

TBass3DVector::~TBass3DVector() {
  bassglue::FreeVector(vectorPtr);
  vectorPtr = nullptr;
}

int TBass3DVector::Create() {
  // Releasing the old vector first keeps a repeated call from leaking it. Native pointers taken
  // from vectorPtr earlier are dead afterwards, and the old coordinates are not carried over.
  bassglue::FreeVector(vectorPtr);
  vectorPtr = bassglue::NewVector();
  return 0;
}

// Set and Get need an allocated vector, as vectorPtr is dereferenced untested. Set writes only
// this memory; the values are used when the vector is passed to a call such as
// TBassChannel::Set3DPosition.
int TBass3DVector::Set(float x, float y, float z) {
  *vectorPtr = {x, y, z};
  return 0;
}

int TBass3DVector::Get(float& x, float& y, float& z) {
  x = vectorPtr->x;
  y = vectorPtr->y;
  z = vectorPtr->z;
  return 0;
}
