#pragma once
// Interaction through Qt's message boxes, file dialogs and input dialogs.

#include "app/Interaction.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : mParent(parent) {}
    void SetParent(QWidget* parent) { mParent = parent; }

    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    void Tell(const QString& text, const QString& title, Icon icon) override;
    std::optional<QString> PickFileToOpen(FileDialog& dialog) override;
    std::optional<QString> PickFileToSave(FileDialog& dialog) override;
    std::optional<QString> AskText(const QString& prompt, const QString& title,
                                   const QString& initial) override;
    QString SelectList(const QStringList& items, bool returnText, const QString& title) override;
    QString MSelList(const QStringList& items, const QString& title) override;
    QString SelectListAsking(const QStringList& items, bool returnText, const QString& title,
                             const QString& prompt) override;
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& title) override;
    bool ChooseFont(FontChoice& font, const QString& title) override;
    void SetBusy(bool busy) override;
    void ProcessEvents() override;
    bool ShowProgress(const QString& title, const QString& text, int percent) override;
    void EndProgress() override;
    // How long a read runs before its progress shows (short reads show none).
    void SetProgressDelay(int milliseconds) { mProgressDelay = milliseconds; }

    // "Desc(*.x)|*.x" → "Desc(*.x) (*.x)" entries for QFileDialog.
    static QStringList QtFilters(const QString& filter);

    // The parent of the next dialog or message box: the window it is opened from.
    QWidget* dialogParent() const;

private:
    std::optional<QString> pickFile(FileDialog& dialog, bool save);
    QWidget* mParent;
    int mBusyDepth = 0;
    int mProgressDelay = 500;
    QElapsedTimer mProgressStarted;
    QElapsedTimer mProgressShown;
    QPointer<QProgressDialog> mProgress;
    bool mProgressStopped = false;
};
