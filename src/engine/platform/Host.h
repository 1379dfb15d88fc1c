#pragma once
// What the game asks of the place it runs in: a desktop process, or a browser page. The desktop runs frames in
// a loop of its own and keeps files on disk; a page hands each frame to the browser's animation frames (the
// call never returns), keeps the data folder in IndexedDB and is told when the player leaves the tab.
#include <functional>
#include <string>

namespace Engine {
class Application;
}

namespace Engine::Host {

// Runs `frames` frames of `app` (-1: until it quits). In a browser the page's animation frames drive them and
// the call never returns: whatever main does after it must also be registered with OnSuspend.
int RunFrames(Application& app, int frames);
// The window size the platform wants (a browser: the page's own size); the arguments keep the asked-for size
// where the platform has no say.
void AdjustWindowSize(int& width, int& height);
// A file was written whole (every writer goes through Files::WriteAtomically): a browser copies the data
// folder to IndexedDB soon after.
void FileWritten(const std::string& path);
// Saves what is unsaved: a browser calls it every half second of play and when the player leaves (the tab
// is hidden, the page closes), as the page may never come back.
void OnSuspend(std::function<void()> save);
// A short JSON text on the player's progress, for the page's own checks (the browser test reads it).
void SetProgressReport(std::function<std::string()> report);
// The first frame has been drawn and the game answers input.
void NoteFirstFrame();

} // namespace Engine::Host
