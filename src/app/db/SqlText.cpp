/*
 * Quotes identifiers and string literals, checks object names, and splits SQL into tokens for
 * AnalyzeSelect. Each token keeps its offsets into the original text and its bracket depth. That
 * lets AnalyzeSelect cut the select list, source, tail and WHERE text straight from the SQL, and
 * ignore keywords inside parentheses. AnalyzeSelect also decides whether a SELECT is simple: a
 * single table with no join, grouping, aggregate, DISTINCT, compound or second statement.
 */
#include "SqlText.h"

namespace db {

// Names without ']' are bracketed: "Order Date" becomes "[Order Date]". A name such as "a]b"
// becomes "\"a]b\"", with any '"' doubled.
QString QuoteIdentifier(const QString& name) {
    if (!name.contains(QLatin1Char(']'))) return QLatin1Char('[') + name + QLatin1Char(']');
    // Brackets have no escape: a name that holds "]" (never a valid name) is still quoted so that
    // it stays one identifier.
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Each quote is doubled: O'Brien becomes 'O''Brien'.
QString QuoteString(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// A valid name has 1 to 64 characters, no leading space, no control character and none of . ! ` [
// ]. Excluding ']' keeps QuoteIdentifier's bracket form usable for every valid name.
bool IsValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char(' '))) return false;
    for (QChar c : name) {
        if (c.unicode() < 32) return false;
        if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('`') ||
            c == QLatin1Char('[') || c == QLatin1Char(']'))
            return false;
    }
    return true;
}

// Returns false on an unterminated block comment, quoted text or bracket, with out holding only
// the tokens read so far. Each token keeps its raw text, a normalised value, its begin and end
// offsets, and the bracket depth.
bool Tokenize(const QString& sql, std::vector<SqlToken>& out) {
    out.clear();
    const int n = int(sql.size());
    int i = 0;
    int depth = 0;
    auto push = [&](SqlToken::Kind k, int b, int e, QString value) {
        out.push_back(SqlToken{k, sql.mid(b, e - b), std::move(value), b, e, depth});
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A line comment stops before the newline, and the newline is then skipped as space.
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int e = sql.indexOf(QLatin1String("*/"), i + 2);
            if (e < 0) return false;
            i = e + 2;
            continue;
        }
        const int b = i;
        // A doubled quote character stands for one. For example, 'it''s' gives value it's. Single
        // quotes make a String; double quotes and backticks make an Identifier.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            QString value;
            ++i;
            for (;;) {
                if (i >= n) return false;
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            push(c == QLatin1Char('\'') ? SqlToken::String : SqlToken::Identifier, b, i, value);
            continue;
        }
        // Brackets have no escape, so the first ']' ends the name, and the value is the text
        // between.
        if (c == QLatin1Char('[')) {
            int e = sql.indexOf(QLatin1Char(']'), i + 1);
            if (e < 0) return false;
            i = e + 1;
            push(SqlToken::Identifier, b, i, sql.mid(b + 1, e - b - 1));
            continue;
        }
        // The value is upper-cased so keyword tests ignore case, while text keeps the original.
        // Characters above 127 count as word characters, and '$' may follow the first one.
        if (c.isLetter() || c == QLatin1Char('_') || c.unicode() > 127) {
            while (i < n &&
                   (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') ||
                    sql[i] == QLatin1Char('$') || (sql[i].unicode() > 127 && !sql[i].isSpace())))
                ++i;
            push(SqlToken::Word, b, i, sql.mid(b, i - b).toUpper());
            continue;
        }
        // This loop is greedy over letters, digits and dots, so "1e5", "0x1F" and ".5" are single
        // tokens. A leading '-' stays a separate Punct.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.'))) ++i;
            push(SqlToken::Number, b, i, sql.mid(b, i - b));
            continue;
        }
        // '(' is pushed before the depth goes up, and ')' after it comes down, so both brackets
        // get the depth of the text around them. In "f(a)", f, ( and ) are at 0 and a is at 1.
        if (c == QLatin1Char('(')) {
            push(SqlToken::LParen, b, b + 1, QStringLiteral("("));
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            push(SqlToken::RParen, b, b + 1, QStringLiteral(")"));
            ++i;
            continue;
        }
        // Any other character is a one-character Punct, so "<=" becomes two tokens.
        push(SqlToken::Punct, b, b + 1, QString(c));
        ++i;
    }
    return true;
}

// This is only a case-insensitive prefix test on the trimmed text; nothing is tokenised.
bool LooksLikeQuery(const QString& source) {
    const QString t = source.trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("WITH "), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("VALUES"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive);
}

