// Compares what an X11 window shows, read straight from the X server, with
// an expected picture (binary PPM) pixel by pixel. Each channel is compared
// at the display's own depth: an 8-bit expected value is cut to the top bits
// the visual keeps, which is what a plain truncating conversion produces.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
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

// One colour channel of the visual: where its bits sit in a pixel value.
struct Channel {
  unsigned long mask;
  int shift;
  int bits;
};

Channel channelOf(unsigned long mask) {
  return {mask, std::countr_zero(mask), std::popcount(mask)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s EXPECTED.ppm WINDOW-ID\n", argv[0]);
    return 2;
  }
  Picture expected;
  if (!readPpm(argv[1], expected)) {
    std::fprintf(stderr, "cannot read %s as a binary PPM\n", argv[1]);
    return 2;
  }
  const Window window = std::strtoul(argv[2], nullptr, 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 2;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    std::fprintf(stderr, "no window %s\n", argv[2]);
    return 2;
  }
  if (attributes.width != expected.width || attributes.height != expected.height) {
    std::fprintf(stderr, "sizes differ: expected %dx%d, window %dx%d\n", expected.width,
                 expected.height, attributes.width, attributes.height);
    return 1;
  }
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "cannot read the window's pixels\n");
    return 2;
  }
  const Channel channels[3] = {channelOf(image->red_mask), channelOf(image->green_mask),
                               channelOf(image->blue_mask)};
  for (const Channel& c : channels) {
    if (c.bits < 1 || c.bits > 8) {
      std::fprintf(stderr, "unsupported visual (masks %lx %lx %lx)\n", image->red_mask,
                   image->green_mask, image->blue_mask);
      return 2;
    }
  }

  long differing = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned char* want = &expected.rgb[(static_cast<size_t>(y) * expected.width + x) * 3];
      bool same = true;
      for (int i = 0; i < 3; ++i) {
        const unsigned long got = (pixel & channels[i].mask) >> channels[i].shift;
        same = same && got == static_cast<unsigned long>(want[i] >> (8 - channels[i].bits));
      }
      if (same) continue;
      if (++differing <= 5) {
        std::fprintf(stderr, "pixel (%d, %d): expected %02x%02x%02x, window value %06lx\n", x, y,
                     want[0], want[1], want[2], pixel);
      }
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  if (differing != 0) {
    std::fprintf(stderr, "%ld of %d pixels differ (%d-bit visual)\n", differing,
                 expected.width * expected.height, attributes.depth);
    return 1;
  }
  return 0;
}
