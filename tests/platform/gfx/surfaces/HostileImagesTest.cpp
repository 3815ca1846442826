// Damaged and hostile image files, and paths that are no files: each ends in a clear error or a
// sane image, never a crash or a gigabyte allocated for a header.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>

#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/gfx/surfaces/Textures.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

namespace gfx = platform::gfx;
using velmor::test::TempDir;

namespace {

// The most significant byte goes first, as PNG wants for chunk lengths, image sizes and checksums:
// 16384 (0x4000) becomes 00 00 40 00.
void PutBe32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// Appends length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, so both are joined in one string before the checksum is taken. The type must have four
// characters.
void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBe32(png, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  PutBe32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A PNG with the given header and raw (filtered) scan-line data, deflated as it stands.
std::string MakePng(uint32_t width, uint32_t height, int depth, int colorType, bool interlaced,
                    const std::string& raw) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  // With the eight bytes of width and height these five complete the 13-byte header. Nothing is
  // checked, so that tests can ask for a zero width or a depth PNG doesn't know.
  ihdr += {char(depth), char(colorType), 0, 0, char(interlaced ? 1 : 0)};
  Chunk(png, "IHDR", ihdr);
  uLongf size = compressBound(uLong(raw.size()));
  std::string z(size, '\0');
  compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           uLong(raw.size()));
  // The buffer was sized for the worst case; compress has set size to what it really wrote, and
  // the unused tail must not end up in the chunk.
  z.resize(size);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

// 16-bit grey samples, row by row, as unfiltered scan lines; Adam7 passes when interlaced.
std::string Grey16Raw(int width, int height, bool interlaced, uint16_t (*sample)(int, int)) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  // Each pass takes every dx-th pixel of every dy-th row, starting at x0, y0. The seven Adam7
  // passes together cover each pixel once.
  const std::vector<Pass> passes =
      interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                 : std::vector<Pass>{{0, 0, 1, 1}};
  std::string raw;
  for (const Pass& p : passes) {
    // A pass without pixels has no scan lines in a PNG. At width 4 the second pass starts at x =
    // 4, and without this test its rows would still leave stray filter bytes.
    if (p.x0 >= width || p.y0 >= height) continue;
    for (int y = p.y0; y < height; y += p.dy) {
      raw.push_back(0);  // filter: none
      for (int x = p.x0; x < width; x += p.dx) {
        uint16_t v = sample(x, y);
        raw.push_back(char(v >> 8));
        raw.push_back(char(v & 0xFF));
      }
    }
  }
  return raw;
}

}  // namespace

// 0x8000 is 32768, and 32768 * 255 / 65535 + 0.5 cuts down to 128; a gamma correction would move
// it.
TEST(HostileImages, SixteenBitGreyWithoutGammaKeepsItsLevel) {
  auto half = [](int, int) -> uint16_t { return 0x8000; };
  std::string png = MakePng(4, 3, 16, 0, false, Grey16Raw(4, 3, false, half));
  gfx::Image image;
  std::string error;
  ASSERT_TRUE(gfx::DecodePng(png, image, error)) << error;
  ASSERT_EQ(image.width, 4);
  for (uint32_t c : image.pixels) EXPECT_EQ(c, gfx::PackArgb(255, 128, 128, 128));
}

TEST(HostileImages, SixteenBitInterlacedDecodesLikeItsPlainTwin) {
  // Every pixel differs, so a pass put in the wrong place shows.
  auto ramp = [](int x, int y) -> uint16_t { return uint16_t((y * 11 + x) * 0x0300 + 0x80); };
  // Neither side is a multiple of 8, so passes end in partial blocks, yet all seven have pixels.
  const int w = 11, h = 9;
  gfx::Image plain, interlaced;
  std::string error;
  ASSERT_TRUE(
      gfx::DecodePng(MakePng(w, h, 16, 0, false, Grey16Raw(w, h, false, ramp)), plain, error))
      << error;
  ASSERT_TRUE(
      gfx::DecodePng(MakePng(w, h, 16, 0, true, Grey16Raw(w, h, true, ramp)), interlaced, error))
      << error;
  EXPECT_EQ(interlaced.pixels, plain.pixels);
  // Equal twins could share a mistake, so one pixel is checked by value: 25 * 768 + 128 = 19328,
  // which scales to 75.
  EXPECT_EQ(gfx::RedOf(plain.At(3, 2)),
            uint32_t(((2 * 11 + 3) * 0x0300 + 0x80) * 255 / 65535.0 + 0.5));
}

