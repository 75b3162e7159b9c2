#pragma once
// The state a painting pass runs under: zoom, the surface's scale, printer and merge mode, the
// serial counter and whether the editor shows list values. The editor, the preview and the print
// engine each own one and hand it to the painters.

#include <QString>
#include <QtGlobal>

class QPaintDevice;

// Barcode frames of a pass that drew nothing for a reason (refused data, a frame too small for
// readable modules; not a value that could not be had).
struct BarcodeMisses {
    qint64 count = 0;
    QString firstReason;
};

struct RenderState {
    double Zoom = 1.0;             // view factor, 1.0 = 100 %
    double TwipsPerPixelX = 15.0;  // design twips covered by one device pixel
    double TwipsPerPixelY = 15.0;
    double TwipsPerMmX = 1440.0 / 25.4;
    double TwipsPerMmY = 1440.0 / 25.4;
    bool PrinterMode = false;  // painting goes to the printer
    bool MergeMode =
        false;  // a print or preview pass: list fields and serial numbers are filled in
    // Serial-number counter of the running pass; 32 bits, so runs past 32,767 labels keep counting.
    qint32 SerialCounter = 0;
    bool DataView = false;  // the editor shows the current record's values instead of field names
    BarcodeMisses* Misses = nullptr;  // counts barcodes that drew nothing, when not null

    // A screen surface of the given logical resolution shown at `zoom`.
    static RenderState ForScreen(double zoom = 1.0, double dpiX = 96.0, double dpiY = 96.0);
    // A printer (or PDF, or printer-resolution image) surface: its own twips per pixel, zoom 1.
    static RenderState ForPrinter(const QPaintDevice& device);

    // The editor's zoom box: "150%" or "150"; zero or unreadable text gives 100 %.
    void SetZoomFromText(const QString& text);
    // Re-derives the pixel scale from a screen resolution and the current zoom.
    void SetScreenScale(double dpiX = 96.0, double dpiY = 96.0);

    // Serial counting in a print or preview pass: 0 at the start of each pass over the records;
    // with a bound list one step after each record (so its copies share a number), without a list
    // one step after every label.
    void StartSerialCount() { SerialCounter = 0; }
    void AfterLabelPrinted(bool listBound) {
        if (!listBound) ++SerialCounter;
    }
    void AfterRecordPrinted(bool listBound) {
        if (listBound) ++SerialCounter;
    }

    // Design twips (already offset by the origin) to device pixels, and sizes likewise.
    int ToDeviceX(double twips) const;
    int ToDeviceY(double twips) const;
};
