#pragma once
// An encoded barcode as geometry in modules, before it is laid into a box: bars with their
// vertical extent as fractions of the bar zone, and the human-readable texts with their places.
// A two-dimensional symbol is the same with dark rectangles for bars, its zone of its own height
// in modules (quiet zone included).

#include <QString>

#include <vector>

struct BarcodeSymbol {
    enum class BarKind {
        Main,   // spans the bar zone (or the part given by top and bottom)
        Guard,  // EAN/UPC guard bar: reaches down into the text below when the text is shown there
        AddOn,  // bar of the 2- or 5-digit add-on
    };
    struct Bar {
        double x = 0;      // left edge, modules
        double width = 0;  // modules
        double top = 0;    // fraction of the bar zone's height (0 top, 1 bottom)
        double bottom = 1;
        BarKind kind = BarKind::Main;
    };
    enum class TextKind { Main, AddOn };
    enum class Align { Centre, Left, Right };
    struct Text {
        QString text;
        double x = 0;  // modules: the centre, left or right end by `align`
        Align align = Align::Centre;
        TextKind kind = TextKind::Main;
        bool small = false;  // UPC's outer digits, smaller when asked
        // The room the text must keep to, in modules: between two guard bars, or between a guard
        // bar and the symbol's edge, for EAN/UPC digits. Equal ends: no limit.
        double slotLeft = 0;
        double slotRight = 0;
    };

    double widthModules = 0;  // the whole symbol, including the room EAN/UPC keep for their digits
    // Two-dimensional symbols: the height in modules, quiet zone included; bar tops and bottoms
    // are fractions of it and the module is as high as it is wide.
    bool matrix = false;
    double heightModules = 0;
    // PDF417: its data columns and rows, and the height of a row in modules; 0 for the others.
    int columns = 0;
    int rows = 0;
    double rowModules = 0;
    std::vector<Bar> bars;
    std::vector<Text> texts;
    // Code 39's start/stop character, shown around the main text on request.
    QString startStop;
};
