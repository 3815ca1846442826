#pragma once
// Small sound files for the audio tests: a sine tone written through libsndfile.

#include <sndfile.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor::test {

enum class ToneFormat { Wav, Ogg, Flac };

inline int SndFileFormat(ToneFormat f) {
  switch (f) {
    case ToneFormat::Ogg:
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case ToneFormat::Flac:
      return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    default:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  }
}

// Writes `frames` frames of a 440 Hz sine at half scale; answers the path. A title is stored where
// the format keeps one.
inline std::string WriteTone(const std::string& path, ToneFormat format, int frames,
                             int rate = 22050, int channels = 1, const char* title = nullptr) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SndFileFormat(format);
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  if (title) sf_set_string(f, SF_STR_TITLE, title);
  std::vector<float> data(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      data[static_cast<size_t>(i) * channels + c] =
          0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate));
    }
  }
  sf_writef_float(f, data.data(), frames);
  sf_close(f);
  return path;
}

inline float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

}  // namespace velmor::test
