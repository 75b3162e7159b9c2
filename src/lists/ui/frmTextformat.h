#pragma once
// The text-format dialog: how the fields of a text file are separated and whether its first row
// holds the field names.

#include "lists/TextSource.h"

#include <QDialog>

#include <QList>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class frmTextformat : public QDialog {
    Q_OBJECT
public:
    // With `path`, the first rows of that file are previewed as they will be split, and a
    // ".csv" starts with the comma.
    explicit frmTextformat(QWidget* parent = nullptr, const QString& path = {});

    // Shows the dialog modally; closing it by "확인" or the close box gives the choices.
    TextSource::Format wlGetSepText();
    // Shows the dialog modally with its 취소 button: the choices on "확인", nothing on 취소 or
    // the close box.
    std::optional<TextSource::Format> AskFormat();

    // Rows shown in the preview, and columns of a row.
    static constexpr int kPreviewRows = 5;
    static constexpr int kPreviewColumns = 30;
    // The first `rows` records of `utf8` split as `format` says (quoted fields as the reader
    // takes them), each cut to `columns` fields.
    static QList<QStringList> SplitRows(const QByteArray& utf8, const TextSource::Format& format,
                                        int rows = kPreviewRows, int columns = kPreviewColumns);

    QRadioButton* optTab = nullptr;
    QRadioButton* optComma = nullptr;
    QRadioButton* optUser = nullptr;
    QLineEdit* txtSep = nullptr;
    QCheckBox* chkFieldName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTableWidget* tblPreview = nullptr;

    void done(int result) override;

private:
    void onKindChanged();
    void showPreview();
    TextSource::Format choices() const;
    QByteArray mHead;  // the start of the file, as UTF-8
    bool mCancelable = false;
};
