// The desktop process: frames in a loop of our own, files straight on disk, nobody to tell about suspending.
#include "engine/platform/Host.h"

#include "engine/runtime/Application.h"

namespace Engine::Host {

int RunFrames(Application& app, int frames) { return app.Run(frames); }
void AdjustWindowSize(int&, int&) {}
void FileWritten(const std::string&) {}
void OnSuspend(std::function<void()>) {}
void SetProgressReport(std::function<std::string()>) {}
void NoteFirstFrame() {}

} // namespace Engine::Host
