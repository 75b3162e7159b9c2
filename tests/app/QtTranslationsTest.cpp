/*
 * Checks that InstallQtTranslations loads Korean texts for Qt's own file dialog and standard
 * buttons, and that a second call also returns true.
 */
#include "app/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

TEST(QtTranslations, QtsOwnDialogTextsAreKorean) {
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_TRUE(InstallQtTranslations());  // once only
    // Texts of the file dialog and the standard buttons, as Qt looks them up.
    const struct {
        const char* context;
        const char* text;
    } texts[] = {{"QFileDialog", "Look in:"},
                 {"QFileDialog", "File &name:"},
                 {"QPlatformTheme", "Cancel"},
                 {"QPlatformTheme", "Save"},
                 {"QPlatformTheme", "&Yes"}};
    for (const auto& t : texts) {
        const QString translated = QCoreApplication::translate(t.context, t.text);
        // A text that is not translated comes back unchanged.
        EXPECT_NE(translated, QLatin1String(t.text)) << t.text;
        bool hangul = false;
        for (QChar c : translated)
            hangul = hangul || (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3);
        EXPECT_TRUE(hangul) << translated.toStdString();
    }
}
