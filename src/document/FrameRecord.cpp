/*
 * Compares two frames by the twelve fields a design file stores, ignoring selection and copy
 * group.
 */
#include "FrameRecord.h"

bool FrameRecord::SameStoredFields(const FrameRecord& o) const {
    return Type == o.Type && Top == o.Top && Left == o.Left && Width == o.Width &&
           Height == o.Height && ColorB == o.ColorB && ColorF == o.ColorF && Cont == o.Cont &&
           Pic == o.Pic && Tag == o.Tag && Tag2 == o.Tag2 && Tag3 == o.Tag3;
}
