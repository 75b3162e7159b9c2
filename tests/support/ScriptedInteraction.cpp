#include "ScriptedInteraction.h"

Interaction::Answer ScriptedInteraction::Ask(const QString& text, const QString& title,
                                             Buttons buttons, Icon icon) {
    shown.push_back({text, title, icon, buttons});
    if (answers.empty()) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedInteraction::Tell(const QString& text, const QString& title, Icon icon) {
    shown.push_back({text, title, icon, Buttons::Ok});
}

std::optional<QString> ScriptedInteraction::PickFileToOpen(FileDialog& dialog) {
    dialogs.push_back(dialog);
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedInteraction::PickFileToSave(FileDialog& dialog) {
    return PickFileToOpen(dialog);
}

std::optional<QString> ScriptedInteraction::AskText(const QString&, const QString&,
                                                    const QString&) {
    if (texts.empty()) return std::nullopt;
    auto t = texts.front();
    texts.pop_front();
    return t;
}
