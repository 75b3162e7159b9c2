/*
 * Loads Qt's Korean translations and installs them on the application at most once per process. It
 * tries the combined "qt" catalogue first and falls back to "qtbase_ko" alone.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations() {
    // Holds the installed translator, so every later call returns true without loading again.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    // The translator's parent is the application object, which owns it and outlives every use of
    // it.
    auto* qt = new QTranslator(QCoreApplication::instance());
    // "qt_ko" pulls in every Qt module's catalogue that is installed (qtbase_ko and the others).
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!qt->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qt"),
                  QStringLiteral("_"), folder) &&
        !qt->load(QStringLiteral("qtbase_ko"), folder)) {
        // Neither catalogue loaded. The translator is freed and `installed` stays null, so a later
        // call tries again.
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    installed = qt;
    return true;
}
