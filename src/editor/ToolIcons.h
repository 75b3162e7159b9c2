#pragma once
// The toolbar pictures (scalable, drawn crisp at any display scale) and the work area's tool
// cursors, which show the tool's picture beside a cross.

#include <QCursor>
#include <QIcon>
#include <QString>

// The picture of a toolbar button by its key ("keyNew", "keyText", ...); a null icon for an
// unknown key.
QIcon ToolIcon(const QString& key);
// The cursor of object tool 1-8 (text, picture, barcode, rectangle, rounded rectangle, ellipse,
// line, postal barcode); the cross alone for any other number.
QCursor ToolCursor(int tool);
