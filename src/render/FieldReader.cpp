/*
 * Reads fields of the current record and turns their values into label text. Value looks a name up
 * directly on the record, or, for Avery data, turns it into a column position through the Avery
 * field names. Text runs the value through FieldValueText and then shortens very long results. Any
 * read without a bound record, or without a current row, yields nothing.
 */
#include "render/FieldReader.h"

#include "render/NumberText.h"

#include <QDateTime>

FieldReader FieldReader::ByPosition(const CurrentRecord* record, QStringList averyFieldNames) {
    FieldReader r(record);
    r.mByPosition = true;
    r.mAveryFieldNames = std::move(averyFieldNames);
    return r;
}

std::optional<QVariant> FieldReader::Value(const QString& name) const {
    if (!mRecord || !mRecord->HasRecord()) return std::nullopt;
    if (!mByPosition) return mRecord->FieldValue(name);
    const int position = FieldPositionByName(mAveryFieldNames, name);
    // A name the file does not have reads nothing, not whatever column follows the named ones.
    if (position >= mAveryFieldNames.size()) return std::nullopt;
    return mRecord->FieldValueAt(position);
}

std::optional<QString> FieldReader::Text(const QString& name) const {
    const auto v = Value(name);
    if (!v) return std::nullopt;
    QString text = FieldValueText(*v);
    if (text.size() > kMaxPaintedFieldChars) {
        // No label shows more; a value of millions of characters would be laid out whole.
        qsizetype keep = kMaxPaintedFieldChars;
        // Cutting at 65536 would split a surrogate pair if the last kept unit is a high surrogate,
        // so that unit is dropped too and 65535 units remain.
        if (text[keep - 1].isHighSurrogate()) --keep;
        text.truncate(keep);
        // Truncation alone keeps the original buffer, so squeeze releases the memory the long
        // value held.
        text.squeeze();
    }
    return text;
}

int FieldPositionByName(const QStringList& averyFieldNames, const QString& name) {
    // The search is linear and ignores letter case, so with duplicate names the first one wins.
    for (int i = 0; i < averyFieldNames.size(); ++i)
        if (averyFieldNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return int(averyFieldNames.size());
}

QString FieldValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return ShortestNumberText(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A date-time at exactly 00:00:00 prints as its date alone, the same way as a plain
            // date.
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        case QMetaType::QByteArray:
            return {};  // picture or other binary data has no text
        default:
            // Integers, strings and other types use QVariant's own conversion.
            return value.toString();
    }
}
