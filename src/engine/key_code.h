#pragma once

#include <string_view>

namespace orn::engine {

// The keys (and mouse buttons) input can report. One list drives both the enumeration
// and the names scripts use, so the two cannot drift apart.
#define ORN_KEY_CODES(X)                                                                                              \
    X(None)                                                                                                           \
    X(Backspace)                                                                                                      \
    X(Tab) X(Return) X(Pause) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End) X(PageUp) X(PageDown) X(UpArrow)  \
        X(DownArrow) X(LeftArrow) X(RightArrow) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) \
            X(Alpha7) X(Alpha8) X(Alpha9) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O)  \
                X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3)    \
                    X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9) X(KeypadEnter) X(KeypadPlus)    \
                        X(KeypadMinus) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)     \
                            X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)          \
                                X(CapsLock) X(Menu) X(BackQuote) X(Minus) X(Equals) X(Comma) X(Period) X(Slash)       \
                                    X(Semicolon) X(Quote) X(LeftBracket) X(RightBracket) X(Backslash) X(Mouse0)       \
                                        X(Mouse1) X(Mouse2)

enum class KeyCode {
#define ORN_KEY_CODE_ENUMERATOR(name) name,
    ORN_KEY_CODES(ORN_KEY_CODE_ENUMERATOR)
#undef ORN_KEY_CODE_ENUMERATOR
        Count
};

// The enumerator's own name ("Escape", "Alpha1", "F5"); "" for a value out of range.
std::string_view keyCodeName(KeyCode key);
// Exact names first, then ignoring case; KeyCode::None for anything else.
KeyCode keyCodeFromName(std::string_view name);

}  // namespace orn::engine
