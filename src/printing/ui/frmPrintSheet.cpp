/*
 * Prints the open list as a table across sheets, from a dialog for printer, margins, orientation
 * and page range. Choosing a printer makes a fresh QPrinter, either an installed one or an A4 PDF
 * writer, and lays out the page through computeLayout. computeLayout combines the orientation, the
 * four margins, the calibrated origin and the grid's row height into mLayout, and writes the page
 * count into the end-page box. PrintList lays out the page again, checks the range, asks about cut
 * columns and builds a job from the grid and manager. For PDF it prints into a ".part" file and
 * renames that file onto the chosen path.
 */
#include "printing/ui/frmPrintSheet.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListManager.h"
#include "printing/PaperPlacement.h"
#include "printing/PdfOutput.h"
#include "printing/ui/PrinterSetup.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

// Joins two message texts into the two lines of one message box.
const QString kCrLf = QStringLiteral("\r\n");
// Pages a range may name: far beyond any list, small enough for every page arithmetic.
constexpr qint64 kMaxPage = 1'000'000'000;

// A free-text box for a number; it is parented, so Qt deletes it with its group box.
QLineEdit* numberBox(QWidget* parent, const char* name, const QString& text) {
    auto* t = new QLineEdit(text, parent);
    t->setObjectName(QLatin1String(name));
    t->setMaximumWidth(70);
    return t;
}

QRadioButton* option(QWidget* parent, int message, const char* name) {
    auto* o = new QRadioButton(wlGetText(message), parent);
    o->setObjectName(QLatin1String(name));
    return o;
}

