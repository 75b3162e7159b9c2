/*
 * The dialog asks how a text file's fields are separated (tab, comma or one user character) and
 * whether its first row names them. The file's start is read once into mHead, and each change to
 * the choices re-splits it with SplitRows to show a preview. wlGetSepText runs without a cancel
 * button and always returns the choices. AskFormat shows the cancel button and returns nothing
 * when cancelled. done() refuses to close while the user separator is chosen but empty.
 */
#include "lists/ui/frmTextformat.h"

#include "app/Messages.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Bytes read for the preview: enough for the first rows of any sensible file.
constexpr qint64 kPreviewBytes = 64 * 1024;

// The start of `path` as UTF-8, cut at its last whole line; empty when it cannot be read.
QByteArray readHead(const QString& path) {
    // Any read failure gives an empty head, which previews as an empty table.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray raw = f.read(kPreviewBytes);
    // When the file is longer than the bytes read, the text is cut after the last newline so the
    // preview shows no half row. If no newline lies past position 0, the bytes are kept as read.
    if (!f.atEnd()) {
        const qsizetype end = raw.lastIndexOf('\n');
        if (end > 0) raw.truncate(end + 1);
    }
    // Text that cannot be converted to UTF-8 gives an empty head.
    return TextSource::ToUtf8(raw).value_or(QByteArray());
}

}  // namespace

