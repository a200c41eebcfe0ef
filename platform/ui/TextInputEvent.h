#pragma once
#include <string>

// Keyboard text for the focused text field: committed text (typed or from the IME),
// the IME's composition in progress, or an editing key.
struct TextInputEvent {
    enum class Kind { Commit, Composition, Key };
    enum class Key { None, Backspace, Delete, Left, Right, Home, End, Return, Escape, SelectAll, Copy, Cut, Paste };
    Kind kind = Kind::Commit;
    std::string text;  // UTF-8: committed text or the composition
    int cursor = 0;    // caret inside the composition, in code points
    Key key = Key::None;
    bool shift = false;  // extends the selection with Left, Right, Home, End

    static TextInputEvent Commit(std::string t) { return {Kind::Commit, std::move(t), 0, Key::None, false}; }
    static TextInputEvent Composition(std::string t, int cursor) { return {Kind::Composition, std::move(t), cursor, Key::None, false}; }
    static TextInputEvent KeyPress(Key k, bool shift = false) { return {Kind::Key, {}, 0, k, shift}; }
};
