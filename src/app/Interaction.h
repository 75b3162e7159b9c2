#pragma once
// The seam between program logic and the person at the screen: message boxes, questions, file
// choosers, text prompts and the busy pointer. The windows implement it with Qt dialogs; tests
// implement it with a script of answers.

#include <QColor>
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

    // A font as the system font dialog shows and returns it.
    struct FontChoice {
        QString name;
        double size = 10;  // points
        bool bold = false, italic = false, underline = false, strikeOut = false;
        QColor color = Qt::black;
    };

    virtual ~Interaction() = default;

    virtual Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    virtual void Tell(const QString& text, const QString& title, Icon icon) = 0;
    // The chosen path, or nothing when cancelled. `dialog.filterIndex` is updated.
    virtual std::optional<QString> PickFileToOpen(FileDialog& dialog) = 0;
    virtual std::optional<QString> PickFileToSave(FileDialog& dialog) = 0;
    virtual std::optional<QString> AskText(const QString& prompt, const QString& title,
                                           const QString& initial) = 0;

    // The shared choosers. SelectList offers the non-empty entries of `items` and returns the
    // chosen entry's text (with `returnText`) or its index in `items` as decimal text; "" or "-1"
    // when nothing was chosen. MSelList returns the checked entries in list order joined by ","
    // (no spaces), or "" when cancelled or nothing was checked.
    virtual QString SelectList(const QStringList& items, bool returnText, const QString& title);
    virtual QString MSelList(const QStringList& items, const QString& title);
    // SelectList with a short `title` and the whole question, `prompt`, above the entries.
    virtual QString SelectListAsking(const QStringList& items, bool returnText,
                                     const QString& title, const QString& prompt);

    // The system colour dialog (full, starting at `initial`); nothing when cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial, const QString& title);
    // The system font dialog with its effects (underline, strike-out, colour), starting at and
    // changing `font`; false when cancelled, and `font` is then unchanged.
    virtual bool ChooseFont(FontChoice& font, const QString& title);

    // Hourglass pointer around long steps, and letting pending window events run.
    virtual void SetBusy(bool busy) {}
    virtual void ProcessEvents() {}

    // The progress of a long read with a way to stop it: shown (after a moment) by the first
    // call, updated by the next ones; `percent` is -1 when the end is not known. False once the
    // person asked to stop. EndProgress takes it away.
    virtual bool ShowProgress(const QString& title, const QString& text, int percent) {
        return true;
    }
    virtual void EndProgress() {}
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
