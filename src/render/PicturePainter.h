#pragma once
// Pictures of picture frames: where a frame's picture comes from (its own, list-field data or a
// list-field file path) and how it is drawn into a device rectangle by fit mode.

#include "document/FrameFields.h"
#include "document/Picture.h"

#include <QRect>
#include <QSizeF>

class FieldReader;
class QPainter;
struct FrameRecord;

// The frame's picture by its source (PictureSourceOf): its own, picture data in the list field
// named by Cont, or a picture file whose path is in that field. A null picture when there is none.
Picture FramePicture(const FrameRecord& frame, const FieldReader& fields);

// The picture's natural size in twips (its pixels at its own resolution, 96 dpi when it names
// none); empty for pictures that cannot be decoded here.
QSizeF PictureSizeTwips(const Picture& picture);

// Draws the picture into `dest` (device pixels). Natural size shows the region at the picture's
// top-left corner that the frame (`frameWidthTwips` × `frameHeightTwips`) covers at the picture's
// own size, so the picture keeps its size and is cropped to the frame; other modes stretch the
// whole picture. Pictures that cannot be decoded draw nothing.
void DrawPicture(QPainter& surface, const Picture& picture, int fitMode, const QRect& dest,
                 double frameWidthTwips, double frameHeightTwips);
