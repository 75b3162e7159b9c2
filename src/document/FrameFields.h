#pragma once
// What a frame's overloaded fields mean for each frame kind. Tag, Tag2 and Tag3 stay stored as the
// design file has them; code reads and writes their meaning only through these accessors.

#include "app/Units.h"
#include "document/FrameRecord.h"

#include <algorithm>

// Text frames (kFrameText): Tag the rotation, Tag2 the wrap flag, Tag3 the vertical alignment.
enum TextVerticalAlign : int {
    kAlignTop = 0,
    kAlignMiddle = 1,
    kAlignBottom = 2,
    kAlignSpread = 3,  // spare height shared out between lines
};

// Picture frames (kFramePicture): Tag the fit mode, plus kDesignOnlyOffset for pictures shown in
// the design only; Tag2 the picture's source.
enum PictureFit : int { kFitStretch = 0, kFitNaturalSize = 1, kFitKeepProportions = 2 };
enum PictureSource : int {
    kPictureEmbedded = 0,      // the frame's own Pic
    kPictureListData = 1,      // picture data in the list field named by Cont
    kPictureListFilePath = 2,  // a picture file whose path is in that field
};
inline constexpr int kDesignOnlyOffset = 100;

// Rectangles, rounded rectangles and ellipses (kFrameRect, kFrameRoundRect, kFrameEllipse): Tag the
// style (odd: square or circle; 2 and 3: filled). Lines (kFrameLine): Tag the direction. Both:
// Tag2 the pen width in device pixels, Tag3 the pen style.
enum ShapeStyle : int {
    kShapePlain = 0,
    kShapeSquare = 1,
    kShapeFilled = 2,
    kShapeFilledSquare = 3,
};
enum LineDirection : int {
    kLineFalling = 0,     // top-left to bottom-right
    kLineRising = 1,      // bottom-left to top-right
    kLineHorizontal = 2,  // along the top edge
    kLineVertical = 3,    // along the left edge
};
enum PenStyle : int {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNone = 5,
};

// Barcode frames (kFrameBarcode): Tag the symbology, Tag2 the option bits, Tag3 the orientation in
// quarter turns.

// --- text ---
// Rotation in whole degrees, counter-clockwise; 0 is not rotated.
inline int TextRotation(const FrameRecord& f) {
    return f.Tag;
}
inline bool TextRotated(const FrameRecord& f) {
    return f.Tag != 0;
}
inline void SetTextRotation(FrameRecord& f, int degrees) {
    f.Tag = qint16(degrees);
}
// Word wrap at the frame width; stored as -1 (on) or 0 (off), any non-zero value wraps.
inline bool TextWraps(const FrameRecord& f) {
    return f.Tag2 != 0;
}
inline void SetTextWraps(FrameRecord& f, bool on) {
    f.Tag2 = on ? -1.0f : 0.0f;
}
inline TextVerticalAlign TextVerticalAlignment(const FrameRecord& f) {
    // Whole part of the stored value as before; a damaged file's huge or non-number value is
    // kept inside int first (top).
    const float v = f.Tag3;
    return TextVerticalAlign(v == v ? int(std::clamp(v, -32768.0f, 32767.0f)) : 0);
}
inline void SetTextVerticalAlignment(FrameRecord& f, TextVerticalAlign a) {
    f.Tag3 = float(a);
}

// --- picture ---
// Shown in the design and the preview, never printed.
inline bool PictureDesignOnly(const FrameRecord& f) {
    return f.Tag >= kDesignOnlyOffset;
}
inline PictureFit PictureFitMode(const FrameRecord& f) {
    return PictureFit(PictureDesignOnly(f) ? f.Tag - kDesignOnlyOffset : f.Tag);
}
inline void SetPictureFit(FrameRecord& f, PictureFit fit, bool designOnly) {
    f.Tag = qint16(fit + (designOnly ? kDesignOnlyOffset : 0));
}
inline PictureSource PictureSourceOf(const FrameRecord& f) {
    return PictureSource(RoundHalfEven(f.Tag2));
}
inline void SetPictureSource(FrameRecord& f, PictureSource s) {
    f.Tag2 = float(s);
}

// --- rectangle, rounded rectangle, ellipse ---
inline ShapeStyle ShapeStyleOf(const FrameRecord& f) {
    return ShapeStyle(f.Tag);
}
// Odd styles use the shorter side for both: a square or a circle.
inline bool ShapeIsSquare(const FrameRecord& f) {
    return f.Tag % 2 != 0;
}
inline bool ShapeIsFilled(const FrameRecord& f) {
    return f.Tag == kShapeFilled || f.Tag == kShapeFilledSquare;
}
inline void SetShapeStyle(FrameRecord& f, ShapeStyle s) {
    f.Tag = qint16(s);
}

// --- line ---
inline LineDirection LineDirectionOf(const FrameRecord& f) {
    return LineDirection(f.Tag);
}
inline void SetLineDirection(FrameRecord& f, LineDirection d) {
    f.Tag = qint16(d);
}

// --- pen of shapes and lines ---
// The widest pen, in device pixels: ten times the widest the window offers. A file may store any
// number (it is kept as stored); the width read from it is 0 to this, so that the painter's
// pixel arithmetic stays far from overflow.
inline constexpr int kMaxPenWidth = 100;
// Width in device pixels (doubled on the printer by the painter), 0 to kMaxPenWidth.
inline int PenWidth(const FrameRecord& f) {
    return std::clamp(RoundHalfEven(f.Tag2), 0, kMaxPenWidth);
}
inline void SetPenWidth(FrameRecord& f, int pixels) {
    f.Tag2 = float(std::clamp(pixels, 0, kMaxPenWidth));
}
inline PenStyle PenStyleOf(const FrameRecord& f) {
    return PenStyle(RoundHalfEven(f.Tag3));
}
inline void SetPenStyle(FrameRecord& f, PenStyle s) {
    f.Tag3 = float(s);
}

// --- barcode ---
inline int BarcodeSymbology(const FrameRecord& f) {
    return f.Tag;
}
// Bit 0 the human-readable text, bit 1 option 1, bit 2 option 2, bit 3 the text above the bars.
inline int BarcodeOptionBits(const FrameRecord& f) {
    return RoundHalfEven(f.Tag2);
}
// Quarter turns: 0 = 0°, 1 = 90°, 2 = 180°, 3 = 270°.
inline int BarcodeOrientation(const FrameRecord& f) {
    return RoundHalfEven(f.Tag3);
}
inline void SetBarcodeFields(FrameRecord& f, int symbology, int optionBits, int orientation) {
    f.Tag = qint16(symbology);
    f.Tag2 = float(optionBits);
    f.Tag3 = float(orientation);
}
