#include "render/FieldReferences.h"

#include "document/LabelDocument.h"

QStringList CollectFieldReferences(const LabelDocument& doc) {
    QStringList names;
    for (const FrameRecord& f : doc.Frames) {
        if (f.Type != kFrameText || f.IsDeleted()) continue;
        const QString& s = f.Cont;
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
