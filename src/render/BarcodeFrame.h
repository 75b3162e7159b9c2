#pragma once
// What a barcode frame hands to the barcode painter, and the painter itself. The frame painter
// calls PaintBarcode for every barcode frame, which hands it to the barcode library.

#include "render/PaintContext.h"

#include <QString>

class QPainter;

// A barcode frame's content: "font name,font size,data", split at the first two commas (the data
// may hold further commas).
struct BarcodeContent {
    QString fontName;
    double fontSize = 0;
    QString data;
    static BarcodeContent Split(const QString& cont);
};

struct BarcodeRequest {
    // The frame's box in device twips (design twips × zoom, origin included).
    int leftTwips = 0;
    int topTwips = 0;
    int widthTwips = 0;
    int heightTwips = 0;
    QString data;          // fixed value, "{#field}" or "{$serial code}"
    int symbology = 0;     // row of SymbologyTable
    bool options[4] = {};  // option bits 0 to 3 of the frame
    int orientation = 0;   // quarter turns as stored (0 to 3; others draw as 0)
    QString fontName;
    double fontSize = 0;  // points at 100 %
};

// Draws the barcode onto the surface. The painter arrives with a solid black pen of width 1.
void PaintBarcode(QPainter& surface, const PaintContext& ctx, const BarcodeRequest& request);
