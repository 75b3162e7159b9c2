/*
 * Finds the brace-delimited token a caret stands in by scanning left for a "{" and right for a
 * "}", and gives up when the opposite brace turns up first. The edge helpers and the edit check
 * all build on that one scan.
 */
#include "editor/core/TextTokens.h"

#include <algorithm>

TokenSpan TokenAround(const QString& text, qsizetype pos) {
    // A caret at 0 has nothing to its left, so it is never inside a token. For "a{x}b" with pos 2,
    // the left scan finds "{" at 1 and the right scan finds "}" at 3, giving {1, 3}.
    if (pos <= 0 || pos > text.size()) return {};
    qsizetype open = -1;
    // The scan starts at the character just before the caret. A "}" met first means the caret is
    // past a closed token, not inside one.
    for (qsizetype i = pos - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char('}')) return {};
        if (c == QLatin1Char('{')) {
            open = i;
            break;
        }
    }
    if (open < 0) return {};
    for (qsizetype i = pos; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) return {};
        if (c == QLatin1Char('}')) return {open, i};
    }
    return {};
}

TokenSpan TokenEndingAt(const QString& text, qsizetype close) {
    if (close < 0 || close >= text.size() || text[close] != QLatin1Char('}')) return {};
    // A caret at `close` stands just before the "}", which TokenAround counts as inside, so this
    // finds the token it closes.
    return TokenAround(text, close);
}

TokenSpan TokenStartingAt(const QString& text, qsizetype open) {
    if (open < 0 || open >= text.size() || text[open] != QLatin1Char('{')) return {};
    return TokenAround(text, open + 1);
}

bool EditKeepsTokens(const QString& text, qsizetype from, qsizetype to) {
    if (from > to) std::swap(from, to);
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, 0, text.size());
    // Both ends are tested as carets, so a range that starts right after a "{" or ends right
    // before a "}" is refused.
    if (TokenAround(text, from).valid() || TokenAround(text, to).valid()) return false;
    int depth = 0;
    // For "}{" taken from 0 to 2, the depth drops to -1 at once and the edit is refused. For
    // "a{b}c" from 0 to 5, the depth goes to 1 and back to 0, so the edit is kept.
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == QLatin1Char('{'))
            ++depth;
        else if (text[i] == QLatin1Char('}') && --depth < 0)
            return false;
    }
    return depth == 0;
}

QString WithoutBraces(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char('{'));
    s.remove(QLatin1Char('}'));
    return s;
}
