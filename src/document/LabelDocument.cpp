/*
 * Scales frame positions and sizes when the label size changes, e.g. width 50 to 100 doubles Left
 * and Width.
 */
#include "document/LabelDocument.h"

void LabelDocument::ScaleFrames(float oldWidth, float oldHeight, float newWidth, float newHeight) {
    // A zero or negative old size would make the factors infinite or meaningless, so the frames
    // are left as they are.
    if (oldWidth <= 0 || oldHeight <= 0) return;
    const float fx = newWidth / oldWidth;
    const float fy = newHeight / oldHeight;
    for (FrameRecord& f : Frames) {
        f.Left *= fx;
        f.Width *= fx;
        f.Top *= fy;
        f.Height *= fy;
    }
}
