#pragma once
// One frame of a design: a text, picture, barcode, shape, line or postal barcode, with geometry in
// twips from the label's top-left corner.

#include "document/Picture.h"

#include <QString>

// Frame kinds (FrameRecord::Type).
enum FrameKind : qint16 {
    kFrameText = 1,
    kFramePicture = 2,
    kFrameBarcode = 3,
    kFrameRect = 4,
    kFrameRoundRect = 5,
    kFrameEllipse = 6,
    kFrameLine = 7,
    kFramePostCode = 8,
};

struct FrameRecord {
    qint16 Type = kFrameText;
    float Top = 0;
    float Left = 0;
    float Width = 0;
    float Height = 0;
    qint32 ColorB = 0;         // line colour, &H00BBGGRR
    qint32 ColorF = 0xFFFFFF;  // fill colour
    QString Cont;
    Picture Pic;
    qint16 Tag = 0;
    float Tag2 = 0;
    float Tag3 = 0;

    bool IsSelected = false;  // never stored
    qint16 CopyGroup = 0;     // never stored

    // A frame without extent counts as deleted: it is neither saved nor printed.
    bool IsDeleted() const { return Width + Height == 0; }
    // The stored fields compare equal.
    bool SameStoredFields(const FrameRecord& o) const;
};
