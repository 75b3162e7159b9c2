#pragma once
// The frame dialogs a new frame runs, opened as the design window's modal dialogs.

#include "editor/core/DesignEditor.h"

#include <functional>

class QWidget;
class Interaction;
class SettingsStore;
struct ListFieldChoice;

class WindowFrameDialogs : public FrameDialogs {
public:
    WindowFrameDialogs(QWidget* parent, Interaction& ui, SettingsStore& settings,
                       std::function<ListFieldChoice()> listFields);
    bool GetBarCode(FrameRecord& frame) override;
    QString GetPostCode() override;
    QString EditPostCode(const QString& content) override;
    std::optional<SerialCode> GetSerialNum() override;
    QString GetDateTime() override;
    std::optional<SerialCode> EditSerialNum(const SerialCode& code) override;

private:
    QWidget* mParent;
    Interaction& mUi;
    SettingsStore& mSettings;
    std::function<ListFieldChoice()> mListFields;
};
