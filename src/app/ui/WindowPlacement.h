#pragma once
// Where top-level windows open: at the size and position they had when last closed, always within
// the available area of a screen (at 200 % a window's default size may exceed the screen).

#include <QRect>
#include <QString>

class QWidget;
class SettingsStore;

// `wanted` (a window's frame) shrunk and moved to lie within `available`; centred when `centre` or
// when it lies wholly outside.
QRect FitWindowRect(const QRect& wanted, const QRect& available, bool centre = false);

// Gives `window` its remembered size and position (section "Window", key `key`), fitted to the
// available geometry of its screen, and remembers them whenever it is hidden or closed. Call once,
// after the window's default size is set and before it is first shown. `settings` must outlive
// the window.
void PlaceWindow(QWidget* window, SettingsStore& settings, const QString& key);
