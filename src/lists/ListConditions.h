#pragma once
// Condition texts of the list manager: the find dialog's test and the record-selection dialog's
// conditions, written in SQLite's dialect with every typed value as a quoted literal (so a value
// such as O'Neil cannot change the condition), and the splitting of a stored condition into its
// parts at the top-level AND/OR connectives.

#include "app/db/TableDef.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ListConditions {

// The find dialog's comparisons: "같은", "작은" (<=), "큰" (>=), "포함된".
enum class FindComparison { Equal, AtMost, AtLeast, Contains };
// The record-selection dialog's operators: "같은 (=)" (starts with, for text), "작거나 같은 (<=)",
// "크거나 같은 (>=)", "아닌 (<>)".
enum class FilterOperator { Like, AtMost, AtLeast, NotLike };

// A LIKE pattern literal: `text` between the given wildcards, with SQLite's own wildcards (% and
// _) in the text matched literally.
QString LikePattern(const QString& text, bool anyBefore, bool anyAfter);

// The literal of a typed value for a field of `type`: a quoted string for text, memo and dates
// (dates in the stored form), a number as written for number fields. Nothing when the text is
// not a value of that type (a word for a number field, a date that is no date).
std::optional<QString> ValueLiteral(db::FieldType type, const QString& text);

// The find condition on `field`. Contains on a field that is not text compares the field's text
// form. Nothing when `text` is not a value of the field's type.
std::optional<QString> FindCondition(const QString& field, db::FieldType type,
                                     FindComparison comparison, const QString& text);

// One record-selection condition: "[field] " + operator + value + " ". Text and memo fields
// compare as text ("같은" is "starts with"); other fields take the value as a typed literal.
std::optional<QString> FilterCondition(const QString& field, db::FieldType type, FilterOperator op,
                                       const QString& value);

// Cuts a stored condition before every AND and OR that stands outside parentheses and quotes;
// each later part starts with its connective. Joining the parts gives the text back.
QStringList SplitConditions(const QString& filter);
// A condition without its leading connective (for a condition that became the first one).
QString WithoutConnective(const QString& condition);

// The offset of the top-level "ORDER BY" of a SELECT text, or -1.
int TopLevelOrderBy(const QString& sql);

}  // namespace ListConditions
