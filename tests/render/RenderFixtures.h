#pragma once
// Surfaces and probes for painting tests: white images at a chosen resolution, the bounds of what
// was drawn, dark-pixel counts, and PNG copies for a person to look at (TAVLO_RENDER_PNG_DIR).

#include "document/FrameRecord.h"
#include "render/KoreanFonts.h"

#include <QDir>
#include <QImage>
#include <QPainter>

inline QImage Surface(int w, int h, double dpi = 96) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    return img;
}

inline bool IsInk(QRgb c) {
    return c != qRgb(255, 255, 255);
}
inline bool IsDark(QRgb c) {
    return qGray(c) < 128;
}

// Whether the pixel at (x, y) is dark; outside the image nothing is.
inline bool DarkAt(const QImage& img, int x, int y) {
    return img.valid(x, y) && IsDark(img.pixel(x, y));
}

// From a point, the last coordinate along one axis (step dx, dy of ±1) that is still dark; the
// walk ends at the image's edge, so a missing or endless mark cannot run past it.
inline int DarkRunEnd(const QImage& img, int x, int y, int dx, int dy) {
    while (DarkAt(img, x + dx, y + dy)) x += dx, y += dy;
    return dx != 0 ? x : y;
}

// The smallest rectangle holding every pixel that `ink` accepts (null when there is none).
template <typename Pred = bool (*)(QRgb)>
inline QRect InkBounds(const QImage& img, Pred ink = IsInk, QRect within = {}) {
    if (within.isNull()) within = img.rect();
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x)
            if (ink(line[x])) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
    }
    return l == INT_MAX ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

template <typename Pred = bool (*)(QRgb)>
inline int CountPixels(const QImage& img, Pred pred = IsDark, QRect within = {}) {
    if (within.isNull()) within = img.rect();
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// Keeps a copy of a rendered image for a person to look at when TAVLO_RENDER_PNG_DIR is set.
inline void KeepPng(const QImage& img, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVLO_RENDER_PNG_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline FrameRecord Shape(qint16 type, float left, float top, float width, float height,
                         qint16 tag = 0, float lineWidth = 1, float penStyle = 0) {
    FrameRecord f;
    f.Type = type;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Tag = tag;
    f.Tag2 = lineWidth;
    f.Tag3 = penStyle;
    return f;
}

inline FrameRecord Text(const QString& markup, float left, float top, float width, float height,
                        bool wrap = true, int vertical = 0, int rotation = 0) {
    FrameRecord f;
    f.Type = kFrameText;
    f.Cont = markup;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Tag = qint16(rotation);
    f.Tag2 = wrap ? -1 : 0;
    f.Tag3 = float(vertical);
    return f;
}
