#pragma once
// Logging with a subsystem tag: "[tag] message". Console always; a size-capped file in the data folder once
// the application knows where that is.
#include <memory>
#include <spdlog/spdlog.h>

#include <string>

namespace Engine::Log {

// Routes every logger to the console and, when `filePath` is not empty, to a rotating file there.
// (Defined by the platform layer, which owns the data folder's files.)
void Configure(const std::string& filePath, bool quietConsole);
// Replaces the logger every Log:: call writes to.
void Install(std::shared_ptr<spdlog::logger> logger);
spdlog::logger& Logger();

template <typename... A> void Debug(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Logger().debug("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void Info(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Logger().info("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void Warn(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Logger().warn("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void Error(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Logger().error("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A> void Critical(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Logger().critical("[{}] {}", tag, fmt::format(f, std::forward<A>(a)...));
}

} // namespace Engine::Log
