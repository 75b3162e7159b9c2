#pragma once
// The seam between program logic and the person at the screen: message boxes, questions, file
// choosers, text prompts and the busy pointer. The windows implement it with Qt dialogs; tests
// implement it with a script of answers.

#include <QString>
#include <QStringList>

#include <optional>

class Interaction {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    struct FileDialog {
        QString title;
        // Filter in "Description(*.ext)|*.ext|..." form.
        QString filter;
        int filterIndex = 1;       // 1-based, as chosen on return
        QString defaultExtension;  // "ald" (added when the chosen name has none)
        QString initialFolder;
        QString initialName;
        bool overwritePrompt = false;
    };

    virtual ~Interaction() = default;

    virtual Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    virtual void Tell(const QString& text, const QString& title, Icon icon) = 0;
    // The chosen path, or nothing when cancelled. `dialog.filterIndex` is updated.
    virtual std::optional<QString> PickFileToOpen(FileDialog& dialog) = 0;
    virtual std::optional<QString> PickFileToSave(FileDialog& dialog) = 0;
    virtual std::optional<QString> AskText(const QString& prompt, const QString& title,
                                           const QString& initial) = 0;

    // Hourglass pointer around long steps, and letting pending window events run.
    virtual void SetBusy(bool busy) {}
    virtual void ProcessEvents() {}
};

// The hourglass pointer for the life of a scope.
class BusyPointer {
public:
    explicit BusyPointer(Interaction& ui) : mUi(ui) { mUi.SetBusy(true); }
    ~BusyPointer() { mUi.SetBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Interaction& mUi;
};

// Pieces of a "Text(*.x)|*.x|..." filter: pairs of description and pattern.
QList<std::pair<QString, QString>> ParseFileFilter(const QString& filter);
