#pragma once
// The calibration sheet: marks at known distances from the printer's origin, and the texts that
// tell how to measure them. The distances measured from the paper's edges are the calibration
// margins the print pass turns into offsets and scales (PaperPlacement).

class QPagedPaintDevice;
class QString;

// Draws the sheet on one portrait page of `paper` (A4): a 30 mm line along the top and down the
// left from the origin, the lower mark (y 250 mm, x 150 to 180 mm) and the right mark (x 180 mm,
// y 220 to 250 mm), and the instructions. False when the device cannot be painted on, with
// `error` saying why.
bool PrintCalibrationSheet(QPagedPaintDevice& paper, QString* error);
