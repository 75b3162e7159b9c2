#pragma once
// Qt's own texts (file, colour and font dialogs, standard buttons, context menus of text boxes) in
// Korean, from the translations Qt ships.

// Loads Qt's Korean translations from Qt's translation folder and installs them on the running
// application, once. False when they are not installed on this machine (Qt's texts then stay
// English).
bool InstallQtTranslations();
