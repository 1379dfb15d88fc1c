#pragma once
// Logging with a subsystem tag: "[tag] message". Console always; a size-capped file in the data folder once
// the application knows where that is.
#include <memory>
#include <spdlog/spdlog.h>

#include <iterator>
#include <string>

namespace Engine::Log {

// Routes every logger to the console and, when `filePath` is not empty, to a rotating file there.
// (Defined by the platform layer, which owns the data folder's files.)
void Configure(const std::string& filePath, bool quietConsole);
// Replaces the logger every Log:: call writes to.
void Install(std::shared_ptr<spdlog::logger> logger);
spdlog::logger& Logger();

// A message at a level the logger drops is not formatted at all, and one it keeps is formatted in place (a
// message of a few hundred characters touches no heap).
template <typename... A>
void Write(spdlog::level::level_enum level, const char* tag, fmt::format_string<A...> f, A&&... a) {
  spdlog::logger& logger = Logger();
  if (!logger.should_log(level)) return;
  fmt::memory_buffer message;
  fmt::format_to(std::back_inserter(message), f, std::forward<A>(a)...);
  logger.log(level, "[{}] {}", tag, fmt::string_view(message.data(), message.size()));
}
template <typename... A> void Debug(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Write(spdlog::level::debug, tag, f, std::forward<A>(a)...);
}
template <typename... A> void Info(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Write(spdlog::level::info, tag, f, std::forward<A>(a)...);
}
template <typename... A> void Warn(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Write(spdlog::level::warn, tag, f, std::forward<A>(a)...);
}
template <typename... A> void Error(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Write(spdlog::level::err, tag, f, std::forward<A>(a)...);
}
template <typename... A> void Critical(const char* tag, fmt::format_string<A...> f, A&&... a) {
  Write(spdlog::level::critical, tag, f, std::forward<A>(a)...);
}

} // namespace Engine::Log
