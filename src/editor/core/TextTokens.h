#pragma once
// Field and serial-number tokens in the visible text of the in-place text box: text between "{"
// and "}". Editing keeps them whole: a caret never rests inside one and no edit removes part of
// one. Positions are caret positions in the box's plain text (0 = before the first character).

#include <QString>

struct TokenSpan {
    qsizetype open = -1;   // index of the "{"
    qsizetype close = -1;  // index of the matching "}"
    bool valid() const { return open >= 0 && close > open; }
    qsizetype end() const { return close + 1; }  // caret position just after the token
};

// The token a caret at `pos` stands inside (after its "{", at or before its "}"); invalid when
// the caret is outside every token.
TokenSpan TokenAround(const QString& text, qsizetype pos);
// The token that closes with the "}" at `close`, or opens with the "{" at `open`.
TokenSpan TokenEndingAt(const QString& text, qsizetype close);
TokenSpan TokenStartingAt(const QString& text, qsizetype open);
// True when removing or replacing the text between `from` and `to` leaves every token whole:
// neither end inside a token and the braces between them balanced (depth never below 0, back
// to 0 at the end).
bool EditKeepsTokens(const QString& text, qsizetype from, qsizetype to);
// `text` without "{" and "}", for text that arrives from outside (typed, pasted, dropped, input
// method).
QString WithoutBraces(const QString& text);
inline bool HasBraces(const QString& text) {
    return text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'));
}
