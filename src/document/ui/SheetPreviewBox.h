#pragma once
// A picture box that shows a label sheet with DrawSheetPreview and picks the start cell on a click.

#include "document/SheetPreview.h"

#include <QWidget>

class SheetPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit SheetPreviewBox(QWidget* parent = nullptr);

    void SetSheet(const SheetSettings& sheet, const std::vector<FrameRecord>& shapes,
                  int shapeMode);
    void SetFillDown(bool fillDown);
    void SetShapePainter(ShapePainter painter) { mPainter = std::move(painter); }
    // A design's label drawn into every cell; a null image draws none.
    void SetLabelImage(const QImage& label) {
        mLabel = label;
        update();
    }
    // The size the box asks for in a layout that gives it room; it draws at whatever size it has.
    void SetPreferredSize(const QSize& size) {
        mPreferred = size;
        updateGeometry();
    }
    QSize sizeHint() const override {
        return mPreferred.isValid() ? mPreferred : QWidget::sizeHint();
    }
    // Lets a click choose the start cell.
    void SetPickStartCell(bool pick) { mPick = pick; }
    const SheetSettings& Sheet() const { return mSheet; }
    int StartCell() const { return mSheet.StartCell; }
    double TwipsPerPixel() const;
    // The drawing as an image (tests, the print dialog).
    QImage Render() const;

Q_SIGNALS:
    void startCellChanged(int cell);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void draw(QPainter& p, double clickX, double clickY) const;

    mutable SheetSettings mSheet;
    std::vector<FrameRecord> mShapes;
    int mShapeMode = 0;
    bool mFillDown = false;
    bool mPick = false;
    ShapePainter mPainter;
    QImage mLabel;
    QSize mPreferred;
};
