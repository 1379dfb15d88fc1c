// Keeps the game library non-empty while subsystems are being filled in, and names the build.
namespace Quillo {
const char* GameVersion() { return QUILLO_VERSION; }
} // namespace Quillo
