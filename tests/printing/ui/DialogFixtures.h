#pragma once
// The print dialog and the preview on a design of the print engine's tests: a settings file of
// their own, and the session both windows work on.

#include "PrintFixtures.h"
#include "PrintSession.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QTimer>

#include <functional>

struct DialogBench : PrintBench {
    SettingsStore settings{dir.filePath(QStringLiteral("settings.ini"))};
    PrintSession session{doc, &binding, options, settings, ui};
};

// Runs `inside` on the next modal window once it is shown (for windows opened with exec()).
template <typename Window>
void WhenShown(const std::function<void(Window&)>& inside) {
    QTimer::singleShot(0, [inside] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no modal window";
            if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
            return;
        }
        inside(*w);
    });
}
