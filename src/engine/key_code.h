#pragma once

#include <string_view>

namespace orn::engine {

// The keys (and mouse buttons) input can report. One list drives both the enumeration
// and the names scripts use, so the two cannot drift apart.
#define ORN_KEY_CODES(KEY)                                                                                             \
    KEY(None)                                                                                                          \
    KEY(Backspace)                                                                                                     \
    KEY(Tab)                                                                                                           \
    KEY(Return) KEY(Pause) KEY(Escape) KEY(Space) KEY(Delete) KEY(Insert) KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown) \
        KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow) KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3)     \
            KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) \
                KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S)      \
                    KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) KEY(Keypad0) KEY(Keypad1) KEY(Keypad2)            \
                        KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8) KEY(Keypad9)     \
                            KEY(KeypadEnter) KEY(KeypadPlus) KEY(KeypadMinus) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5)  \
                                KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) KEY(LeftShift)              \
                                    KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)      \
                                        KEY(CapsLock) KEY(Menu) KEY(BackQuote) KEY(Minus) KEY(Equals) KEY(Comma)       \
                                            KEY(Period) KEY(Slash) KEY(Semicolon) KEY(Quote) KEY(LeftBracket)          \
                                                KEY(RightBracket) KEY(Backslash) KEY(Mouse0) KEY(Mouse1) KEY(Mouse2)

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
