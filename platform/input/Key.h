#pragma once
// Key: the keyboard keys the app reads, by the character they type on the user's layout (the S key
// is the one labelled S).

#include <cstddef>

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Ctrl,  // either Control key
    Shift, // either Shift key
    Count  // not a key: the number of keys
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
