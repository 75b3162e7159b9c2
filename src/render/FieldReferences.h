#pragma once
// The list fields a design's texts refer to.

#include <QStringList>

struct LabelDocument;

// Every distinct name written as "{#name}" in the design's text frames, in order of first
// appearance; names compare exactly.
QStringList CollectFieldReferences(const LabelDocument& doc);