// Auto-default is off so Enter does not go to whichever button has focus; only cmdPrint is made
// the default.
QPushButton* button(QWidget* parent, int message, const char* name) {
    auto* b = new QPushButton(wlGetText(message), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The picture beside the orientation options: a sheet of paper with lines of a table.
QPixmap orientationPicture(bool landscape) {
    // A 64×64 transparent icon with the sheet centred: landscape spans x 4–60 and y 14–54,
    // portrait spans x 14–50 and y 4–60.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = landscape ? QRectF(4, 14, 56, 40) : QRectF(14, 4, 36, 56);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.fillRect(QRectF(sheet.left() + 4, sheet.top() + 5, sheet.width() - 8, 5),
               QColor(200, 200, 200));
    p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    // Dotted rows every 6 px, starting 14 px below the top and stopping 4 px above the bottom:
    // seven rows in portrait (y 18 to 54), four in landscape (y 28 to 46).
    for (double y = sheet.top() + 14; y < sheet.bottom() - 4; y += 6)
        p.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
    return pm;
}

// A number typed in a box, or nothing.
std::optional<double> typedNumber(const QLineEdit* box) {
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    // A failed conversion is refused, and so is any infinite or NaN result, so only finite margins
    // reach the layout.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number with blanks trimmed; "1.5" or an empty box gives nothing, and negatives pass
// here, so callers check the bounds.
std::optional<qint64> typedPage(const QLineEdit* box) {
    bool ok = false;
    const qint64 v = box->text().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

// Added after the installed printers; the code tells the PDF choice from real printers by
// comparing item text with this.
QString frmPrintSheet::PdfEntry() {
    return QStringLiteral("PDF 파일");
}

// grid is called each time a layout is computed or a print is made, so both use the grid's current
// columns, font and row height.
frmPrintSheet::frmPrintSheet(ListManager& manager, SettingsStore& settings,
                             std::function<Grid()> grid, QWidget* parent)
    : QDialog(parent), mManager(manager), mSettings(settings), mGrid(std::move(grid)) {
    setObjectName(QStringLiteral("frmPrintSheet"));
    setWindowTitle(wlGetText(2701));
    buildControls();

    // Installed printers, then the PDF file; the system's default printer first chosen.
    const QStringList printers = InstalledPrinterNames();
    cboPrinter->addItems(printers);
    cboPrinter->addItem(PdfEntry());
    // The default printer is chosen when it is in the list; otherwise the last item, the PDF
    // entry, is chosen. With printers {A, B} and default B, index 1 is chosen; with no match,
    // index 2, which is PDF.
    const int index = printers.indexOf(QPrinterInfo::defaultPrinterName());
    cboPrinter->setCurrentIndex(index >= 0 ? index : cboPrinter->count() - 1);
    // From here on, orientation changes recompute the layout; choosePrinter then makes the first
    // printer and layout.
    mLoading = false;
    choosePrinter(cboPrinter->currentIndex());
    // activated fires only on a user's choice, not on setCurrentIndex above, so the first printer
    // is not built twice.
    connect(cboPrinter, &QComboBox::activated, this, &frmPrintSheet::choosePrinter);
}

frmPrintSheet::~frmPrintSheet() = default;

void frmPrintSheet::buildControls() {
    fraPrinter = new QGroupBox(wlGetText(2709), this);
    fraPrinter->setObjectName(QStringLiteral("fraPrinter"));
    cboPrinter = new QComboBox(fraPrinter);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cmdSetup = button(fraPrinter, 2707, "cmdSetup");
    auto* printerRow = new QHBoxLayout(fraPrinter);
    printerRow->addWidget(cboPrinter, 1);
    printerRow->addWidget(cmdSetup);

    fraMargin = new QGroupBox(wlGetText(2702), this);
    fraMargin->setObjectName(QStringLiteral("fraMargin"));
    txtTop = numberBox(fraMargin, "txtTop", QStringLiteral("15"));
    txtBottom = numberBox(fraMargin, "txtBottom", QStringLiteral("10"));
    txtLeft = numberBox(fraMargin, "txtLeft", QStringLiteral("15"));
    txtRight = numberBox(fraMargin, "txtRight", QStringLiteral("15"));
    auto* margins = new QGridLayout(fraMargin);
    // Puts each label next to its box and makes it the box's buddy, so the label's mnemonic moves
    // focus to the box.
    auto addMargin = [&](int message, QLineEdit* box, int row, int column) {
        auto* l = new QLabel(wlGetText(message), fraMargin);
        l->setBuddy(box);
        margins->addWidget(l, row, column);
        margins->addWidget(box, row, column + 1);
    };
    addMargin(2713, txtTop, 0, 0);
    addMargin(2711, txtBottom, 0, 2);
    addMargin(2714, txtLeft, 1, 0);
    addMargin(2712, txtRight, 1, 2);

    fraOrientation = new QGroupBox(wlGetText(2703), this);
    fraOrientation->setObjectName(QStringLiteral("fraOrientation"));
    optPortrait = option(fraOrientation, 2718, "optPortrait");
    optLandscape = option(fraOrientation, 2719, "optLandscape");
    imgOrientation = new QLabel(fraOrientation);
    imgOrientation->setObjectName(QStringLiteral("imgOrientation"));
    auto* orientation = new QGridLayout(fraOrientation);
    orientation->addWidget(optPortrait, 0, 0);
    orientation->addWidget(optLandscape, 1, 0);
    orientation->addWidget(imgOrientation, 0, 1, 2, 1);
    // Checked before the toggled signal is connected, so no layout is computed while the controls
    // are still being built.
    optPortrait->setChecked(true);

    fraRange = new QGroupBox(wlGetText(2708), this);
    fraRange->setObjectName(QStringLiteral("fraRange"));
    optAll = option(fraRange, 2715, "optAll");
    optPages = option(fraRange, 2716, "optPages");
    optSelected = option(fraRange, 2717, "optSelected");
    txtFrom = numberBox(fraRange, "txtFrom", QStringLiteral("1"));
    txtTo = numberBox(fraRange, "txtTo", QStringLiteral("1"));
    auto* range = new QGridLayout(fraRange);
    range->addWidget(optAll, 0, 0, 1, 5);
    range->addWidget(optPages, 1, 0);
    auto* from = new QLabel(wlGetText(2704), fraRange);
    from->setBuddy(txtFrom);
    auto* to = new QLabel(wlGetText(2710), fraRange);
    to->setBuddy(txtTo);
    range->addWidget(txtFrom, 1, 1);
    range->addWidget(from, 1, 2);
    range->addWidget(txtTo, 1, 3);
    range->addWidget(to, 1, 4);
    range->addWidget(optSelected, 2, 0, 1, 5);
    optAll->setChecked(true);
    // Only the sources that keep print marks can print the marked records.
    optSelected->setEnabled(mManager.PrintControl());

    cmdPrint = button(this, 2705, "cmdPrint");
    cmdPrint->setDefault(true);
    cmdPreview = button(this, 2706, "cmdPreview");
    cmdPreview->setVisible(false);
    cmdClose = button(this, 2302, "cmdClose");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(fraPrinter);
    auto* middle = new QHBoxLayout;
    middle->addWidget(fraMargin);
    middle->addWidget(fraOrientation);
    left->addLayout(middle);
    left->addWidget(fraRange);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // The start and end boxes are editable only for a page range; the call right after sets their
    // first state, because toggled does not fire for the initial check of optAll.
    auto pagesChosen = [this] {
        txtFrom->setEnabled(optPages->isChecked());
        txtTo->setEnabled(optPages->isChecked());
    };
    connect(optPages, &QRadioButton::toggled, this, pagesChosen);
    pagesChosen();
    // The two options share one group box and are exclusive, so this one connection also fires
    // when landscape is chosen.
    connect(optPortrait, &QRadioButton::toggled, this, [this] {
        showOrientation();
        if (!mLoading) computeLayout(true);
    });
    showOrientation();
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintList(); });
    connect(cmdSetup, &QPushButton::clicked, this, [this] { PrinterProperties(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmPrintSheet::showOrientation() {
    imgOrientation->setPixmap(orientationPicture(optLandscape->isChecked()));
}

// Each choice replaces mPrinter with a new object, so settings made in page setup for the previous
// printer are not carried over.
void frmPrintSheet::choosePrinter(int index) {
    const QString name = cboPrinter->itemText(index);
    const QString product = wlGetText(9000);
    cmdSetup->setEnabled(name != PdfEntry());
    if (name == PdfEntry()) {
        // The PDF printer is A4 with zero margins at kLabelPdfDpi; page setup stays disabled for
        // it.
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        mPrinter->setOutputFormat(QPrinter::PdfFormat);
        mPrinter->setResolution(kLabelPdfDpi);
        mPrinter->setDocName(product);
        mPrinter->setCreator(product);
        mPrinter->setPageSize(QPageSize(QPageSize::A4));
        mPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        mPrinter = OpenNamedPrinter(name, product);
    }
    if (!mPrinter) {
        // The printer has gone since the list was made.
        cmdSetup->setEnabled(false);
        return;
    }
    computeLayout(true);
}

// All four margins or none: one unreadable box refuses the whole set.
std::optional<ListSheetPrint::Margins> frmPrintSheet::readMargins() const {
    const auto top = typedNumber(txtTop), bottom = typedNumber(txtBottom);
    const auto left = typedNumber(txtLeft), right = typedNumber(txtRight);
    if (!top || !bottom || !left || !right) return std::nullopt;
    return ListSheetPrint::Margins{*top, *bottom, *left, *right};
}

QPointF frmPrintSheet::originMm() const {
    // A PDF page has no unprintable edge: its origin is the paper's corner.
    if (!mPrinter || mPrinter->outputFormat() == QPrinter::PdfFormat) return {};
    // The calibration is loaded from the settings on every call, so stored changes apply at the
    // next layout. It is combined with the orientation and the printer's physical offset.
    const PaperPlacement placement =
        PaperPlacement::From(Settings::Calibration::Load(mSettings), optLandscape->isChecked(),
                             PaperPlacement::PhysicalOffsetMm(*mPrinter));
    return {placement.offsetXMm, placement.offsetYMm};
}

void frmPrintSheet::tellError(const QString& text) {
    mManager.Ui().Tell(text, wlGetText(2720), Interaction::Icon::Error);
}

// mLayout is cleared first, so any failure leaves no layout. The orientation is set on the printer
// before measuring, and on success the end-page box is overwritten with the page count.
bool frmPrintSheet::computeLayout(bool tell) {
    mLayout.reset();
    if (!mPrinter) return false;
    mPrinter->setPageOrientation(optLandscape->isChecked() ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
    const std::optional<ListSheetPrint::Margins> margins = readMargins();
    if (margins)
        mLayout =
            ListSheetPrint::ComputeLayout(*mPrinter, originMm(), *margins, mGrid().rowHeightTwips);
    if (!mLayout) {
        // Margins that are not numbers, or that leave no room for a record under the header.
        if (tell) tellError(wlGetText(2721) + kCrLf + wlGetText(2722));
        return false;
    }
    mPages = mLayout->PageCount(mManager.RecordCount());
    txtTo->setText(QString::number(mPages));
    return true;
}

// Returns true only when the pages were printed and, for PDF, moved into place; a cancel or
// refusal gives false.
bool frmPrintSheet::PrintList() {
    Interaction& ui = mManager.Ui();
    ListBinding& binding = mManager.Binding();
    // Without an open list or its database, nothing is told; the call just returns false.
    if (!mManager.IsOpen() || !binding.ListDatabase()) return false;
    if (!mPrinter) {
        tellError(wlGetText(2336) + kCrLf + wlGetText(2337));
        return false;
    }
    // The end-page box keeps what was typed: the layout is checked without rewriting it.
    const QString typedEnd = txtTo->text();
    const bool layoutOk = computeLayout(true);
    // Restores the typed end, because computeLayout has just replaced it with the page count.
    txtTo->setText(typedEnd);
    if (!layoutOk) return false;

    const Grid grid = mGrid();
    bool cut = false;
    // cut is set when the columns do not fit the printable width. Answering Yes stops the print;
    // No prints with the columns cut.
    ListSheetPrint::PlaceColumns(*mLayout, grid.columns, &cut);
    if (cut && ui.Ask(wlGetText(2723) + kCrLf + wlGetText(2724) + kCrLf + wlGetText(2725),
                      wlGetText(2726), Interaction::Buttons::YesNo,
                      Interaction::Icon::Question) == Interaction::Answer::Yes)
        return false;

    ListSheetPrint::Job job;
    if (optPages->isChecked()) {
        const std::optional<qint64> first = typedPage(txtFrom);
        if (!first || *first < 1) {
            tellError(wlGetText(2729) + kCrLf + wlGetText(2728));
            return false;
        }
        // An unreadable end is allowed. For example, with mPages 3, a range from 2 to 10 is
        // accepted, a start of 4 is refused, and 3 to 2 is refused.
        const std::optional<qint64> last = typedPage(txtTo);
        // A start beyond the list, or an end before the start.
        if (*first > mPages || (last && *last < *first)) {
            tellError(wlGetText(2727) + kCrLf + wlGetText(2728));
            return false;
        }
        job.range = ListSheetPrint::Range::Pages;
        job.firstPage = *first;
        // The end is clamped to kMaxPage so a huge typed end stays within page arithmetic; an
        // unreadable end is passed on as 0.
        job.lastPage = last ? std::min(*last, kMaxPage) : 0;
    } else if (optSelected->isChecked()) {
        job.range = ListSheetPrint::Range::Selected;
    }

    // PDF output is chosen by the combo's text, the same test choosePrinter uses.
    const bool pdf = cboPrinter->currentText() == PdfEntry();
    QString path, part;
    if (pdf) {
        Interaction::FileDialog d;
        d.title = PdfEntry();
        d.filter = QStringLiteral("PDF 파일(*.pdf)|*.pdf");
        d.defaultExtension = QStringLiteral("pdf");
        d.initialName =
            QFileInfo(binding.Document().DataDBPath).completeBaseName() + QStringLiteral(".pdf");
        d.overwritePrompt = true;
        const std::optional<QString> chosen = ui.PickFileToSave(d);
        // A cancelled or empty choice returns false without a message.
        if (!chosen || chosen->isEmpty()) return false;
        path = *chosen;
        // Written beside its name and moved into place only when complete.
        part = path + QStringLiteral(".part");
        mPrinter->setOutputFileName(part);
    }

    const LabelDocument& doc = binding.Document();
    job.database = binding.ListDatabase();
    job.query = mManager.Query();
    job.selectionColumn = mManager.SelectionColumn();
    job.columns = grid.columns;
    job.font = grid.font;
    job.rowHeightTwips = grid.rowHeightTwips;
    job.margins = *readMargins();
    job.originMm = originMm();
    job.footer = doc.DataDBPath + QStringLiteral(" | ") + doc.DataTblName;
    // After each page, pending events are handled so the window stays responsive; the callback
    // returns true every time.
    job.pageDone = [&ui](qint64, qint64) {
        ui.ProcessEvents();
        return true;
    };
    ListSheetPrint::Result r;
    {
        // The manager's commands wait while the pages are made.
        ListManager::LongOperation hold(mManager);
        BusyPointer busy(ui);
        r = ListSheetPrint::Print(*mPrinter, job);
    }
    // Clears the output file, so later use of this printer does not write into the part file.
    if (pdf) mPrinter->setOutputFileName(QString());
    bool ok = !r.error && !r.deviceFailed && !r.refused;
    if (pdf) {
        // A failed rename counts as a failure. The remove then discards the part file; after a
        // successful rename the part file is already gone.
        if (ok && std::rename(QFile::encodeName(part).constData(),
                              QFile::encodeName(path).constData()) != 0)
            ok = false;
        QFile::remove(part);
    }
    // A job error shows its own description; a device failure, a refusal or a failed rename shares
    // one message.
    if (r.error) {
        tellError(r.error.description + kCrLf + wlGetText(2728));
    } else if (!ok) {
        tellError(wlGetText(7730) + kCrLf + wlGetText(2728));
    }
    return ok;
}

// Does nothing for PDF output or when there is no printer. Page setup edits mPrinter in place.
void frmPrintSheet::PrinterProperties() {
    if (!mPrinter || mPrinter->outputFormat() == QPrinter::PdfFormat) return;
    QPageSetupDialog dialog(mPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("dlgPrinterProperties"));
    if (dialog.exec() == QDialog::Accepted) {
        // The orientation chosen there becomes the dialog's.
        const bool landscape = mPrinter->pageLayout().orientation() == QPageLayout::Landscape;
        (landscape ? optLandscape : optPortrait)->setChecked(true);
        // If the orientation changed, setChecked has already recomputed the layout through the
        // toggled handler; this call also covers paper changes when the orientation stayed the
        // same.
        computeLayout(true);
    }
}
