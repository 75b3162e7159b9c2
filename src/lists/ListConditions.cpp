/*
 * Builds the list manager's SQL condition texts from a field name, its type and the user's text,
 * and cuts stored conditions apart again. FindCondition and FilterCondition choose the operator by
 * comparison and field type. They take their value from LikePattern or ValueLiteral and return
 * nothing when the text is no value of the type. The splitting functions work on the tokens of
 * db::Tokenize, using each token's depth and its offsets in the text.
 */
#include "lists/ListConditions.h"

#include "app/db/SqlText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <vector>

namespace ListConditions {

using db::FieldType;

namespace {

bool isTextType(FieldType t) {
    return t == FieldType::Text || t == FieldType::Memo;
}

// Boolean counts as a number, so a boolean value must be written as digits such as 1; the word
// True fails the number pattern in ValueLiteral.
bool isNumberType(FieldType t) {
    switch (t) {
        case FieldType::Boolean:
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long:
        case FieldType::Currency:
        case FieldType::Single:
        case FieldType::Double:
            return true;
        default:
            return false;
    }
}

// Tries the formats in order on the trimmed text, each first as a date and time, then as a bare
// day taken at midnight; the first fit wins, and when none fits the result is an invalid
// QDateTime.
QDateTime parseDate(const QString& text) {
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-dd",
                                          "yyyy/MM/dd",
                                          "yyyy.MM.dd",
                                          "yyyy-M-d",
                                          "yyyy.M.d",
                                          "MM-dd-yy",
                                          "M/d/yyyy"};
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
        const QDate day = QDate::fromString(t, QString::fromLatin1(f));
        if (day.isValid()) return QDateTime(day, QTime(0, 0));
    }
    return {};
}

// Equal falls to the default; Contains never arrives here, because FindCondition handles it first.
QString comparisonText(FindComparison c) {
    switch (c) {
        case FindComparison::AtMost:
            return QStringLiteral(" <= ");
        case FindComparison::AtLeast:
            return QStringLiteral(" >= ");
        default:
            return QStringLiteral(" = ");
    }
}

}  // namespace

// Escaping and the ESCAPE clause happen only when the text holds %, _ or a backslash. Backslashes
// are doubled first; done later, they would also double the escapes just added. Example: 5%_a with
// both wildcards gives %5\%\_a%, quoted, followed by ESCAPE '\'.
QString LikePattern(const QString& text, bool anyBefore, bool anyAfter) {
    QString body = text;
    const bool escape = body.contains(QLatin1Char('%')) || body.contains(QLatin1Char('_')) ||
                        body.contains(QLatin1Char('\\'));
    if (escape) {
        body.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        body.replace(QLatin1Char('%'), QLatin1String("\\%"));
        body.replace(QLatin1Char('_'), QLatin1String("\\_"));
    }
    const QString pattern = (anyBefore ? QStringLiteral("%") : QString()) + body +
                            (anyAfter ? QStringLiteral("%") : QString());
    QString literal = db::QuoteString(pattern);
    if (escape) literal += QStringLiteral(" ESCAPE '\\'");
    return literal;
}

