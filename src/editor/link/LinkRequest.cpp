/*
 * Parses the one-line link-execute request that another program sends. LinkSourceKind maps the
 * first two characters to a list kind, and ParseLinkRequest splits the rest on TABs into the
 * source, table and design. It accepts the request only when the code is known and the named files
 * exist at absolute paths. The caller gets either a complete LinkRequest or nothing.
 */
#include "editor/link/LinkRequest.h"

#include "document/LabelDocument.h"

#include <QFileInfo>
#include <QStringList>

// The codes are those of the external phone-directory (21, 22, 25) and company-information (23)
// sources.
int LinkSourceKind(const QString& code) {
    static const struct {
        const char* code;
        int kind;
    } codes[] = {{"PM", kListPhoneMemo21},
                 {"P1", kListPhoneMemo22},
                 {"P2", kListPhoneMemo25},
                 {"CI", kListCompanyInfo}};
    // Codes are compared exactly, so case matters: "pm" gives 0.
    for (const auto& c : codes)
        if (code == QLatin1String(c.code)) return c.kind;
    return 0;
}

std::optional<LinkRequest> ParseLinkRequest(const QString& request) {
    QString text = request;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    const QStringList parts = text.split(QLatin1Char('\t'));
    // split always returns at least one part, so parts[0] is safe to read. Its first two
    // characters are the code, e.g. "PM/data/x.db\tT1" gives code "PM", source "/data/x.db" and
    // table "T1".
    if (parts.size() > 3 || parts[0].size() < 2) return std::nullopt;
    LinkRequest r;
    r.kind = LinkSourceKind(parts[0].left(2));
    r.source = parts[0].mid(2).trimmed();
    if (parts.size() > 1) r.table = parts[1].trimmed();
    if (parts.size() > 2) r.design = parts[2].trimmed();
    // The other program runs in a folder of its own: only absolute paths name the same files.
    auto existing = [](const QString& path) {
        const QFileInfo info(path);
        return info.isAbsolute() && info.isFile();
    };
    // The source check runs after the code check, so an unknown code is refused even when the file
    // exists.
    if (r.kind == 0 || !existing(r.source)) return std::nullopt;
    // An empty or missing design part is allowed. A named design must exist and end in ".ald" in
    // any letter case.
    if (!r.design.isEmpty() &&
        (!existing(r.design) ||
         QFileInfo(r.design).suffix().compare(QLatin1String("ald"), Qt::CaseInsensitive) != 0))
        return std::nullopt;
    return r;
}
