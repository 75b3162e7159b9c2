#pragma once
// The geometry and kind of a label sheet, in millimetres.

#include "Picture.h"

#include <QPointF>
#include <QString>

struct SheetSettings {
    // A new document starts on a common A4 address sheet (3 × 7 labels of 64 × 38.1 mm).
    QString 이름 = QStringLiteral("AV-7160");  // sheet name, up to 50 characters
    bool 방향 = false;  // landscape: the catalogue entry has been turned by 90°
    qint16 형식 = 0;    // sheet kind: 0 cut sheets, 1 continuous, 5 shape overlay, 7 and 8 whole sheet
    float PageWidth = 210;
    float PageHeight = 297;
    float LeftMargin = 7.48f;
    float TopMargin = 15.5f;
    qint16 Cols = 3;
    qint16 Rows = 7;
    float Width = 64.0f;
    float Height = 38.1f;
    float HPitch = 2.05f;  // gap between labels across
    float VPitch = 0;  // gap between labels down
    qint16 Shape = 1;  // 0 rectangle, 1 rounded rectangle, 2 round
    float EWidth = 0;
    float EHeight = 0;

    // Never stored.
    qint16 StartCell = 1;
    Picture SheetPicture;  // kinds 7 and 8: the sheet's picture and its rectangle in twips
    qint32 PictureTop = 0, PictureLeft = 0, PictureWidth = 0, PictureHeight = 0;

    // Top-left corner of the label in column `col` and row `row` (from 0), mm from the paper's corner.
    QPointF CellOrigin(int col, int row) const {
        return {LeftMargin + (Width + HPitch) * col, TopMargin + (Height + VPitch) * row};
    }
    int CellCount() const { return int(Cols) * int(Rows); }
    // Whole-sheet designs: the page is edited and printed as one design.
    bool IsWholeSheet() const { return 형식 == 7 || 형식 == 8; }
    // Sheets whose shapes are kept with the design.
    bool HasShapes() const { return 형식 == 5 || 형식 == 7 || 형식 == 8; }
    // The geometry turned by 90°: every across/down pair swapped.
    void Turn();
};