// A date is parsed and rewritten as yyyy-MM-dd HH:mm:ss, so every accepted input form compares as
// the one stored form; a number comes back trimmed and unquoted.
std::optional<QString> ValueLiteral(FieldType type, const QString& text) {
    if (isTextType(type)) return db::QuoteString(text);
    if (type == FieldType::Date) {
        const QDateTime d = parseDate(text);
        if (!d.isValid()) return std::nullopt;
        return db::QuoteString(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    if (isNumberType(type)) {
        // Examples: -3., .5 and 1e3 match; 1,000, 0x10 and an empty text do not.
        static const QRegularExpression number(
            QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        const QString t = text.trimmed();
        if (!number.match(t).hasMatch()) return std::nullopt;
        return t;
    }
    return std::nullopt;  // binary fields have no comparable value
}

// Contains takes any text as a pattern and never checks it against the type. The other comparisons
// need a typed literal, so an Integer field with AtLeast and " 30 " ends in " >= 30".
std::optional<QString> FindCondition(const QString& field, FieldType type,
                                     FindComparison comparison, const QString& text) {
    const QString name = db::QuoteIdentifier(field);
    if (comparison == FindComparison::Contains) {
        if (type == FieldType::LongBinary) return std::nullopt;
        const QString pattern = LikePattern(text, true, true);
        if (isTextType(type)) return name + QStringLiteral(" LIKE ") + pattern;
        return QStringLiteral("CAST(") + name + QStringLiteral(" AS TEXT) LIKE ") + pattern;
    }
    const auto value = ValueLiteral(type, text);
    if (!value) return std::nullopt;
    return name + comparisonText(comparison) + *value;
}

// For text and memo, Like becomes a starts-with pattern (Ab gives 'Ab%'). The other operators take
// the plain quoted value, so NotLike compares the whole value with no wildcard added. Other types
// need a typed literal, with Like written as = and NotLike as <>.
std::optional<QString> FilterCondition(const QString& field, FieldType type, FilterOperator op,
                                       const QString& value) {
    QString literal;
    const bool like = op == FilterOperator::Like || op == FilterOperator::NotLike;
    if (isTextType(type)) {
        literal = like && op == FilterOperator::Like ? LikePattern(value, false, true)
                                                     : db::QuoteString(value);
    } else {
        const auto typed = ValueLiteral(type, value);
        if (!typed) return std::nullopt;
        literal = *typed;
    }
    QString opText;
    switch (op) {
        case FilterOperator::Like:
            opText = isTextType(type) ? QStringLiteral("LIKE ") : QStringLiteral("= ");
            break;
        case FilterOperator::AtMost:
            opText = QStringLiteral("<= ");
            break;
        case FilterOperator::AtLeast:
            opText = QStringLiteral(">= ");
            break;
        case FilterOperator::NotLike:
            opText = isTextType(type) ? QStringLiteral("NOT LIKE ") : QStringLiteral("<> ");
            break;
    }
    return db::QuoteIdentifier(field) + QLatin1Char(' ') + opText + literal + QLatin1Char(' ');
}

// A top-level BETWEEN marks the next top-level AND as its second bound rather than a cut. A cut
// needs non-blank text before the connective, so a leading AND or OR stays in the first part.
// Example: a = 1 AND b BETWEEN 2 AND 3 OR c = 4 gives three parts, starting with a, AND b and OR
// c. Text the tokenizer rejects comes back as one part.
QStringList SplitConditions(const QString& filter) {
    QStringList parts;
    if (filter.trimmed().isEmpty()) return parts;
    std::vector<db::SqlToken> tokens;
    if (!db::Tokenize(filter, tokens)) return {filter};
    int start = 0;
    // A BETWEEN's AND belongs to it, not to the list of conditions.
    int betweenDepth = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const db::SqlToken& t = tokens[i];
        if (t.kind != db::SqlToken::Word) continue;
        if (t.value == QLatin1String("BETWEEN")) {
            betweenDepth = t.depth;
            continue;
        }
        if (t.depth != 0 || (t.value != QLatin1String("AND") && t.value != QLatin1String("OR")))
            continue;
        if (t.value == QLatin1String("AND") && betweenDepth == 0) {
            betweenDepth = -1;
            continue;
        }
        if (t.begin > start && !filter.mid(start, t.begin - start).trimmed().isEmpty()) {
            parts << filter.mid(start, t.begin - start);
            start = t.begin;
        }
    }
    parts << filter.mid(start);
    return parts;
}

// Only spaces after the connective are dropped. Text without a leading AND or OR, and text that
// does not tokenize, comes back unchanged: OR c = 4 becomes c = 4.
QString WithoutConnective(const QString& condition) {
    std::vector<db::SqlToken> tokens;
    if (!db::Tokenize(condition, tokens) || tokens.empty()) return condition;
    const db::SqlToken& first = tokens.front();
    if (first.kind == db::SqlToken::Word &&
        (first.value == QLatin1String("AND") || first.value == QLatin1String("OR"))) {
        QString rest = condition.mid(first.end);
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
        return rest;
    }
    return condition;
}

// Finds the first ORDER at depth 0 that is directly followed by a BY word; an ORDER BY inside
// parentheses is passed over.
int TopLevelOrderBy(const QString& sql) {
    std::vector<db::SqlToken> tokens;
    if (!db::Tokenize(sql, tokens)) return -1;
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].depth == 0 && tokens[i].kind == db::SqlToken::Word &&
            tokens[i].value == QLatin1String("ORDER") && tokens[i + 1].kind == db::SqlToken::Word &&
            tokens[i + 1].value == QLatin1String("BY"))
            return tokens[i].begin;
    return -1;
}

}  // namespace ListConditions
