/*
 * Turns key presses into chosen numbers and cursor moves, and points into grid cells.
 * chooseNumbersByKey passes each key to the typing and cursor kept in KeyboardState, and reports
 * results through its callbacks. No clock is read: bursts are timed from the key times alone, so
 * these must not run backwards. Cursor and grid share one column-by-column layout.
 */
#include "views/keyboard.h"

#include <algorithm>

namespace kesto5 {

// Tells at most one number a call: 1 at 0 ms and 2 at 400 ms give 12, but with 2 at 1500 ms, 1 is
// told and 2 waits.
std::vector<TypedNumber> NumberTyping::digit(int d, KeyTime time) {
    std::vector<TypedNumber> told;
    if (const auto waited = pause(time)) told.push_back(*waited);
    value_ = 10 * value_ + d;
    ++digits_;
    last_ = time;
    // No number has three digits.
    if (digits_ == 2) told.push_back(*end());
    // Set last, because end() clears it.
    afterDigit_ = true;
    return told;
}

std::optional<TypedNumber> NumberTyping::bonusKey(KeyTime time) {
    // end() would also clear a mark already set, so the new mark comes after it.
    const std::optional<TypedNumber> told = digits_ > 0 ? end() : std::nullopt;
    bonus_ = true;
    last_ = time;
    return told;
}

std::optional<TypedNumber> NumberTyping::end() {
    afterDigit_ = false;
    if (digits_ == 0) {
        bonus_ = false;
        return std::nullopt;
    }
    const TypedNumber told{value_, bonus_};
    cancel();
    return told;
}

std::optional<TypedNumber> NumberTyping::pause(KeyTime now) {
    // A wait of exactly 1000 ms already ends the burst.
    if (now - last_ < kBurstPause) return std::nullopt;
    return end();
}

void NumberTyping::cancel() {
    digits_ = 0;
    value_ = 0;
    bonus_ = false;
    afterDigit_ = false;
}

bool NumberTyping::claims(const KeyPress& key) const {
    switch (key.key) {
        case Key::digit:
        case Key::bonus:
        case Key::backspace: return true;
        case Key::space:
        // After 12 is told no digits wait, yet a prompt Enter still belongs to the typing;
        // afterDigit_ records that.
        case Key::enter: return (afterDigit_ || typing()) && key.time - last_ < kBurstPause;
        default: return false;
    }
}

void NumberCursor::move(Key arrow) {
    const int columns = (kNumbers + rows - 1) / rows;
    // A single row or column answers every arrow along itself.
    if (rows == 1 && (arrow == Key::up || arrow == Key::down)) arrow = arrow == Key::up ? Key::left : Key::right;
    if (columns == 1 && (arrow == Key::left || arrow == Key::right)) arrow = arrow == Key::left ? Key::up : Key::down;
    int k = (number - 1) / rows, r = (number - 1) % rows;
    switch (arrow) {
        case Key::left: k = std::max(0, k - 1); break;
        case Key::right: k = std::min(columns - 1, k + 1); break;
        case Key::up: r = std::max(0, r - 1); break;
        case Key::down: r = std::min(rows - 1, r + 1); break;
        default: return;
    }
    // From 35 in seven rows, right leads to 7 * 5 + 6 + 1 = 42, which becomes 39.
    number = std::min(kNumbers, rows * k + r + 1);
}

bool chooseNumbersByKey(KeyboardState& keys, const KeyPress& key, int rows, bool bonusMarks,
                        const std::function<void(const TypedNumber&)>& typed, const std::function<void(int)>& atCursor) {
    // Taken before this key counts, so the first arrow or Enter only brings the cursor up.
    const bool cursorShown = keys.used;
    keys.used = keys.used || (key.key != Key::pause && key.key != Key::focusMoved);
    keys.cursor.rows = rows;
    NumberTyping& typing = keys.typing;
    const auto type = [&](const std::optional<TypedNumber>& number) {
        if (number) typed(*number);
    };
    // A burst its pause has ended is told first, though no timer has told it yet.
    if (key.key != Key::digit) type(typing.pause(key.time));
    switch (key.key) {
        case Key::digit:
            for (const TypedNumber& t : typing.digit(key.digit, key.time)) typed(t);
            break;
        case Key::bonus:
            if (bonusMarks) type(typing.bonusKey(key.time));
            else typing.cancel();
            break;
        case Key::space:
        case Key::enter:
            // After 12, the first Space tells nothing but clears the mark of the last digit; a
            // second one chooses the number under the cursor.
            if (typing.digits() > 0 || typing.afterDigit()) type(typing.end());
            else if (cursorShown) atCursor(keys.cursor.number);
            break;
        case Key::left:
        case Key::right:
        case Key::up:
        case Key::down:
            type(typing.end());
            if (cursorShown) keys.cursor.move(key.key);
            break;
        case Key::backspace: typing.cancel(); break;
        case Key::pause: break;
        case Key::focus:
        case Key::focusMoved: type(typing.end()); break;
    }
    // Zero stands for no cursor, so its first appearance also counts as a change.
    return keys.drawnCursor != (keys.used ? keys.cursor.number : 0);
}

std::optional<int> NumberGrid::numberAt(int x, int y) const {
    // Checked before dividing, since truncation would put points just left of or above the grid
    // into its first cells.
    if (x < left || y < top) return std::nullopt;
    const int column = (x - left) / cell, row = (y - top) / cell;
    const int n = rows * column + row + 1;
    if (row >= rows || n > kNumbers) return std::nullopt;
    return n;
}

}  // namespace kesto5
