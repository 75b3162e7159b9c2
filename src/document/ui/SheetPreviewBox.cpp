/*
 * Qt widget that holds a copy of a sheet and its shapes and repaints them through
 * DrawSheetPreview, passing the stored start cell as a direct cell number. When picking is on, a
 * mouse press turns the click into a new start cell and signals the change.
 */
#include "document/ui/SheetPreviewBox.h"

#include <QMouseEvent>
#include <QPainter>

SheetPreviewBox::SheetPreviewBox(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 200);
    // DrawSheetPreview clears the box itself with the painter's background, which draw sets from
    // the palette.
    setAutoFillBackground(false);
}

void SheetPreviewBox::SetSheet(const SheetSettings& sheet, const std::vector<FrameRecord>& shapes,
                               int shapeMode) {
    mSheet = sheet;
    mShapes = shapes;
    mShapeMode = shapeMode;
    update();
}

void SheetPreviewBox::SetFillDown(bool fillDown) {
    mFillDown = fillDown;
    update();
}

double SheetPreviewBox::TwipsPerPixel() const {
    // Twips per logical pixel: 15 at 96 dpi; a DPI below 1 counts as 1.
    return 1440.0 / std::max(1, logicalDpiX());
}

void SheetPreviewBox::draw(QPainter& p, double clickX, double clickY) const {
    SheetPreviewInput in;
    in.twipsPerPixel = TwipsPerPixel();
    in.boxTwips = QSizeF(width() * in.twipsPerPixel, height() * in.twipsPerPixel);
    in.clickX = clickX;
    in.clickY = clickY;
    in.shapeMode = mShapeMode;
    in.fillDown = mFillDown;
    in.shapes = mShapes;
    in.paintShape = mPainter;
    in.label = mLabel;
    p.setBackground(palette().color(QPalette::Window));
    // DrawSheetPreview writes the start cell into mSheet, which is why mSheet is mutable while
    // this method is const.
    DrawSheetPreview(p, mSheet, in);
}

void SheetPreviewBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    draw(p, mSheet.StartCell, 0);
}

QImage SheetPreviewBox::Render() const {
    QImage img(size(), QImage::Format_RGB32);
    QPainter p(&img);
    const_cast<SheetPreviewBox*>(this)->draw(p, mSheet.StartCell, 0);
    return img;
}

void SheetPreviewBox::mousePressEvent(QMouseEvent* event) {
    if (!mPick) return;
    const double k = TwipsPerPixel();
    const int before = mSheet.StartCell;
    mSheet.StartCell = qint16(
        StartCellFromClick(mSheet, QSizeF(width() * k, height() * k), event->position().x() * k,
                           std::max(1.0, event->position().y() * k), mFillDown));
    update();
    // The signal fires only when the cell actually changed.
    if (mSheet.StartCell != before) Q_EMIT startCellChanged(mSheet.StartCell);
}