TEST(HostileImages, HeadersClaimingHugeImagesAreRefusedBeforeAllocating) {
  gfx::Image image;
  std::string error;
  // 69 bytes: a header for 16384 x 16384 RGBA and a few bytes of pixel data.
  std::string png = MakePng(16384, 16384, 8, 6, false, std::string(16, '\0'));
  EXPECT_LE(png.size(), 80u);
  EXPECT_FALSE(gfx::DecodePng(png, image, error));
  EXPECT_NE(error.find("too short"), std::string::npos) << error;
  EXPECT_TRUE(image.Empty());

  // A bare 128-byte DDS header for 16384 x 16384, uncompressed and compressed.
  gfx::Image one(1, 1);
  std::string dds = gfx::EncodeDdsArgb(one).substr(0, 128);
  // DDS fields are little-endian, unlike those of PNG.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dds[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  put(12, 16384);
  put(16, 16384);
  EXPECT_FALSE(gfx::DecodeDds(dds, image, error));
  EXPECT_EQ(error, "DDS data truncated");
  // Marks the pixel format as named by a four-character code, which the next line fills in; the
  // huge size set above stays.
  put(80, 0x4);
  dds.replace(84, 4, "DXT5");
  EXPECT_FALSE(gfx::DecodeDds(dds, image, error));
  EXPECT_EQ(error, "DDS data truncated");
}

TEST(HostileImages, DamagedPngsFailWithAMessage) {
  auto half = [](int, int) -> uint16_t { return 0x8000; };
  const std::string good = MakePng(4, 3, 16, 0, false, Grey16Raw(4, 3, false, half));
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string badCrc = good;
  // The signature, length, type and 13 data bytes fill offsets 0 to 28, so byte 30 is in the
  // stored CRC: the header's fields stay valid and only the checksum disagrees.
  badCrc[30] ^= 0x55;  // inside the header chunk
  std::vector<Case> cases{{"signature only", good.substr(0, 8)},
                          {"cut in the header", good.substr(0, 20)},
                          {"cut in the data", good.substr(0, good.size() - 20)},
                          {"header crc wrong", badCrc},
                          {"zero width", MakePng(0, 3, 8, 0, false, std::string(3, '\0'))},
                          {"bad depth", MakePng(2, 2, 7, 0, false, std::string(6, '\0'))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::Image image;
    std::string error;
    EXPECT_FALSE(gfx::DecodePng(c.bytes, image, error));
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;
    EXPECT_TRUE(image.Empty());
  }
}

class HostilePaths : public velmor::test::FreshPlatformTest {
 protected:
  TempDir dir;
};

TEST_F(HostilePaths, FoldersDevicesAndPipesAreNoFiles) {
  // The name ends like an image's, so only the file's kind can tell that it is a folder.
  std::filesystem::create_directory(dir.File("x.png"));
  // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
  // would hang the test.
  ASSERT_EQ(mkfifo(dir.File("pipe.png").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  std::vector<Case> cases{{dir.File("x.png"), "is a folder, not a file"},
                          {".", "is a folder, not a file"},
                          {"/dev/zero", "is not a regular file"},
                          {dir.File("pipe.png"), "is not a regular file"},
                          {dir.File("none.png"), "no such file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    gfx::ByteBuffer bytes;
    std::string error;
    EXPECT_FALSE(gfx::ReadSource(c.path, bytes, error));
    EXPECT_EQ(error, c.reason);
    EXPECT_TRUE(bytes.empty());
    // Through the texture loader: a logged reason, no texture.
    gfx::ClearRecentEngineErrors();
    EXPECT_EQ(gfx::TextureStore::Instance().Load(c.path, "T", -1, -1, 0, gfx::kTextureNormal), 0);
    auto errors = gfx::RecentEngineErrors();
    // Stops here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(c.reason), std::string::npos) << errors.back();
  }
}

TEST_F(HostilePaths, UnreadableFileIsAClearError) {
  // A process that overrides permissions, as root's does, could open the file despite its mode 0.
  velmor::test::WithoutPermissionOverride unprivileged;
  std::string path = dir.File("secret.png");
  velmor::test::WriteFile(path, "x");
  // Comes after the write, which mode 0 would refuse as well.
  chmod(path.c_str(), 0);
  gfx::ByteBuffer bytes;
  std::string error;
  EXPECT_FALSE(gfx::ReadSource(path, bytes, error));
  EXPECT_EQ(error, "cannot be opened");
}
