#pragma once
// The chooser of frequently used fields ("자주 쓰는 필드들") of the field definition dialog.

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QPushButton;

class frmCreateDataTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateDataTemplate(QWidget* parent = nullptr);

    // Shows the chooser modally; the names of the boxes checked when it closes, in box order.
    QStringList GetAddingField();
    QStringList CheckedNames() const;

    std::array<QCheckBox*, 7> chkField{};
    QPushButton* cmdClose = nullptr;
};
