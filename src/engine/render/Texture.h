#pragma once
// Pixels the renderer can draw, kept in memory as RGBA so any render device (window, offscreen, software) can
// upload them when it first draws them. A texture made from art also has a grey copy, made the first time it is
// asked for (most pictures are never drawn grey): the grey look of a world swaps to it instead of running a shader.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Engine::Render {

class Texture final : public std::enable_shared_from_this<Texture> {
public:
  enum class WrapMode { Clamp, Repeat };
  enum class FilterMode { Point, Bilinear };

  // `rgba` is width * height * 4 bytes, top row first, straight (not premultiplied) alpha.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name,
                                             bool makeGreyCopy = true);
  // Copies any SDL surface (text rendered by SDL_ttf, for example). Null surface: the placeholder.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name, bool makeGreyCopy = false);
  // By resource path through the shared texture store ("art/ball" or "art/ball.png").
  static std::shared_ptr<Texture> Load(const std::string& resourcePath);
  // A picture file of a known size, read when its pixels are first asked for (most are only ever read once,
  // by the render device). A file that then turns out unreadable shows transparent, with a warning.
  static std::shared_ptr<Texture> FromFile(int width, int height, std::string file, std::string name,
                                           bool makeGreyCopy = true);

  // Built-in textures: a magenta and black checker for missing art, one white pixel, a soft round dot.
  static const std::shared_ptr<Texture>& Placeholder();
  static const std::shared_ptr<Texture>& White();
  static const std::shared_ptr<Texture>& SoftDot();

  Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name, bool makeGreyCopy);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::string& name() const { return m_name; }
  // Unique for the life of the process: render devices key their uploads by it.
  std::uint64_t id() const { return m_id; }
  bool isPlaceholder() const { return m_placeholder; }
  // The colour pixels (read again from the texture's file if they were let go).
  const std::vector<std::uint8_t>& pixels() const;
  // The grey copy (made now if it was not yet), or the colour pixels when the texture has none.
  const std::vector<std::uint8_t>& greyPixels() const;
  bool hasGreyCopy() const { return m_greyWanted; }
  // Whether every pixel is fully opaque (the grey copy keeps the alpha, so it is the same for both).
  bool opaque() const;
  // A texture read from a file can let its pixels go once the render device holds them: a picture's memory
  // is then paid once, not twice. They come back from the file the next time they are asked for (a grey
  // copy uploaded later, a second device). Textures made in memory keep theirs.
  void ReleasePixels() const;
  bool pixelsReleased() const { return m_released; }

  WrapMode wrapMode = WrapMode::Clamp;
  FilterMode filterMode = FilterMode::Bilinear;

private:
  friend class TextureStore;
  // A picture whose pixels are still in `file` (FromFile).
  Texture(int width, int height, std::string file, std::string name, bool makeGreyCopy);
  void ScanAlpha() const;
  int m_width;
  int m_height;
  mutable std::vector<std::uint8_t> m_rgba;
  mutable std::vector<std::uint8_t> m_grey; // made on first use
  bool m_greyWanted = false;
  mutable bool m_opaque = false;
  mutable bool m_opaqueKnown = false;
  std::string m_source; // the file the pixels can be read again from (none: they are kept)
  mutable bool m_released = false;
  std::string m_name;
  std::uint64_t m_id;
  bool m_placeholder = false;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace Engine::Render
