/*
 * Builds each offered date and time format by joining zero-padded parts of the date and time with
 * separators. The 오전/오후 designators and weekday names come from a Korean locale, and the unit
 * words come from message 8022.
 */
#include "render/DateTimeFormats.h"

#include "app/Messages.h"

#include <QLocale>
#include <QStringList>

namespace {

QString two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString FormatDateTime(const QDateTime& when, int index) {
    const QDate d = when.date();
    const QTime t = when.time();
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QStringList words = wlGetText(8022).split(QLatin1Char(','));  // 년,월,일,시,분,초
    while (words.size() < 6) words << QString();
    const QString& year = words[0];
    const QString& month = words[1];
    const QString& day = words[2];
    const QString& hourWord = words[3];
    const QString& minuteWord = words[4];
    const QString& secondWord = words[5];

    const QString yyyy = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    // Only the last two digits of the year are kept, so 2005 gives "05".
    const QString yy = two(d.year() % 100);
    const QString mo = two(d.month());
    const QString dd = two(d.day());
    const QString h24 = two(t.hour());
    // The 12-hour clock maps hour 0 to 12, hour 13 to 01, and leaves 12 as 12.
    const QString h12 = two(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
    const QString mi = two(t.minute());
    const QString ss = two(t.second());
    // Hours 12 to 23 take the afternoon designator.
    const QString ampm = t.hour() < 12 ? korean.amText() : korean.pmText();
    // QDate counts weekdays from 1 for Monday, the same numbering QLocale::dayName expects.
    const QString weekday = korean.dayName(d.dayOfWeek(), QLocale::LongFormat);
    const QString sp = QStringLiteral(" ");

    switch (index) {
        case 0:
            return yy + u'-' + mo + u'-' + dd;
        case 1:
            return yyyy + year + sp + mo + month + sp + dd + day + sp + weekday;
        case 2:
            return yyyy + u'/' + mo + u'/' + dd;
        case 3:
            return yyyy + year + sp + mo + month + sp + dd + day + sp + ampm + sp + h12 + hourWord +
                   sp + mi + minuteWord + sp + ss + secondWord;
        case 4:
            return ampm + sp + h12 + hourWord + sp + mi + minuteWord + sp + ss + secondWord;
        case 5:
            return h24 + hourWord + sp + mi + minuteWord + sp + ss + secondWord;
        case 6:
            return mo + u'/' + dd + u'/' + yy + sp + h12 + u':' + mi + u':' + ss + sp + ampm;
        case 7:
            return h12 + u':' + mi + u':' + ss + sp + ampm;
        case 8:
            return h24 + u':' + mi + u':' + ss;
        default:
            return {};
    }
}
