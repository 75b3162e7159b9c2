#pragma once
// The geometry and kind of a label sheet, in millimetres.

#include "Picture.h"

#include <QPointF>
#include <QString>

struct SheetSettings {
    // A new document starts on a common A4 address sheet (3 × 7 labels of 64 × 38.1 mm).
    QString 이름 = QStringLiteral("AV-7160");  // sheet name, up to 50 characters
    bool 방향 = false;  // landscape: the catalogue entry has been turned by 90°
    qint16 형식 =
        0;  // sheet kind: 0 cut sheets, 1 continuous, 5 shape overlay, 7 and 8 whole sheet
    float PageWidth = 210;
    float PageHeight = 297;
    float LeftMargin = 7.48f;
    float TopMargin = 15.5f;
    qint16 Cols = 3;
    qint16 Rows = 7;
    float Width = 64.0f;
    float Height = 38.1f;
    float HPitch = 2.05f;  // gap between labels across
    float VPitch = 0;      // gap between labels down
    qint16 Shape = 1;      // 0 rectangle, 1 rounded rectangle, 2 round
    float EWidth = 0;
    float EHeight = 0;

    // Never stored.
    qint16 StartCell = 1;
    Picture SheetPicture;  // kinds 7 and 8: the sheet's picture and its rectangle in twips
    qint32 PictureTop = 0, PictureLeft = 0, PictureWidth = 0, PictureHeight = 0;

    // Top-left corner of the label in column `col` and row `row` (from 0), mm from the paper's
    // corner.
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

    // Limits of stored geometry: lengths in millimetres within ±kMaxLengthMm; pages up to
    // kMaxPageMm; labels at least kMinLabelMm; cells may reach kFitToleranceMm past the page.
    static constexpr double kMaxLengthMm = 10000;
    static constexpr double kMaxPageMm = 3000;
    static constexpr double kMinLabelMm = 1;
    static constexpr double kFitToleranceMm = 1;

    // The stored column whose value makes the sheet unusable (not finite or beyond the length
    // limit); empty when every value is a usable number.
    QString DamagedValue() const;
    // The stored column that keeps the sheet from being printed: a damaged value, a page or label
    // without size, no rows or columns, or cells that do not fit the page. Empty when it prints.
    QString PrintProblem() const;
    // Columns (across) or rows (down) whose cells begin on the page: the cells worth drawing.
    // Never more than Cols/Rows, nor than kMaxCellsDrawn.
    static constexpr int kMaxCellsDrawn = 1000;
    int CellsOnPage(bool across) const;
};
