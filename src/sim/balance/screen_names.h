/*
 * Gathers in one place the strings by which the bot code addresses the scene. They have to match
 * the scene's own names letter for letter: Session::tap() looks an object up by such a string and
 * just returns false when none is found.
 */
#pragma once

// The game screen's objects a bot looks at and taps, by their names in the scene.
namespace sim::names {

// Session starts the runtime with this one; it is a scene, not something to tap.
inline constexpr const char* kGameScreen = "Oyun_Ekrani";

inline constexpr const char* kClaim = "claimB";
inline constexpr const char* kClaimX3 = "claimx3B";
inline constexpr const char* kAddedContinue = "bAdContinueB";
inline constexpr const char* kEliminatedContinue = "bElContinueB";
inline constexpr const char* kAddedEliminatedContinue = "bAdElContinueB";
inline constexpr const char* kTapToContinue = "panelTapToContinue";
inline constexpr const char* kRevive = "revElmasB";
inline constexpr const char* kReviveWide = "revElmasUzunB";
inline constexpr const char* kAgain = "againB";
inline constexpr const char* kGameOverYes = "goAgainYesB";
inline constexpr const char* kNoDiamondsClose = "noDiaCloseB";
inline constexpr const char* kPauseResume = "pauseResumeB";
inline constexpr const char* kRestartNo = "paAgainNoB";
inline constexpr const char* kSmash = "patlatB";
inline constexpr const char* kShowNextForDiamonds = "showNextGemB";

}  // namespace sim::names
