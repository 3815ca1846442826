/*
 * Checks the classes that wrap the audio library's handles in objects and the glue that unpacks
 * its packed values and callbacks. The fixture prepares the module and one test device but opens
 * nothing, so a test that needs sound calls TBass::Init first, with the rate and flags it wants.
 * Makers then turn files or byte streams into objects, whose members pass their handle on to the
 * library. Failures come back as null objects, zero handles or empty lists, not as exceptions. The
 * tests without the fixture work on plain values or on objects that never reach a device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/bass/BassGlue.h"
#include "foundation/bass/TBass.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassChannel.h"
#include "foundation/bass/TBassDeviceInfo.h"
#include "foundation/bass/TBassFX.h"
#include "foundation/bass/TBassInfo.h"
#include "foundation/bass/TBassMusic.h"
#include "foundation/bass/TBassRecord.h"
#include "foundation/bass/TBassSample.h"
#include "foundation/bass/TBassSampleInfo.h"
#include "foundation/bass/TBassStream.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace pa = platform::audio;
using velmor::test::ToneFormat;
using velmor::test::WriteTone;

namespace {

class BassTest : public velmor::test::FreshStateTest {
 protected:
  // The base resets the state before the module is set up, so the order cannot be swapped without
  // losing that setup.
  void SetUp() override {
    FreshStateTest::SetUp();
    InitializeBassModule();
    pa::testing::UseTestDevices({"Speakers"});
  }
  velmor::test::TempDir dir_;
};

TEST(BassErrorNames, CodesAndGaps) {
  // Holds real codes, gaps inside the range such as 10 and 39, and values just outside it, 46 and
  // -2. The gaps and outsiders give an empty text, while -1 has a name of its own.
  const std::pair<int, const char*> cases[] = {{0, "BASS_OK"},
                                               {1, "BASS_ERROR_MEM"},
                                               {14, "BASS_ERROR_ALREADY"},
                                               {23, "BASS_ERROR_DEVICE"},
                                               {38, "BASS_ERROR_DECODE"},
                                               {45, "BASS_ERROR_ENDED"},
                                               {-1, "BASS_ERROR_UNKNOWN"},
                                               {39, ""},
                                               {10, ""},
                                               {46, ""},
                                               {-2, ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(name, TBass::ErrorFromCode(code)) << code;
}

TEST(BassGlue, SplitsTagsLevelsAndPositions) {
  const char tags[] = "a\0bc\0";  // the literal's own NUL closes the series
  EXPECT_EQ((std::vector<std::string>{"a", "bc"}), bassglue::SplitTags(tags));
  // A null pointer, meaning no tags, gives an empty list.
  EXPECT_TRUE(bassglue::SplitTags(nullptr).empty());
  int left = 0, right = 0;
  // The left level sits in the low 16 bits and the right one in the high 16.
  bassglue::SplitLevel(16u | (32u << 16), left, right);
  EXPECT_EQ(16, left);
  EXPECT_EQ(32, right);
  int low = 0, high = 0;
  // Only the low 32 bits are split, into two halves of 16 bits. The 7 above them is dropped.
  bassglue::SplitLowHigh(0x7'1234'5678ull, low, high);
  EXPECT_EQ(0x5678, low);
  EXPECT_EQ(0x1234, high);
}

// Serves bytes from memory through the interface that user streams read from. Position and close
// count are public so tests can see what the callbacks did.
class FakeByteStream : public TBassByteStream {
 public:
  explicit FakeByteStream(std::string bytes) : bytes_(std::move(bytes)) {}
  void Close() override { ++closed; }
  int Size() override { return static_cast<int>(bytes_.size()); }
  // The length is cut to what is left and never falls below 0, so reading at or past the end
  // copies nothing and answers 0.
  int Read(void* buffer, int length) override {
    int n = std::max(0, std::min(length, Size() - pos));
    std::memcpy(buffer, bytes_.data() + pos, static_cast<size_t>(n));
    pos += n;
    return n;
  }
  // Stores the position unchecked, which is harmless because Read limits itself.
  int Seek(int position) override {
    pos = position;
    return 0;
  }
  int pos = 0;
  int closed = 0;

 private:
  std::string bytes_;
};

TEST(BassGlue, UserStreamProceduresUseTheByteStream) {
  auto stream = std::make_shared<TBassStream>();
  auto bytes = std::make_shared<FakeByteStream>(std::string(100, 'x'));
  stream->_stream = bytes;
  const auto& procs = bassglue::StreamProcs();
  // The callbacks get the stream object as a raw user pointer and find the byte stream through it,
  // so the object must outlive every call.
  EXPECT_EQ(100u, procs.length(stream.get()));
  // The library's offset has 64 bits but Seek takes an int: 2^32 + 5 arrives as 5. The callback
  // answers 1 although Seek itself answered 0.
  EXPECT_EQ(1, procs.seek((1ull << 32) + 5, stream.get()));
  EXPECT_EQ(5, bytes->pos);
  char buf[200];
  // From position 5 of 100 bytes, a request for 200 yields the remaining 95.
  EXPECT_EQ(95u, procs.read(buf, sizeof buf, stream.get()));
  procs.close(stream.get());
  EXPECT_EQ(1, bytes->closed);
}

TEST_F(BassTest, UserStreamPlaysFromAByteStreamAndClosesItOnFree) {
  ASSERT_EQ(1, TBass::Init(-1, 44100, 0, 0, nullptr));
  auto bytes = std::make_shared<FakeByteStream>(
      velmor::test::ReadFile(WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 500)));
  auto stream = TBassStream::StreamCreateTStream(bytes, 0, 0);
  ASSERT_NE(nullptr, stream);
  EXPECT_EQ(bytes, stream->_stream);
  // 500 frames of 16-bit mono make 1000 bytes, so the header was read through the byte stream and
  // is not counted.
  EXPECT_EQ(1000, stream->GetLength(pa::kPosByte));
  EXPECT_EQ(1, stream->Free());
  EXPECT_EQ(1, bytes->closed);
}

TEST_F(BassTest, MakersAnswerNullOrAnEmptySampleOnFailure) {
  ASSERT_EQ(1, TBass::Init(-1, 44100, 0, 0, nullptr));
  const std::string missing = dir_.File("missing.ogg");
  EXPECT_EQ(nullptr, TBassStream::StreamCreateFile(missing, 0, 0, 0));
  // Read straight after the failed call, before another library call can replace the code.
  EXPECT_EQ(pa::kErrorFileOpen, TBass::ErrorGetCode());
  EXPECT_EQ("BASS_ERROR_FILEOPEN", TBass::ErrorFromCode(TBass::ErrorGetCode()));
  EXPECT_EQ(nullptr, TBassMusic::MusicFileLoad(missing, 0, 0, 0, 0));
  // Samples differ from streams and music here: a failed load still gives an object, with handle
  // 0, and its members answer null or an empty list.
  auto sample = TBassSample::SampleFileLoad(missing, 0, 0, 1, 0);
  ASSERT_NE(nullptr, sample);
  EXPECT_EQ(0, sample->handle);
  EXPECT_EQ(nullptr, sample->SampleGetChannel(0));
  EXPECT_EQ(nullptr, sample->GetInfo());
  EXPECT_EQ(nullptr, TBassStream::StreamCreate(44100, 2, 0, nullptr, nullptr));
  EXPECT_EQ(nullptr, TBassStream::StreamCreateURL());
  EXPECT_EQ(nullptr, TBassChannel::_create(0));
  EXPECT_TRUE(sample->GetChannels().empty());
  EXPECT_EQ(nullptr, sample->Create());
}

TEST_F(BassTest, InfoReadersCopyTheLibrarysStructures) {
  EXPECT_EQ(nullptr, TBass::GetInfo());  // nothing started yet
  ASSERT_EQ(1, TBass::Init(1, 22050, pa::kDevice3D, 0, nullptr));
  auto info = TBass::GetInfo();
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(22050, info->GetFreq());
  EXPECT_EQ(pa::kDevice3D, info->GetInitFlags());
  EXPECT_EQ(2, info->GetSpeakers());

  auto dev = TBass::GetDeviceInfo(1);
  ASSERT_NE(nullptr, dev);
  EXPECT_EQ("Speakers", dev->GetName());
  EXPECT_EQ("null", dev->GetDriver());
  EXPECT_NE(0, dev->GetFlags() & static_cast<int>(pa::kDeviceInit));
  EXPECT_EQ(nullptr, TBass::GetDeviceInfo(2));
  // Flags of 0 make the reader treat the device as absent, although it still has its name.
  pa::testing::SetDeviceFlags(1, 0);
  EXPECT_EQ(nullptr, TBass::GetDeviceInfo(1));  // listed, but with flags 0

  auto sample =
      TBassSample::SampleFileLoad(WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 300), 0, 0, 2, 0);
  auto si = sample->GetInfo();
  ASSERT_NE(nullptr, si);
  EXPECT_EQ(600, si->GetLength());
  EXPECT_EQ(2, si->GetMax());
  EXPECT_EQ(0, si->SetMode3D(1));
  EXPECT_EQ(0, si->SetVolume(0.5f));
  EXPECT_EQ(0, sample->GetInfo()->GetMode3D());  // the copy changed, not the library
  // The answer of 0 does not mean that nothing happened: the next two lines find both changes in
  // the library.
  EXPECT_EQ(0, sample->SetInfo(si));
  EXPECT_EQ(1, sample->GetInfo()->GetMode3D());
  EXPECT_EQ(0.5f, sample->GetInfo()->GetVolume());
}

TEST_F(BassTest, ChannelMembersForwardWithTheirHandle) {
  // The 3D flag is needed at the start as well as on the sample; without it the position calls
  // below have nothing to work on.
  ASSERT_EQ(1, TBass::Init(-1, 22050, pa::kDevice3D, 0, nullptr));
  auto sample = TBassSample::SampleFileLoad(WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 22050),
                                            0, 0, 1, pa::kSample3D | pa::kSampleOverDist);
  auto ch = sample->SampleGetChannel(0);
  ASSERT_NE(nullptr, ch);
  EXPECT_EQ(1, ch->Play(1));
  EXPECT_EQ(pa::kActivePlaying, ch->IsActive());
  EXPECT_EQ(1, ch->SetAttribute(pa::kAttribVol, 0.25f));
  float v = 0;
  EXPECT_EQ(1, ch->GetAttribute(pa::kAttribVol, v));
  EXPECT_EQ(0.25f, v);
  // 22050 frames of two bytes are 44100 bytes, one second at 22050 Hz. The two conversions below
  // follow from that.
  EXPECT_EQ(44100, ch->GetLength(pa::kPosByte));
  EXPECT_DOUBLE_EQ(1.0, ch->Bytes2Seconds(44100));
  EXPECT_EQ(22050, ch->Seconds2Bytes(0.5));
  EXPECT_EQ(1, ch->SetPosition(2000, pa::kPosByte));
  int low = 0, high = 0;
  // Returns the whole position and also its 16-bit halves. 2000 fits in the low half, so the high
  // one is 0.
  EXPECT_EQ(2000, ch->GetPositionLowHigh(pa::kPosByte, low, high));
  EXPECT_EQ(2000, low);
  EXPECT_EQ(0, high);
  EXPECT_EQ(0, ch->SetSync());
  EXPECT_EQ(nullptr, ch->GetInfo());
  EXPECT_EQ(nullptr, ch->SetFX(1, 0));  // no effects in this library

  auto pos = TBass3DVector::CreateVector();
  pos->Set(1, 2, 3);
  EXPECT_EQ(1, ch->Set3DPosition(pos, nullptr, nullptr));
  // A second vector receives the position, so the values read back come from the library and not
  // from the object that was sent.
  auto back = TBass3DVector::CreateVector();
  EXPECT_EQ(1, ch->Get3DPosition(back, nullptr, nullptr));
  float x, y, z;
  back->Get(x, y, z);
  EXPECT_EQ(1.0f, x);
  EXPECT_EQ(2.0f, y);
  EXPECT_EQ(3.0f, z);
  EXPECT_EQ(nullptr, TBass3DVector::_create(nullptr));

  // The level is measured on output, so something has to be rendered before it can be above zero.
  pa::testing::Render(100);
  int left = -1, right = -1;
  int word = ch->GetLevel(left, right);
  EXPECT_EQ(word & 0xffff, left);
  EXPECT_GT(left + right, 0);
  EXPECT_EQ(1, ch->Pause());
  EXPECT_EQ(pa::kActivePaused, ch->IsActive());
  EXPECT_EQ(1, ch->Stop());
  // Freeing the sample also ends its channels, which is why the Play below fails although the
  // channel object still exists.
  EXPECT_EQ(1, sample->Free());
  EXPECT_EQ(0, ch->Play(1));  // the handle is gone; the object keeps its old value
  EXPECT_NE(0, ch->handle);

  EXPECT_EQ(0, TBass::Apply3D());
  auto lpos = TBass3DVector::CreateVector();
  lpos->Set(4, 5, 6);
  // The listener moves without another Apply3D after this call.
  EXPECT_EQ(1, TBass::Set3DPosition(lpos, nullptr, nullptr, nullptr));
  EXPECT_EQ(4.0f, pa::testing::ListenerPosition().x);
}

TEST_F(BassTest, StreamTagsComeBackAsTexts) {
  ASSERT_EQ(1, TBass::Init(-1, 44100, 0, 0, nullptr));
  // The last argument writes the title that comes back below as "TITLE=Dusk".
  auto s = TBassStream::StreamCreateFile(
      WriteTone(dir_.File("t.ogg"), ToneFormat::Ogg, 1000, 22050, 1, "Dusk"), 0, 0, 0);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((std::vector<std::string>{"TITLE=Dusk"}), s->GetTags(pa::kTagOgg));
  EXPECT_TRUE(s->GetTags(99).empty());
}

// Answers only for type 7. Creating one registers it ahead of the factories already there.
class CountingFactory : public TBassFXFactory {
 public:
  std::shared_ptr<TBassFXType> FXForType(int type) override {
    ++asked;
    return type == 7 ? std::make_shared<TBassDX8Chorus>() : nullptr;
  }
  int asked = 0;
};

TEST(BassFX, ParametersComeFromTheNewestFactoryThatAnswers) {
  // Registers the core factory, the last one left to ask when a newer factory answers null.
  InitializeBassModule();
  TBassFX fx;
  fx.handle = 5;
  fx.fxType = 3;
  EXPECT_EQ(nullptr, fx.GetParameters());  // the core factory answers Null for every type
  {
    CountingFactory mine;
    EXPECT_EQ(&mine, TBassFXFactory::First());
    // Type 3 goes to the new factory first, which counts the question and answers null, and then
    // on to the core one, which has no answer either.
    EXPECT_EQ(nullptr, fx.GetParameters());
    EXPECT_EQ(1, mine.asked);
    fx.fxType = 7;
    EXPECT_NE(nullptr, fx.GetParameters());
  }
  // The local factory has left its scope, and the core one keeps the list from being empty.
  EXPECT_NE(nullptr, TBassFXFactory::First());
  EXPECT_EQ(nullptr, TBassFX::_create(0, 1));
}

TEST_F(BassTest, RecordingObjectComesBackAndItsProcedureCallsTheCallback) {
  auto rec = TBassRecord::RecordStart(
      44100, 1, 0,
      [](TBassRecord*, const void*, int length, const std::shared_ptr<void>& user) {
        *static_cast<int*>(user.get()) += length;
        // By the library's convention a nonzero answer continues the recording and 0 ends it, so
        // the chunk of 4 bytes goes on and the one of 12 stops.
        return length < 10 ? 1 : 0;
      },
      std::make_shared<int>(0));
  ASSERT_NE(nullptr, rec);
  EXPECT_EQ(0, rec->handle);  // there is no recording device
  char data[16] = {};
  // Called directly because no device would call it. The last argument is the recording object,
  // through which the procedure finds the callback and its user data.
  EXPECT_EQ(1, TBassRecord::_proc(0, data, 4, rec.get()));
  EXPECT_EQ(0, TBassRecord::_proc(0, data, 12, rec.get()));
  // Both chunks were added, 4 + 12, so the one that ended the recording was counted too.
  EXPECT_EQ(16, *static_cast<int*>(rec->userData.get()));
  EXPECT_EQ(nullptr, TBassRecord::GetRecordInfo());
  EXPECT_EQ("", TBassRecord::GetInputName(0));
}

}  // namespace
