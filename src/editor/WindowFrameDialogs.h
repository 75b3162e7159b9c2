#pragma once
// The frame dialogs a new frame runs, opened as the design window's modal dialogs.

#include "editor/core/DesignEditor.h"

#include <functional>
#include <memory>

class ImageSource;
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
    QString OpenPic(qint16& tag, QString& cont, int source, bool editing) override;
    std::optional<ListPictureField> PictureField(const QString& name) override;

    // What the picture dialog needs besides: the program folder (the first picture folder), the
    // bound list's fields of every type (long binary fields hold pictures) and one field for a
    // picture, and the scanner (SANE unless replaced).
    void SetPictureSources(QString programFolder, std::function<QStringList()> fieldNames,
                           std::function<std::optional<ListPictureField>(const QString&)> field);
    void SetScanner(std::unique_ptr<ImageSource> scanner);
    ~WindowFrameDialogs() override;

private:
    QWidget* mParent;
    Interaction& mUi;
    SettingsStore& mSettings;
    std::function<ListFieldChoice()> mListFields;
    QString mProgramFolder;
    std::function<QStringList()> mPictureFieldNames;
    std::function<std::optional<ListPictureField>(const QString&)> mPictureField;
    std::unique_ptr<ImageSource> mScanner;
};
