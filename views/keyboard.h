#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "archive/draw.h"
#include "graphics/colour.h"

namespace kesto5 {

// The keys the canvases answer, as a host hands them on: the digits and the bonus key by
// where they sit on the keyboard, whatever letter the layout puts there. `pause` is no
// key: the host sends it once a burst of digits has waited kBurstPause for the next one;
// nor is `focus`, the canvas getting the focus from the keyboard (Tab), which shows the
// cursor as a key would; nor `focusMoved`, the focus going from one button or the
// canvas of the window to another, by Tab or by the mouse. Both end a burst.
enum class Key { digit, bonus, left, right, up, down, space, enter, backspace, pause, focus, focusMoved };

// The keys that move a cursor or press what is under it (the arrows, Space and Enter),
// and the focus, which shows it.
constexpr bool movesOrPresses(Key key) {
    return key != Key::digit && key != Key::bonus && key != Key::backspace && key != Key::pause &&
           key != Key::focusMoved;
}

// Milliseconds on any clock the host keeps; only differences count.
using KeyTime = std::int64_t;

struct KeyPress {
    Key key = Key::pause;
    int digit = 0;  // 0..9, for Key::digit
    KeyTime time = 0;
};

// Digits typed closer together than this make one number.
inline constexpr KeyTime kBurstPause = 1000;

// A number typed on the keyboard, for a regular cell or, after the bonus key, the bonus.
// Any number is told, 0 and 40 as well: the view decides what a number that is no cell does.
struct TypedNumber {
    int number = 0;
    bool bonus = false;
    friend bool operator==(const TypedNumber&, const TypedNumber&) = default;
};

// Turns digits into numbers: two digits in a burst make one, and a pause, Space, Enter or
// any other key ends a burst of one. The bonus key asks that the next number be the bonus.
// Once the pause has passed, nothing typed is pending: Space and Enter are keys as
// everywhere else again.
class NumberTyping {
public:
    // A digit: ends a burst the pause has already ended, then starts or completes one.
    std::vector<TypedNumber> digit(int d, KeyTime time);
    // The bonus key: ends the burst typed so far, and marks the next number as the bonus.
    std::optional<TypedNumber> bonusKey(KeyTime time);
    // Ends the burst typed so far, if there is one; the bonus key's mark goes with it.
    std::optional<TypedNumber> end();
    // Ends the burst, and the bonus key's mark, if they have waited long enough by `now`.
    std::optional<TypedNumber> pause(KeyTime now);
    // Forgets the digits typed so far and the bonus key's mark.
    void cancel();

    bool typing() const { return digits_ > 0 || bonus_; }
    int digits() const { return digits_; }
    // Whether the last key was a digit, no pause since: a Space or Enter then only
    // separates numbers.
    bool afterDigit() const { return afterDigit_; }
    bool bonusMarked() const { return bonus_; }
    // Whether a key pressed at `key.time` on a button of the window belongs to the
    // typing rather than to the button: the digits, the bonus key and Backspace always,
    // Space and Enter only while a burst, its last digit or the bonus key's mark waits
    // for them.
    bool claims(const KeyPress& key) const;

private:
    int digits_ = 0;
    int value_ = 0;
    bool bonus_ = false;
    bool afterDigit_ = false;
    KeyTime last_ = 0;
};

// A cursor over the numbers 1..39 laid out column by column, `rows` to a column: the
// entry grid has seven rows, the bar charts' one row of 39 columns one.
struct NumberCursor {
    int rows = 1;
    int number = 1;

    // Moves one cell; a step off the grid stays, a step onto a missing cell (40..42 of
    // the entry grid) stops at 39.
    void move(Key arrow);
};

// A grid of the 39 numbers laid out as NumberCursor has them, `rows` to a column of
// square cells, the first at (left, top): the number of the cell under a client point.
struct NumberGrid {
    int left, top, cell, rows;
    std::optional<int> numberAt(int x, int y) const;
};

// The keyboard's cursor, in a colour no mark of the canvases has.
inline constexpr Colour kKeyboardCursorColour = colours::green;

// What a window remembers of the keyboard while it is open.
struct KeyboardState {
    bool used = false;  // the cursor shows only once a key has been used
    NumberCursor cursor;
    int drawnCursor = 0;  // the number whose cursor is on the screen, 0 for none
    NumberTyping typing;
    std::vector<Draw> undo;  // the entry's earlier buffers, latest last
};

// The keys of a grid of the numbers to choose from, `rows` to a column: each number typed
// goes to `typed` (the bonus key marks the next one where `bonusMarks`, else drops what
// is typed), Space or Enter with nothing typed pending to `atCursor` with the number under
// the cursor, once the cursor shows, and the arrows move the cursor. True when the cursor
// on the screen is no longer where it is.
bool chooseNumbersByKey(KeyboardState& keys, const KeyPress& key, int rows, bool bonusMarks,
                        const std::function<void(const TypedNumber&)>& typed, const std::function<void(int)>& atCursor);

}  // namespace kesto5
