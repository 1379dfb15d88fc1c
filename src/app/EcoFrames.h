#pragma once
// What in the game moves on screen by itself, for the eco frames: live particles, playing animators, awake
// physics bodies, the swinging aim arrow. While none of them moves, no tween runs and the player does
// nothing, a real-time run slows its frames down and waits for events (Engine::Application::Run).
namespace Engine {
class Application;
}

namespace Quillo {
void InstallActivityProbes(Engine::Application& app);
}
