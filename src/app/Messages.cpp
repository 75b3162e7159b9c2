/*
 * Loads the numbered message table once from a Korean resource file and looks texts up in it.
 * wlGetText maps a message number to a table id through the language index, then trims and expands
 * the stored text. The Language functions are single-language defaults.
 */
#include "Messages.h"

#include <QFile>
#include <QHash>

namespace {

QHash<int, QString> loadTable() {
    QHash<int, QString> table;
    QFile f(QStringLiteral(":/tavlo/messages/ko.txt"));
    if (!f.open(QIODevice::ReadOnly)) return table;
    const QString all = QString::fromUtf8(f.readAll());
    const auto lines = all.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        // A line needs a number, a tab and the text; a line with no tab or nothing before it is
        // skipped, and a later line with the same id replaces the earlier one.
        if (tab <= 0) continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (ok) table.insert(id, line.mid(tab + 1));
    }
    return table;
}

const QHash<int, QString>& table() {
    // Built on first use and kept for the run; a missing resource leaves every lookup empty.
    static const QHash<int, QString> t = loadTable();
    return t;
}

}  // namespace

QString StoredMessage(int id) {
    return table().value(id);
}
bool MessageExists(int id) {
    return table().contains(id);
}
int MessageCount() {
    return int(table().size());
}

QString wlGetText(int number, const QString& value1, const QString& value2, const QString& value3) {
    // With language index 0 the number moves into the Korean block: message 2105 is id 12105.
    const int id = 10000 * Language::CurrentIndex() + number + 10000;
    auto it = table().constFind(id);
    if (it == table().constEnd()) return {};
    QString text = *it;
    int end = int(text.size());
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    text.truncate(end);
    text.replace(QLatin1String("$/$"), QLatin1String("\r\n"));
    // Each replacement works on the result of the one before, and a later value is used only when
    // every earlier one was given.
    if (!value1.isEmpty()) {
        // A value that itself holds "!2" or "!3" is expanded by the later steps.
        text.replace(QLatin1String("!1"), value1);
        if (!value2.isEmpty()) {
            text.replace(QLatin1String("!2"), value2);
            if (!value3.isEmpty()) text.replace(QLatin1String("!3"), value3);
        }
    }
    return text;
}

namespace Language {
void Startup() {}
void SaveAtExit() {}
int CurrentIndex() {
    return 0;
}
bool OtherLanguageAvailable() {
    return false;
}
QString SwitchCaption() {
    return {};
}
}  // namespace Language
