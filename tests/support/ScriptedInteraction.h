#pragma once
// Interaction for tests: records every text shown and answers from a queue.

#include "Interaction.h"

#include <deque>
#include <vector>

class ScriptedInteraction : public Interaction {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };
    std::vector<Shown> shown;
    std::deque<Answer> answers;                // for Ask; Cancel (or Ok) when empty
    std::deque<std::optional<QString>> files;  // for the file pickers; cancel when empty
    std::deque<std::optional<QString>> texts;  // for AskText
    std::vector<FileDialog> dialogs;           // every file dialog shown
    int busyDepth = 0;

    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    void Tell(const QString& text, const QString& title, Icon icon) override;
    std::optional<QString> PickFileToOpen(FileDialog& dialog) override;
    std::optional<QString> PickFileToSave(FileDialog& dialog) override;
    std::optional<QString> AskText(const QString& prompt, const QString& title,
                                   const QString& initial) override;
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};
