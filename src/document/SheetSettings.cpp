/*
 * Checks and measures the stored geometry of a label sheet: turning it by 90°, finding the first
 * damaged or unprintable column, and counting the cells that begin on the page for drawing.
 */
#include "SheetSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Each across value trades places with its down partner, so turning twice gives back the original;
// EWidth and EHeight stay as they are.
void SheetSettings::Turn() {
    std::swap(PageWidth, PageHeight);
    std::swap(LeftMargin, TopMargin);
    std::swap(Cols, Rows);
    std::swap(Width, Height);
    std::swap(HPitch, VPitch);
}

QString SheetSettings::DamagedValue() const {
    const std::pair<float, const char*> lengths[] = {
        {PageWidth, "PageWidth"}, {PageHeight, "PageHeight"}, {LeftMargin, "LeftMargin"},
        {TopMargin, "TopMargin"}, {Width, "Width"},           {Height, "Height"},
        {HPitch, "HPitch"},       {VPitch, "VPitch"},         {EWidth, "EWidth"},
        {EHeight, "EHeight"}};
    // The values are checked in the table's order, and the name of the first failing column is
    // returned.
    for (const auto& [value, column] : lengths)
        if (!std::isfinite(value) || std::abs(value) > kMaxLengthMm)
            return QString::fromLatin1(column);
    return {};
}

QString SheetSettings::PrintProblem() const {
    // Damaged values come first, so the range checks below only see finite numbers.
    if (QString damaged = DamagedValue(); !damaged.isEmpty()) return damaged;
    if (!(PageWidth > 0) || PageWidth > kMaxPageMm) return QStringLiteral("PageWidth");
    if (!(PageHeight > 0) || PageHeight > kMaxPageMm) return QStringLiteral("PageHeight");
    if (Cols < 1) return QStringLiteral("Cols");
    if (Rows < 1) return QStringLiteral("Rows");
    if (Width < kMinLabelMm) return QStringLiteral("Width");
    if (Height < kMinLabelMm) return QStringLiteral("Height");
    // With more than one column, the step to the next column must be positive, or the cells would
    // pile up or run backwards; a single column may have any gap.
    if (Cols > 1 && !(double(Width) + HPitch > 0)) return QStringLiteral("HPitch");
    if (Rows > 1 && !(double(Height) + VPitch > 0)) return QStringLiteral("VPitch");
    // The far edge of the last cell, across and down.
    const double right = double(LeftMargin) + double(Cols) * Width + double(Cols - 1) * HPitch;
    const double bottom = double(TopMargin) + double(Rows) * Height + double(Rows - 1) * VPitch;
    if (right > PageWidth + kFitToleranceMm) return QStringLiteral("Cols");
    if (bottom > PageHeight + kFitToleranceMm) return QStringLiteral("Rows");
    return {};
}

int SheetSettings::CellsOnPage(bool across) const {
    const int n = std::min<int>(across ? Cols : Rows, kMaxCellsDrawn);
    if (n <= 0) return 0;
    const double pitch = across ? double(Width) + HPitch : double(Height) + VPitch;
    const double room = across ? double(PageWidth) - LeftMargin : double(PageHeight) - TopMargin;
    if (!std::isfinite(pitch) || !std::isfinite(room)) return 1;
    if (!(pitch > 0)) return 1;  // every cell starts where the first one does
    if (room <= 0) return 1;     // the first cell is drawn even when the margin is off the page
    // Cells whose start lies before the page edge are counted. Default sheet, down: 281.5 / 38.1 ≈
    // 7.39, ceil 8, capped to the 7 rows; with 20 rows the same page draws 8.
    const double onPage = std::ceil(room / pitch);
    return onPage >= n ? n : std::max(1, int(onPage));
}
