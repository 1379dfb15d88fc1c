#pragma once
// Pixels in memory, 8-bit RGBA, top row first: what a screenshot reads back and what pixel tests compare.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Render {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba; // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  Rgba8 At(int x, int y) const;
  void Set(int x, int y, Rgba8 c);

  // PNG through stb_image_write; false (and a logged error) when the file cannot be written.
  bool SavePng(const std::string& path) const;
  // Any image SDL_image reads; nothing when the file is missing or broken.
  static std::optional<Image> Load(const std::string& path);
};

// How two images differ: the largest channel difference, the mean absolute difference over all channels,
// and how many pixels differ by more than `threshold` in some channel.
struct ImageDifference {
  bool sameSize = false;
  int maxChannelDelta = 0;
  double meanChannelDelta = 0;
  int pixelsOverThreshold = 0;
};
ImageDifference Compare(const Image& a, const Image& b, int threshold);

} // namespace Engine::Render
