#pragma once
// What in the game moves on screen by itself, for the eco frames: live particles, playing animators, bodies
// in motion, the swinging aim arrow, each named by its object's path. While none of them moves (or all that
// moves is hidden under a menu covering the screen), no tween runs and the player does nothing, a real-time
// run slows its frames down and waits for events (Engine::Application::Run).
namespace Engine {
class Application;
}

namespace Quillo {
void InstallActivityProbes(Engine::Application& app);
}
