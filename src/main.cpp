// Tavlo: label design and printing.

#include "app/QtTranslations.h"
#include "editor/ProgramStart.h"
#include "update/ui/StartupUpdateHost.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tavlo"));
    // Qt's own dialogs speak the program's language.
    InstallQtTranslations();
    Program program;
    StartOptions options;
    // Drops the program's own path, so only the arguments after it reach StartProgram.
    options.arguments = QApplication::arguments().mid(1);
    options.paths = ProgramPaths::ForThisProgram();
    // The lambda keeps its own copy of the paths and runs only if StartProgram calls it with the
    // program.
    options.checkUpdates = [paths = options.paths](Program& p) {
        CheckUpdatesAtStart(paths, *p.settings, *p.ui, p.splash.get());
    };
    // A failed start returns status 1 before the event loop ever runs.
    if (!StartProgram(program, options)) return 1;
    return app.exec();
}
