/*
 * Answers every Interaction request from queues the test fills beforehand, and records each
 * request for later checks. Each answer queue is read from the front, one entry per request. An
 * empty queue gives a fixed default: Ok or Cancel for questions, no value for pickers, colours and
 * text, "-1" or empty for list choices, and false for fonts.
 */
#include "ScriptedInteraction.h"

Interaction::Answer ScriptedInteraction::Ask(const QString& text, const QString& title,
                                             Buttons buttons, Icon icon) {
    shown.push_back({text, title, icon, buttons});
    // With no scripted answer, an Ok-only message counts as acknowledged and any other question as
    // cancelled.
    if (answers.empty()) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedInteraction::Tell(const QString& text, const QString& title, Icon icon) {
    // Tell consumes no answer. It is recorded with Ok buttons.
    shown.push_back({text, title, icon, Buttons::Ok});
}

std::optional<QString> ScriptedInteraction::PickFileToOpen(FileDialog& dialog) {
    dialogs.push_back(dialog);
    // A queued filter index is applied even when no file is queued, which is the same as the user
    // cancelling.
    if (!filterIndexes.empty()) {
        dialog.filterIndex = filterIndexes.front();
        filterIndexes.pop_front();
    }
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedInteraction::PickFileToSave(FileDialog& dialog) {
    // Save dialogs share the open dialog's record and queues, so the test fills one set for both
    // in call order.
    return PickFileToOpen(dialog);
}

std::optional<QString> ScriptedInteraction::AskText(const QString& prompt, const QString& title,
                                                    const QString&) {
    textsAsked.push_back({prompt, title});
    if (texts.empty()) return std::nullopt;
    auto t = texts.front();
    texts.pop_front();
    return t;
}

QString ScriptedInteraction::SelectList(const QStringList& items, bool returnText,
                                        const QString& title) {
    choosers.push_back({title, items, false});
    // Without a scripted choice, an index request gives "-1" and a text request gives an empty
    // string.
    if (choices.empty()) return returnText ? QString() : QStringLiteral("-1");
    const QString c = choices.front();
    choices.pop_front();
    return c;
}

QString ScriptedInteraction::MSelList(const QStringList& items, const QString& title) {
    choosers.push_back({title, items, true});
    if (choices.empty()) return {};
    const QString c = choices.front();
    choices.pop_front();
    return c;
}

std::optional<QColor> ScriptedInteraction::ChooseColor(const QColor& initial, const QString&) {
    colorsAsked.push_back(initial);
    if (colors.empty()) return std::nullopt;
    const auto c = colors.front();
    colors.pop_front();
    return c;
}

bool ScriptedInteraction::ChooseFont(FontChoice& font, const QString&) {
    fontsAsked.push_back(font);
    if (fonts.empty()) return false;
    const auto f = fonts.front();
    fonts.pop_front();
    // A queued empty entry means the user cancelled. The font is left as it was.
    if (!f) return false;
    font = *f;
    return true;
}
