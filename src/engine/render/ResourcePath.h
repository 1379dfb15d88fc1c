#pragma once
// Where the game finds its content. A resource path such as "art/ball.png" or "audio/hit.wav" is looked up
// in the build tree's assets folder (art and sounds made at build time land there), then in an "assets"
// folder beside the executable (an installed game), then in the source assets folder (data used as is).
// Absolute paths are taken as they are, which tests use for their own files.
#include <string>

namespace Engine::ResourcePath {

// The first existing file for `path`, or an empty string.
std::string Resolve(const std::string& path);
// `path` with `extension` (".png") appended when it has none.
std::string WithDefaultExtension(const std::string& path, const char* extension);

} // namespace Engine::ResourcePath
