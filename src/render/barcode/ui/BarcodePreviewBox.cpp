/*
 * Shows a barcode preview by replaying the stored request through PaintBarcode with the widget's
 * own box and resolution, screen mode and zoom 1. SetBarcode also paints once off-screen so that
 * the error text is known before the next repaint.
 */
#include "render/barcode/ui/BarcodePreviewBox.h"

#include <QImage>
#include <QPainter>

BarcodePreviewBox::BarcodePreviewBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarcodePreviewBox::SetBarcode(const BarcodePaintRequest& request) {
    mRequest = request;
    // The throwaway image lets the error be collected even before the widget is shown; expandedTo
    // keeps the image from being empty while the widget has no size yet.
    QImage probe(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&probe);
    paintOn(painter, logicalDpiX(), logicalDpiY(), &mProblem);
    update();
}

void BarcodePreviewBox::paintOn(QPainter& painter, double dpiX, double dpiY,
                                QString* problem) const {
    painter.fillRect(rect(), Qt::white);
    BarcodePaintRequest r = mRequest;
    // Only the symbology, options, font and data of the stored request are kept; box, resolution,
    // mode, zoom and layout always come from here.
    r.boxPx = QRectF(0, 0, width(), height());
    r.dpiX = dpiX;
    r.dpiY = dpiY;
    r.printerMode = false;
    r.zoom = 1;
    r.layout = nullptr;
    r.error = problem;
    PaintBarcode(painter, r, nullptr);
}

QImage BarcodePreviewBox::Render() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintOn(painter, logicalDpiX(), logicalDpiY());
    return image;
}

void BarcodePreviewBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOn(painter, logicalDpiX(), logicalDpiY());
}