// Any failure returns default parts. isSelect is set only once the first token is SELECT.
SelectParts AnalyzeSelect(const QString& sql) {
    SelectParts p;
    std::vector<SqlToken> toks;
    if (!Tokenize(sql, toks) || toks.empty()) return p;
    if (toks[0].kind != SqlToken::Word || toks[0].value != QLatin1String("SELECT")) return p;
    p.isSelect = true;

    static const QStringList aggregates = {QStringLiteral("SUM"),         QStringLiteral("COUNT"),
                                           QStringLiteral("AVG"),         QStringLiteral("MIN"),
                                           QStringLiteral("MAX"),         QStringLiteral("TOTAL"),
                                           QStringLiteral("GROUP_CONCAT")};
    static const QStringList clauseWords = {QStringLiteral("WHERE"),  QStringLiteral("ORDER"),
                                            QStringLiteral("LIMIT"),  QStringLiteral("GROUP"),
                                            QStringLiteral("HAVING"), QStringLiteral("WINDOW")};
    bool simple = true;
    size_t fromAt = 0;
    // The scan stops at the first FROM at depth 0, so a FROM inside a subquery in the select list
    // is passed over. DISTINCT or ALL right after SELECT makes the query not simple, and so does
    // an aggregate call at any depth.
    for (size_t i = 1; i < toks.size(); ++i) {
        const SqlToken& t = toks[i];
        if (t.kind == SqlToken::Word) {
            if (i == 1 && (t.value == QLatin1String("DISTINCT") || t.value == QLatin1String("ALL")))
                simple = false;
            if (aggregates.contains(t.value) && i + 1 < toks.size() &&
                toks[i + 1].kind == SqlToken::LParen)
                simple = false;
            if (t.depth == 0 && t.value == QLatin1String("FROM")) {
                fromAt = i;
                break;
            }
        }
    }
    // With no FROM, or FROM as the last token, only isSelect is filled in.
    if (fromAt == 0 || fromAt + 1 >= toks.size()) return p;
    p.selectList = sql.mid(toks[0].end, toks[fromAt].begin - toks[0].end).trimmed();

    const SqlToken& tableTok = toks[fromAt + 1];
    if (tableTok.kind != SqlToken::Word && tableTok.kind != SqlToken::Identifier) return p;
    // A quoted table uses its unescaped value, and a bare word its original text. "FROM (" returns
    // here with an empty source.
    p.table = tableTok.kind == SqlToken::Identifier ? tableTok.value : tableTok.text;

    // An alias is either "AS x" or a bare name that isn't a clause, join or compound keyword. For
    // example, "FROM Orders o WHERE x=1" gives source "Orders o" and tail "WHERE x=1".
    size_t i = fromAt + 2;
    // Optional alias: "AS x" or a bare name that is not a clause word.
    if (i < toks.size() && toks[i].depth == 0 && toks[i].kind == SqlToken::Word &&
        toks[i].value == QLatin1String("AS"))
        i += 2;
    else if (i < toks.size() && toks[i].depth == 0 &&
             (toks[i].kind == SqlToken::Identifier ||
              (toks[i].kind == SqlToken::Word && !clauseWords.contains(toks[i].value) &&
               toks[i].value != QLatin1String("UNION") &&
               toks[i].value != QLatin1String("EXCEPT") &&
               toks[i].value != QLatin1String("INTERSECT") &&
               !toks[i].value.endsWith(QLatin1String("JOIN")) &&
               toks[i].value != QLatin1String("LEFT") && toks[i].value != QLatin1String("INNER") &&
               toks[i].value != QLatin1String("CROSS") &&
               toks[i].value != QLatin1String("NATURAL"))))
        i += 1;
    const int sourceEnd = i < toks.size() ? toks[i].begin : int(sql.size());
    p.source = sql.mid(tableTok.begin, sourceEnd - tableTok.begin).trimmed();
    p.tail = sql.mid(sourceEnd).trimmed();

    // The scan goes from the token after the source, at depth 0 only. A comma before any clause
    // word means several tables. A '(' right after the source, a join, GROUP, HAVING, a compound,
    // WINDOW or ';' also clears simple.
    int whereBegin = -1, whereEnd = -1;
    bool inFrom = true;
    for (size_t k = i; k < toks.size(); ++k) {
        const SqlToken& t = toks[k];
        if (t.depth != 0) continue;
        if (t.kind == SqlToken::Word && clauseWords.contains(t.value)) inFrom = false;
        if (inFrom && t.kind == SqlToken::Punct && t.text == QLatin1String(","))
            simple = false;  // FROM a, b
        if (t.kind == SqlToken::LParen && k == i) simple = false;
        if (t.kind == SqlToken::Word) {
            if (t.value.endsWith(QLatin1String("JOIN")) || t.value == QLatin1String("GROUP") ||
                t.value == QLatin1String("HAVING") || t.value == QLatin1String("UNION") ||
                t.value == QLatin1String("EXCEPT") || t.value == QLatin1String("INTERSECT") ||
                t.value == QLatin1String("WINDOW"))
                simple = false;
            if (t.value == QLatin1String("WHERE") && whereBegin < 0) whereBegin = t.end;
            if (whereBegin >= 0 && whereEnd < 0 &&
                (t.value == QLatin1String("ORDER") || t.value == QLatin1String("LIMIT")))
                whereEnd = t.begin;
        }
        if (t.kind == SqlToken::Punct && t.text == QLatin1String(";")) simple = false;
    }
    // The WHERE text runs to ORDER or LIMIT, or to the end. For example, "WHERE a=1 ORDER BY b"
    // gives "a=1".
    if (whereBegin >= 0)
        p.whereClause =
            sql.mid(whereBegin, (whereEnd < 0 ? int(sql.size()) : whereEnd) - whereBegin).trimmed();
    p.simple = simple;
    return p;
}

}  // namespace db
