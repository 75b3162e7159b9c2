#include "document/SheetSettings.h"

#include <utility>

void SheetSettings::Turn() {
    std::swap(PageWidth, PageHeight);
    std::swap(LeftMargin, TopMargin);
    std::swap(Cols, Rows);
    std::swap(Width, Height);
    std::swap(HPitch, VPitch);
}