// A CSV-style splitter. A quote opens a quoted field only at a field's start, and a doubled quote
// inside one stands for one quote. Separators and newlines inside quotes are kept as text. The
// separator may be several bytes long, and a CR before an LF is dropped. Splitting stops once
// `rows` records are collected.
QList<QStringList> frmTextformat::SplitRows(const QByteArray& utf8,
                                            const TextSource::Format& format, int rows,
                                            int columns) {
    QList<QStringList> out;
    const QByteArray sep = format.separator().toUtf8();
    QStringList fields;
    QByteArray current;
    bool quoted = false, fieldStart = true;
    auto endField = [&] {
        // Fields past `columns` are dropped, but their text is still consumed.
        if (fields.size() < columns) fields << QString::fromUtf8(current);
        current.clear();
        fieldStart = true;
    };
    auto endRecord = [&] {
        endField();
        // A blank line yields one empty field and is skipped, so it does not count toward `rows`.
        // For example, "a,b\n\nc" gives [[a,b],[c]].
        if (!(fields.size() == 1 && fields[0].isEmpty())) out << fields;
        fields.clear();
    };
    for (qsizetype i = 0; i < utf8.size() && out.size() < rows; ++i) {
        const char c = utf8[i];
        if (quoted) {
            if (c == '"' && i + 1 < utf8.size() && utf8[i + 1] == '"') {
                current += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        // A quote in mid-field is literal. fieldStart stays false after the closing quote, so a
        // later quote in the same field is literal too. For example, "a""b",c splits into a"b and
        // c.
        if (c == '"' && fieldStart && current.isEmpty()) {
            quoted = true;
            fieldStart = false;
        } else if (!sep.isEmpty() && utf8.mid(i, sep.size()) == sep) {
            endField();
            i += sep.size() - 1;
        } else if (c == '\n') {
            // Handles CRLF line ends.
            if (current.endsWith('\r')) current.chop(1);
            endRecord();
        } else {
            current += c;
            fieldStart = false;
        }
    }
    // A last record without a trailing newline still counts, unless `rows` was already reached.
    // Text that ends in a newline leaves nothing pending here.
    if (out.size() < rows && (!current.isEmpty() || !fields.isEmpty())) endRecord();
    return out;
}

frmTextformat::frmTextformat(QWidget* parent, const QString& path) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTextformat"));
    setWindowTitle(wlGetText(3404));
    auto* frame = new QGroupBox(wlGetText(3401), this);
    optTab = new QRadioButton(wlGetText(3402), frame);
    optComma = new QRadioButton(wlGetText(3405), frame);
    optUser = new QRadioButton(wlGetText(3406), frame);
    txtSep = new QLineEdit(frame);
    // One character separates the fields.
    txtSep->setMaxLength(1);
    txtSep->setFixedWidth(40);
    optTab->setObjectName(QStringLiteral("optTab"));
    optComma->setObjectName(QStringLiteral("optComma"));
    optUser->setObjectName(QStringLiteral("optUser"));
    txtSep->setObjectName(QStringLiteral("txtSep"));
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(optUser);
    userRow->addWidget(txtSep);
    userRow->addStretch();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(optTab);
    frameLayout->addWidget(optComma);
    frameLayout->addLayout(userRow);

    chkFieldName = new QCheckBox(wlGetText(3403), this);
    chkFieldName->setObjectName(QStringLiteral("chkFieldName"));
    cmdOK = new QPushButton(wlGetText(9002), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(wlGetText(9003), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setVisible(false);
    tblPreview = new QTableWidget(this);
    tblPreview->setObjectName(QStringLiteral("tblPreview"));
    tblPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPreview->setSelectionMode(QAbstractItemView::NoSelection);
    tblPreview->verticalHeader()->setVisible(false);
    tblPreview->setMinimumHeight(140);
    auto* preview = new QGroupBox(wlGetText(2406), this);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(tblPreview);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(chkFieldName);
    layout->addWidget(preview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // The file is read only once; each later preview reuses mHead. Without a path, the preview
    // group is hidden.
    if (!path.isEmpty()) mHead = readHead(path);
    preview->setVisible(!path.isEmpty());
    // A .csv suffix preselects comma, and any other suffix preselects tab.
    const bool csv =
        QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    (csv ? optComma : optTab)->setChecked(true);
    // Called before the toggles are connected, so the starting state and preview are set up once.
    onKindChanged();
    for (QRadioButton* b : {optTab, optComma, optUser})
        connect(b, &QRadioButton::toggled, this, &frmTextformat::onKindChanged);
    connect(txtSep, &QLineEdit::textChanged, this, &frmTextformat::showPreview);
    connect(chkFieldName, &QCheckBox::toggled, this, &frmTextformat::showPreview);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (!path.isEmpty()) resize(520, sizeHint().height());
}

void frmTextformat::showPreview() {
    // isVisibleTo works before the dialog is shown, so this skips only when the preview group is
    // hidden, that is, when there is no path.
    if (!tblPreview->parentWidget()->isVisibleTo(this)) return;
    const TextSource::Format f = choices();
    QList<QStringList> rows;
    // A user separator not yet typed splits nothing.
    if (f.kind != TextSource::Format::User || !f.userSeparator.isEmpty())
        rows = SplitRows(mHead, f, kPreviewRows + (f.firstRowNames ? 1 : 0));
    QStringList header;
    if (f.firstRowNames && !rows.isEmpty()) header = rows.takeFirst();
    int columns = int(header.size());
    // The column count is that of the widest row or the header, and shorter rows leave cells
    // empty.
    for (const QStringList& r : rows) columns = std::max(columns, int(r.size()));
    tblPreview->clear();
    tblPreview->setColumnCount(columns);
    tblPreview->setRowCount(int(rows.size()));
    QStringList labels;
    for (int c = 0; c < columns; ++c)
        labels << (c < header.size() && !header[c].isEmpty() ? header[c] : QString::number(c + 1));
    tblPreview->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            tblPreview->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

void frmTextformat::onKindChanged() {
    txtSep->setEnabled(optUser->isChecked());
    if (optUser->isChecked()) txtSep->setFocus();
    showPreview();
}

TextSource::Format frmTextformat::choices() const {
    TextSource::Format f;
    f.kind = optUser->isChecked()    ? TextSource::Format::User
             : optComma->isChecked() ? TextSource::Format::Comma
                                     : TextSource::Format::Tab;
    f.userSeparator = txtSep->text();
    f.firstRowNames = chkFieldName->isChecked();
    return f;
}

// Returning without calling QDialog::done keeps the dialog open until a separator is typed.
void frmTextformat::done(int result) {
    // Without 취소 the close box reads the choices like the button; a user separator must be
    // given.
    if ((result == QDialog::Accepted || !mCancelable) && optUser->isChecked() &&
        txtSep->text().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), wlGetText(5089));
        txtSep->setFocus();
        return;
    }
    QDialog::done(result);
}

// exec's result is ignored: closing by any means returns the choices as they stand, and done() has
// ensured that a user separator is given.
TextSource::Format frmTextformat::wlGetSepText() {
    exec();
    return choices();
}

std::optional<TextSource::Format> frmTextformat::AskFormat() {
    // Set before exec so that done() lets a rejection through without the separator check.
    mCancelable = true;
    cmdCancel->setVisible(true);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return choices();
}
