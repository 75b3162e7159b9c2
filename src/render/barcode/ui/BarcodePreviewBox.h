#pragma once
// The barcode dialog's preview box: a white box with the barcode painted at its top-left corner
// in the box's full size, as it would be on the label at 100 %.

#include "render/barcode/BarcodePainter.h"

#include <QWidget>

class BarcodePreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit BarcodePreviewBox(QWidget* parent = nullptr);

    // The frame settings to show; the box and resolution are the widget's own.
    void SetBarcode(const BarcodePaintRequest& request);
    const BarcodePaintRequest& Barcode() const { return mRequest; }
    // Why the barcode cannot be drawn (refused data, a row this version does not know); empty
    // when it is drawn or its value is not at hand.
    QString Problem() const { return mProblem; }
    // The picture the box shows, painted into an image of its size.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintOn(QPainter& painter, double dpiX, double dpiY, QString* problem = nullptr) const;
    BarcodePaintRequest mRequest;
    QString mProblem;
};
