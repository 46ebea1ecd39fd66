// Compares two binary PPM pictures pixel by pixel and tells where they part.
// With --bits R G B only the top bits of each channel count, for a window
// whose display keeps fewer than 8 bits per channel.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes per pixel, rows top to bottom
};

// Reads the next header number, skipping white space and # comments.
bool readNumber(std::istream& in, int& value) {
  for (;;) {
    const int c = in.peek();
    if (c == '#') {
      std::string comment;
      std::getline(in, comment);
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      in.get();
    } else {
      break;
    }
  }
  return static_cast<bool>(in >> value);
}

bool readPpm(const char* path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  int maxValue = 0;
  if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '6') return false;
  if (!readNumber(in, out.width) || !readNumber(in, out.height) || !readNumber(in, maxValue))
    return false;
  if (maxValue != 255 || out.width <= 0 || out.height <= 0 || out.width > 8192 || out.height > 8192)
    return false;
  in.get();  // the single white-space byte before the pixels
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.rgb.data()), out.rgb.size()));
}

}  // namespace

int main(int argc, char** argv) {
  int bits[3] = {8, 8, 8};
  if (argc == 7 && std::strcmp(argv[3], "--bits") == 0) {
    for (int i = 0; i < 3; ++i) bits[i] = std::atoi(argv[4 + i]);
  } else if (argc != 3) {
    std::fprintf(stderr, "usage: %s EXPECTED.ppm ACTUAL.ppm [--bits R G B]\n", argv[0]);
    return 2;
  }
  for (int b : bits) {
    if (b < 1 || b > 8) {
      std::fprintf(stderr, "bits must be 1..8\n");
      return 2;
    }
  }
  Picture expected, actual;
  if (!readPpm(argv[1], expected) || !readPpm(argv[2], actual)) {
    std::fprintf(stderr, "cannot read %s or %s as a binary PPM\n", argv[1], argv[2]);
    return 2;
  }
  if (expected.width != actual.width || expected.height != actual.height) {
    std::fprintf(stderr, "sizes differ: expected %dx%d, got %dx%d\n", expected.width,
                 expected.height, actual.width, actual.height);
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const size_t at = (static_cast<size_t>(y) * expected.width + x) * 3;
      bool same = true;
      for (int c = 0; c < 3; ++c) {
        const int shift = 8 - bits[c];
        same = same && (expected.rgb[at + c] >> shift) == (actual.rgb[at + c] >> shift);
      }
      if (same) continue;
      if (++differing <= 5) {
        std::fprintf(stderr, "pixel (%d, %d): expected %02x%02x%02x, got %02x%02x%02x\n", x, y,
                     expected.rgb[at], expected.rgb[at + 1], expected.rgb[at + 2], actual.rgb[at],
                     actual.rgb[at + 1], actual.rgb[at + 2]);
      }
    }
  }
  if (differing != 0) {
    std::fprintf(stderr, "%ld of %d pixels differ\n", differing, expected.width * expected.height);
    return 1;
  }
  return 0;
}
