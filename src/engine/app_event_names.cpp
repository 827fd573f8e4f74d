/*
 * Converts app events to names and back by scanning one shared table, so an entry added there
 * serves both directions.
 */
#include "engine/app_event_names.h"

#include "engine/runtime.h"

namespace engine {

namespace {

struct Named {
    AppEvent event;
    const char* name;
};

constexpr Named kNames[] = {{AppEvent::Quit, "quit"},
                            {AppEvent::FocusLost, "focus_lost"},
                            {AppEvent::FocusGained, "focus_gained"},
                            {AppEvent::Pause, "pause"},
                            {AppEvent::Resume, "resume"}};

}  // namespace

const char* appEventName(AppEvent e) {
    for (const Named& n : kNames)
        if (n.event == e) return n.name;
    // An event with no table entry also comes out as "quit", whereas the reverse lookup returns
    // nullopt for an unknown name.
    return "quit";
}

std::optional<AppEvent> appEventNamed(std::string_view name) {
    for (const Named& n : kNames)
        if (name == n.name) return n.event;
    return std::nullopt;
}

}  // namespace engine
