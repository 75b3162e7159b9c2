#pragma once
// Interaction for tests: records every text shown and answers from a queue.

#include "app/Interaction.h"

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
    struct TextAsked {
        QString prompt, title;
    };
    std::vector<TextAsked> textsAsked;  // every AskText, in order
    std::vector<FileDialog> dialogs;    // every file dialog shown
    std::deque<int> filterIndexes;      // filter entry chosen with the next file (1-based)
    // For SelectList and MSelList: the answer as the chooser returns it; nothing chosen when
    // empty. Every chooser shown is kept with its title and entries.
    std::deque<QString> choices;
    struct Chooser {
        QString title;
        QStringList items;
        bool multi = false;
    };
    std::vector<Chooser> choosers;
    int busyDepth = 0;
    // For ChooseColor and ChooseFont: the answer, or nothing for Cancel (also when empty). Every
    // colour and font the dialogs started at is kept.
    std::deque<std::optional<QColor>> colors;
    std::vector<QColor> colorsAsked;
    std::deque<std::optional<FontChoice>> fonts;
    std::vector<FontChoice> fontsAsked;

    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    void Tell(const QString& text, const QString& title, Icon icon) override;
    std::optional<QString> PickFileToOpen(FileDialog& dialog) override;
    std::optional<QString> PickFileToSave(FileDialog& dialog) override;
    std::optional<QString> AskText(const QString& prompt, const QString& title,
                                   const QString& initial) override;
    QString SelectList(const QStringList& items, bool returnText, const QString& title) override;
    QString MSelList(const QStringList& items, const QString& title) override;
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& title) override;
    bool ChooseFont(FontChoice& font, const QString& title) override;
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};
