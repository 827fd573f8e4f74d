#pragma once
#include <functional>

#include "engine/ads_simulated.h"
#include "engine/object.h"

// The full-screen overlay a simulated ad plays in: plain scene objects, so the window and the
// headless snapshot draw it like the rest of the scene, and the input's hit test finds it on top.
namespace engine::ad_overlay {

inline constexpr const char* kName = "adOverlay";
inline constexpr const char* kCloseName = "adCloseB";

// Builds the overlay as the last child of `root`: drawn over everything and hit first. A dimmed
// backdrop that swallows every press, the "Ad" badge, the house card, the countdown bar under it
// and the close control, which calls `onClose`.
Object& build(Object& root, const HouseAd& house, std::function<void()> onClose);
// Shows the countdown: `left` seconds of `total` to go, or the reward earned.
void showCountdown(Object& overlay, float left, float total, bool rewarded);

// What the ad came to, said for a moment once it has closed: a small card over the game that
// takes no press, "Reward earned" or "Closed early: no reward". `fade` (1 … 0) dims it out.
inline constexpr const char* kNoteName = "adNote";
inline constexpr float kNoteSeconds = 1.4f;
Object& buildNote(Object& root, bool rewarded);
void fadeNote(Object& note, float fade);

}  // namespace engine::ad_overlay
