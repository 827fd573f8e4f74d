#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/vec.h"

// The keyboard on a screen, for a player at a desk. It owns no rule of the game: every key ends
// up as what a finger or a click would do there. An aim is a press on the board at a column's
// place, moved to other columns and released to throw, through the same input as the mouse; a
// button key is a click on that button where it stands, so a panel over it stops it as it would
// stop a click. Sits on the scene's root, so it reads the keys before any screen object: an
// Escape that closes the help overlay goes no further.
//
//   Left/Right, A/D  move the aim one column (the first press aims at the middle column)
//   1–5              aim at that column
//   Space, Return, Up  throw (held first as long as a deliberate aim: a quick tap would throw
//                    before the aimed block ever showed)
//   P                the pause button, and on the pause panel its Resume;  M, S  the music and
//                    sound switches
//   F1, ?            the help overlay;  Tab, Shift+Tab  move the focus over the buttons a
//                    click could reach; Return or Space click the focused one
class KeyboardPlay : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Scene references, filled by the scene data; any may stay empty.
    // What an aim presses: the play area (one touch area over every column), or the columns
    // themselves when each has its own.
    std::vector<Ref> aimTargets;
    // The targets act on the press alone (the tutorial's columns): a column key taps them and
    // there is no aim to hold.
    bool tapColumns = false;
    Ref pauseButton, resumeButton, musicSwitch, soundSwitch;
    Ref help;  // the help overlay
    // Says on screen what a switch key did ("Music off"): the switches may be on a closed panel.
    std::function<void(const std::string&)> notice;

    static constexpr int kMiddleColumn = 2;

    void update() override;

    // Shows or hides the help overlay; the focus goes with it.
    void toggleHelp();
    bool helpShown() const;
    // The column the aim is at, and whether a key aim is held or on its way.
    int column() const { return column_; }
    bool aiming() const { return pressQueued_ || holding_; }

  private:
    void onKey(const std::string& name, bool shift, bool repeat);
    void aimAt(int column);
    void throwAim();
    void cancelAim();
    void tapColumn(int column);
    // A press and release at the button's place, as a click; false when a click could not
    // reach it now (hidden, covered by a panel, or the pointer is busy).
    bool click(const Ref& button);
    void toggle(const Ref& button, const char* what, bool on);
    engine::Vec2 columnPoint(int column) const;
    // The target a press at this point would reach, or null.
    engine::Object* targetAt(engine::Vec2 p) const;
    // Something other than the board (a panel) is now on top where the aim is held.
    bool covered() const;

    int column_ = kMiddleColumn;
    bool pressQueued_ = false;  // the aim's press waits for the next frame
    bool holding_ = false;      // the press is held; it went down at `pressedAt_`
    bool throwPending_ = false;
    float pressedAt_ = 0;
};
