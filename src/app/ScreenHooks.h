#pragma once
// Hands the shell's seams (loading screen, splash, UI description, controls by name, script keys) and the
// interface's class-wide hooks (click sound, number culture) to the UI framework and the sound manager. Called
// once by main before the first scene loads.
namespace Engine {
class Application;
}

namespace Quillo {
void InstallScreenHooks(Engine::Application& app);
}
