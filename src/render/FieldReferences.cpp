/*
 * Scans text for "{#name}" references, either collecting their names or renaming them. Both
 * scanners stop at the first "{#" that has no closing brace after it.
 */
#include "render/FieldReferences.h"

#include "document/LabelDocument.h"

QStringList CollectFieldReferences(const LabelDocument& doc) {
    QStringList names;
    for (const FrameRecord& f : doc.Frames) {
        if (f.Type != kFrameText || f.IsDeleted()) continue;
        const QString& s = f.Cont;
        // The bound needs at least one character after "{#" before a reference is looked for.
        for (qsizetype i = 0; i + 2 < s.size(); ++i) {
            if (s[i] != u'{' || s[i + 1] != u'#') continue;
            const qsizetype end = s.indexOf(QLatin1Char('}'), i + 2);
            if (end < 0) break;
            const QString name = s.mid(i + 2, end - i - 2);
            if (!name.isEmpty() && !names.contains(name)) names << name;
        }
    }
    return names;
}

QString RenameFieldReferences(const QString& content, const QHash<QString, QString>& renames) {
    QString out;
    out.reserve(content.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i + 2 < content.size(); ++i) {
        if (content[i] != u'{' || content[i + 1] != u'#') continue;
        const qsizetype end = content.indexOf(QLatin1Char('}'), i + 2);
        if (end < 0) break;
        // The name is lowered before the lookup, so keys must be lower case to match.
        const auto to = renames.constFind(content.mid(i + 2, end - i - 2).toLower());
        if (to != renames.constEnd()) {
            // The text is copied up to and including "{#", followed by the new name; from moves to
            // the "}" so that it is copied with the next chunk. For example, "A{#Name}B" with
            // {"name": "X"} gives "A{#X}B".
            out += QStringView(content).mid(from, i + 2 - from);
            out += *to;
            from = end;
        }
        // Scanning resumes after the closing brace, whether or not the name was renamed.
        i = end;
    }
    out += QStringView(content).mid(from);
    return out;
}
