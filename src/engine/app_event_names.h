#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class AppEvent;

// An app event by the name the driver and recordings give it ("quit", "focus_lost",
// "focus_gained", "pause", "resume"), and back.
const char* appEventName(AppEvent e);
std::optional<AppEvent> appEventNamed(std::string_view name);

}  // namespace engine
