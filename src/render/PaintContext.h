#pragma once
// What every painter reads besides the frame it paints: the state of the pass, the sheet (label
// size, kind and shape) and the list fields of the current record.

#include "document/SheetSettings.h"
#include "render/FieldReader.h"
#include "render/RenderState.h"

struct PaintContext {
    const RenderState& state;
    const SheetSettings& sheet;
    const FieldReader& fields;
};
