// Writes the game's alert sound, a short two-tone beep, as Ogg Vorbis through libsndfile.
//   g++ -O2 -o /tmp/make_alert_sound tools/make_alert_sound.cpp -lsndfile
//   /tmp/make_alert_sound data/Sounds/Latest/Alert.ogg

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.ogg\n", argv[0]);
    return 2;
  }
  const int rate = 22050;
  const int frames = rate / 4;  // a quarter of a second
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double frequency = i < frames / 2 ? 880.0 : 660.0;
    const double envelope = std::sin(3.14159265358979 * i / frames);  // no clicks at the ends
    samples[i] =
        static_cast<float>(0.4 * envelope * std::sin(2 * 3.14159265358979 * frequency * t));
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "%s: %s\n", argv[1], sf_strerror(nullptr));
    return 1;
  }
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  return 0;
}
