/*
 * Holds the one logger that every Log call writes through: built on first use with a coloured
 * stderr sink at info level, and replaced whole by Install, so callers fetch it afresh through
 * Logger().
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>

namespace Engine::Log {
namespace {
std::shared_ptr<spdlog::logger>& Instance() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto l = std::make_shared<spdlog::logger>("quillo", sink);
    l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return logger;
}
} // namespace

spdlog::logger& Logger() { return *Instance(); }

void Install(std::shared_ptr<spdlog::logger> logger) { Instance() = std::move(logger); }

} // namespace Engine::Log
