/*
 * Reads and writes numbers through the C locale and QString::number, so the decimal point is '.'
 * whatever the user's locale.
 */
#include "render/NumberText.h"

#include <QLocale>

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i, ++digits;
    }
    // A sign or point with no digit around it ("-", ".", "+.e5") reads as 0.
    if (digits == 0) return 0.0;
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype expStart = j;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') ++j;
        // The exponent counts only with a digit after it: "3e" gives 3, "2e5x" gives 200000.
        if (j > expStart) end = j;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(text.mid(start, end - start), &ok);
    return ok ? v : 0.0;
}

std::optional<double> ParseNumber(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

QString ShortestNumberText(double v) {
    if (v == 0) return QStringLiteral("0");  // also for -0
    QString text = QString::number(v, 'g', 15);
    // An exponent as it is written: "1.5e-7", not "1.5e-07".
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    // Qt writes at least two exponent digits: in "1.5e-07" the character two past 'e' is the
    // padding 0, which is dropped.
    if (e >= 0 && e + 2 < text.size() && text[e + 2] == QLatin1Char('0')) text.remove(e + 2, 1);
    return text;
}
