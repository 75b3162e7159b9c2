#pragma once
// The editor's millimetre rulers above and left of the work area.

#include <QSize>

class QPainter;
struct RenderState;

// Clears the ruler (`size` in pixels) and draws its ticks from `startMm` on: every millimetre at
// 100 % zoom and above, every 2 mm from 50 %, every 4 mm below; long ticks with the centimetre
// number every 10 mm, medium ticks at 5 mm. Ticks stand on the edge next to the work area.
void DrawRuler(QPainter& ruler, const QSize& size, bool horizontal, int startMm,
               const RenderState& state);
