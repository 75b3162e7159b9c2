#pragma once
// The list fields a design's texts refer to.

#include <QHash>
#include <QStringList>

struct LabelDocument;

// Every distinct name written as "{#name}" in the design's text frames, in order of first
// appearance; names compare exactly.
QStringList CollectFieldReferences(const LabelDocument& doc);

// `content` with each reference "{#from}" whose name matches a key of `renames` (compared
// without regard to letter case; keys in lower case) written as "{#to}"; everything else stays.
QString RenameFieldReferences(const QString& content, const QHash<QString, QString>& renames);
