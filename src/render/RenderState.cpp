/*
 * Builds render states for screen and printer passes, and converts zoom-box text, design twips and
 * device pixels.
 */
#include "render/RenderState.h"

#include "app/Units.h"

#include <QPaintDevice>

RenderState RenderState::ForScreen(double zoom, double dpiX, double dpiY) {
    RenderState s;
    s.Zoom = zoom > 0 ? zoom : 1.0;
    s.SetScreenScale(dpiX, dpiY);
    return s;
}

RenderState RenderState::ForPrinter(const QPaintDevice& device) {
    RenderState s;
    s.Zoom = 1.0;
    s.TwipsPerPixelX = kTwipsPerInch / device.logicalDpiX();
    s.TwipsPerPixelY = kTwipsPerInch / device.logicalDpiY();
    s.PrinterMode = true;
    return s;
}

void RenderState::SetScreenScale(double dpiX, double dpiY) {
    // At 96 dpi and zoom 1.5 a pixel covers 1440 / 96 / 1.5 = 10 twips; this must run again after
    // Zoom changes.
    TwipsPerPixelX = kTwipsPerInch / dpiX / Zoom;
    TwipsPerPixelY = kTwipsPerInch / dpiY / Zoom;
}

void RenderState::SetZoomFromText(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    bool ok = false;
    const int percent = t.trimmed().toInt(&ok);
    // " 150 % " is trimmed, loses the percent sign and is trimmed again to 150, giving 1.5.
    Zoom = ok && percent != 0 ? percent / 100.0 : 1.0;
}

int RenderState::ToDeviceX(double twips) const {
    return RoundHalfEven(twips / TwipsPerPixelX);
}
int RenderState::ToDeviceY(double twips) const {
    return RoundHalfEven(twips / TwipsPerPixelY);
}
