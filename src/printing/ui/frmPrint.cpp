/*
 * Runs the print dialog. It builds the copy, sheet and margin tabs, fills them from the shared
 * PrintOptions, the document's sheet and the stored calibration, and recounts records and pages on
 * a copy of the options as the boxes change. Printing or previewing first goes through
 * StoreOptions, which checks each box and writes the shared options, the start cell and the
 * calibration. Printing then runs RunPrintPass on mPrinter, the QPrinter of the chosen printer or
 * of a PDF file. ShowModal returns Preview when the preview button closed the window, and every
 * close saves the calibration and moves the list back to its first record.
 */
#include "printing/ui/frmPrint.h"

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/WebPage.h"
#include "app/db/Recordset.h"
#include "app/ui/WindowPlacement.h"
#include "document/LabelDocument.h"
#include "document/ui/SheetPreviewBox.h"
#include "lists/ListBinding.h"
#include "printing/CalibrationSheet.h"
#include "printing/PageCount.h"
#include "printing/PdfOutput.h"
#include "printing/PrintPass.h"
#include "printing/RecordsToPrint.h"
#include "printing/ui/PrinterSetup.h"
#include "render/FramePainter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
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
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Joins a message to its follow-up line in the warnings.
const QString kCrLf = QStringLiteral("\r\n");

// A spin box that lends its text box to the form as the start cell's Text1 6.
class StartCellSpin : public QSpinBox {
public:
    using QSpinBox::lineEdit;
    using QSpinBox::QSpinBox;
};

// The filling-order pictures: nine cells numbered along the rows ("PRINTH") or down the
// columns ("PRINTV"), with the path through them.
QPixmap fillOrderPicture(bool down) {
    // 54 pixels: three 16-pixel cells with a 3-pixel margin on each side.
    QPixmap pm(54, 54);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.drawRect(3 + i * 16, 3 + j * 16, 16, 16);
    QPolygonF path;
    for (int k = 0; k < 9; ++k) {
        // Cell k goes along the rows (k 0 … 2 is the top row) or down the columns. The points are
        // the cell centres, 11 + 16 × index, and the dot marks the first cell.
        const int a = k / 3, b = k % 3;
        const int col = down ? a : b, row = down ? b : a;
        path << QPointF(11 + col * 16, 11 + row * 16);
    }
    p.setPen(QPen(QColor(0, 70, 200), 2));
    p.drawPolyline(path);
    p.setBrush(QColor(0, 70, 200));
    p.drawEllipse(path.first(), 3, 3);
    return pm;
}

// The number in a text box; nothing when it is not a whole number.
std::optional<qint64> numberIn(const QLineEdit* box) {
    bool ok = false;
    // Example: " 12 " gives 12, while "1.5" and an empty box give nothing.
    const qint64 v = box->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// The page size of a sheet in portrait terms; landscape sheets are turned by the print pass.
QPageSize pageSizeOf(const SheetSettings& sheet) {
    // A set 방향 swaps width and height, so a 100 × 50 sheet becomes a 50 × 100 page in millimetres,
    // matched to a standard size when one is close.
    const double w = sheet.방향 ? sheet.PageHeight : sheet.PageWidth;
    const double h = sheet.방향 ? sheet.PageWidth : sheet.PageHeight;
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// Writes a PDF beside its final name and moves it into place only when the run succeeded.
class PdfTarget {
public:
    // The run writes to the path with ".part" added; the final name is touched only by Commit.
    explicit PdfTarget(QString path)
        : mPath(std::move(path)), mPart(mPath + QStringLiteral(".part")) {}
    // Deletes the part file when the run failed or was not committed; after a Commit that name no
    // longer exists.
    ~PdfTarget() { QFile::remove(mPart); }
    const QString& Part() const { return mPart; }
    const QString& Path() const { return mPath; }
    // Renames through the C library, so a failure leaves its reason in errno for the caller's
    // message.
    bool Commit() { return std::rename(QFile::encodeName(mPart), QFile::encodeName(mPath)) == 0; }

private:
    QString mPath;
    QString mPart;
};

}  // namespace

QString frmPrint::PdfEntry() {
    // The combo's last entry; the dialog tells PDF output from a printer by comparing the entry's
    // text with this.
    return QStringLiteral("PDF 파일");
}

frmPrint::frmPrint(PrintSession& session) : QDialog(session.parent), mSession(session) {
    setObjectName(QStringLiteral("frmPrint"));
    // The "(&P)" in the message is removed from the title.
    setWindowTitle(wlGetText(2303).remove(QStringLiteral("(&P)")));
    buildControls();
    load();
    // mLoading stays set through building and loading, so signals raised while the boxes are
    // filled neither recount nor write UseRecordCopies. One recount follows once it is cleared.
    mLoading = false;
    recomputeCounts();
    adjustSize();
    PlaceWindow(this, session.settings, objectName());
}

frmPrint::~frmPrint() = default;

void frmPrint::buildControls() {
    // Each helper below makes a widget and records it in its array under an index, and the rest of
    // the dialog reads the widgets by that number.
    auto label = [this](int message, QWidget* parent = nullptr) {
        return new QLabel(wlGetText(message), parent ? parent : this);
    };
    auto button = [this](int index, int message) {
        auto* b = new QPushButton(wlGetText(message), this);
        b->setObjectName(QStringLiteral("cmdPrint_%1").arg(index));
        b->setAutoDefault(false);
        cmdPrint[size_t(index)] = b;
        return b;
    };
    auto text = [this](int index, QWidget* parent, int width = 64) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QStringLiteral("Text1_%1").arg(index));
        t->setFixedWidth(width);
        t->setAlignment(Qt::AlignRight);
        Text1[size_t(index)] = t;
        return t;
    };
    auto option = [this](int index, const QString& caption, QWidget* parent) {
        auto* o = new QRadioButton(caption, parent);
        o->setObjectName(QStringLiteral("Option1_%1").arg(index));
        Option1[size_t(index)] = o;
        return o;
    };
    auto check = [this](const char* name, int message, QWidget* parent) {
        auto* c = new QCheckBox(wlGetText(message), parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };

    auto* root = new QVBoxLayout(this);
    // The printer.
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(label(2330));
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setMinimumWidth(260);
    printerRow->addWidget(cboPrinter, 1);
    printerRow->addWidget(button(1, 2312));
    root->addLayout(printerRow);

    sstPrint = new QTabWidget(this);
    sstPrint->setObjectName(QStringLiteral("sstPrint"));
    root->addWidget(sstPrint, 1);

    // "일반": copies.
    auto* general = new QWidget(sstPrint);
    auto* generalBox = new QVBoxLayout(general);
    {
        // Without a list: labels or pages.
        auto* f = new QGroupBox(wlGetText(2319), general);
        f->setObjectName(QStringLiteral("Frame2_4"));
        Frame2[4] = f;
        auto* g = new QGridLayout(f);
        for (int i = 0; i < 2; ++i) {
            // The caption holds the option's word and, after the gap for the box, its unit.
            const QStringList words = wlGetText(2320 + i).simplified().split(QLatin1Char(' '));
            g->addWidget(option(i, words.value(0), f), i, 0);
            g->addWidget(text(i, f), i, 1);
            g->addWidget(new QLabel(words.value(words.size() - 1), f), i, 2);
        }
        g->setColumnStretch(3, 1);
        generalBox->addWidget(f);
    }
    {
        // With a list: copies per record and their order, record copies, range.
        auto* f = new QGroupBox(wlGetText(2313), general);
        f->setObjectName(QStringLiteral("Frame2_3"));
        Frame2[3] = f;
        auto* g = new QGridLayout(f);
        auto* copies = new QHBoxLayout;
        copies->addWidget(text(2, f));
        copies->addWidget(label(2318, f));
        copies->addStretch(1);
        g->addLayout(copies, 0, 0, 1, 3);
        // The two order options show their pattern: each record's copies together, or the whole
        // list repeated.
        g->addWidget(option(2, QStringLiteral("111, 222, 333...."), f), 1, 0, 1, 3);
        g->addWidget(option(3, QStringLiteral("123, 123, 123...."), f), 2, 0, 1, 3);
        g->addWidget(option(4, wlGetText(2314), f), 3, 0, 1, 3);
        // Check1 is the new page per repeat; Check2 is the range switch, which enables Text1 5 and
        // 7.
        Check1 = check("Check1", 2316, f);
        g->addWidget(Check1, 4, 0, 1, 3);
        Check2 = check("Check2", 2315, f);
        g->addWidget(Check2, 5, 0, 1, 3);
        auto* range = new QHBoxLayout;
        range->addSpacing(24);
        range->addWidget(text(5, f, 80));
        range->addWidget(new QLabel(QStringLiteral("~"), f));
        range->addWidget(text(7, f, 80));
        range->addStretch(1);
        g->addLayout(range, 6, 0, 1, 3);
        Label1 = label(2317, f);
        Label1->setObjectName(QStringLiteral("Label1"));
        g->addWidget(Label1, 7, 0);
        Label2 = new QLabel(f);
        Label2->setObjectName(QStringLiteral("Label2"));
        g->addWidget(Label2, 7, 1, 1, 2);
        generalBox->addWidget(f);
    }
    generalBox->addStretch(1);
    sstPrint->addTab(general, wlGetText(2305));

    // "쪽 설정": the sheet, the start cell, the filling order.
    auto* page = new QWidget(sstPrint);
    auto* pageBox = new QHBoxLayout(page);
    picLabel = new SheetPreviewBox(page);
    picLabel->setObjectName(QStringLiteral("picLabel"));
    picLabel->setFixedSize(220, 290);
    picLabel->SetPickStartCell(true);
    // Sheet shapes are painted at screen scale, with a default sheet and an empty field reader.
    picLabel->SetShapePainter(
        [](QPainter& p, const FrameRecord& shape, double x, double y, double scale) {
            static const SheetSettings sheet;
            const RenderState state = RenderState::ForScreen(1.0);
            PaintFrame(p, shape, PaintContext{state, sheet, FieldReader()}, x, y, scale);
        });
    pageBox->addWidget(picLabel);
    auto* pageSide = new QVBoxLayout;
    pageSide->addWidget(label(2326, page));
    auto* spin = new StartCellSpin(page);
    spin->setObjectName(QStringLiteral("UpDown1"));
    // The real range, 1 to the sheet's cell count, is set by load.
    spin->setRange(1, 1);
    spin->setFixedWidth(90);
    UpDown1 = spin;
    // The spin's own text box joins the Text1 array as index 6.
    Text1[6] = spin->lineEdit();
    Text1[6]->setObjectName(QStringLiteral("Text1_6"));
    pageSide->addWidget(spin);
    pageSide->addSpacing(16);
    chkVerticalWay = check("chkVerticalWay", 2310, page);
    pageSide->addWidget(chkVerticalWay);
    imgPrintWay = new QLabel(page);
    imgPrintWay->setObjectName(QStringLiteral("imgPrintWay"));
    pageSide->addWidget(imgPrintWay);
    pageSide->addStretch(1);
    // Where to ask about label paper: the supplier's own line when it is set ([print] PaperContact
    // in the settings), nothing otherwise.
    const QString contact = mSession.settings.Read(Settings::Print, QStringLiteral("PaperContact"));
    Label5 = new QLabel(contact, page);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setVisible(!contact.trimmed().isEmpty());
    pageSide->addWidget(Label5);
    const QString site = wlGetText(9004);
    // The site text is escaped before it goes into the link.
    Label6 = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()), page);
    Label6->setObjectName(QStringLiteral("Label6"));
    connect(Label6, &QLabel::linkActivated, this, [](const QString& link) { OpenWebPage(link); });
    pageSide->addWidget(Label6);
    pageBox->addLayout(pageSide, 1);
    sstPrint->addTab(page, wlGetText(2306));

    // "마진 설정": the calibration.
    auto* margins = new QWidget(sstPrint);
    auto* marginBox = new QVBoxLayout(margins);
    chkAutoMargin = check("chkAutoMargin", 2308, margins);
    marginBox->addWidget(chkAutoMargin);
    auto* grid = new QGridLayout;
    // Pairs of box index and caption message. i / 2 picks the row and i % 2 the column pair, so
    // boxes 3 and 4 share the first row and boxes 8 and 9 the second.
    const std::array<std::pair<int, int>, 4> fields{{{3, 2328}, {4, 2327}, {8, 2324}, {9, 2325}}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(fields[size_t(i)].second, margins), i / 2, (i % 2) * 2);
        grid->addWidget(text(fields[size_t(i)].first, margins, 70), i / 2, (i % 2) * 2 + 1);
    }
    grid->addWidget(label(2329, margins), 2, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    marginBox->addLayout(grid);
    auto* calibrate = new QHBoxLayout;
    calibrate->addWidget(button(3, 2311));
    Label4 = label(8015, margins);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    calibrate->addWidget(Label4, 1);
    marginBox->addLayout(calibrate);
    Check3 = check("Check3", 2309, margins);
    marginBox->addWidget(Check3);
    Check4 = check("Check4", 2353, margins);
    // Hidden, and unchecked by load, so this dialog stores CutLines as false.
    Check4->setVisible(false);
    marginBox->addStretch(1);
    sstPrint->addTab(margins, wlGetText(2307));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(0, 2303));
    buttons->addWidget(button(2, 2304));
    buttons->addWidget(button(4, 2302));
    root->addLayout(buttons);
    // Print is the default button, so Enter prints.
    cmdPrint[0]->setDefault(true);

    connect(cmdPrint[0], &QPushButton::clicked, this, [this] {
        // The window stays open when PrintLabels returns false, as when a box is refused or the
        // file dialog is cancelled.
        if (PrintLabels()) accept();
    });
    connect(cmdPrint[1], &QPushButton::clicked, this, &frmPrint::PrinterProperties);
    connect(cmdPrint[2], &QPushButton::clicked, this, [this] {
        // A refused box keeps the window open; otherwise the options are stored and
        // RunPrintCommand opens the preview.
        if (!StoreOptions()) return;
        mNext = PrintStep::Preview;
        accept();
    });
    connect(cmdPrint[3], &QPushButton::clicked, this, &frmPrint::PrintCalibration);
    connect(cmdPrint[4], &QPushButton::clicked, this, &QDialog::reject);
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, &frmPrint::choosePrinter);
    // Copies and the range boxes recount on every keystroke; recomputeCounts leaves a focused
    // box's text alone while it is being typed.
    for (int i : {2, 5, 7})
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, &frmPrint::recomputeCounts);
    for (int i : {5, 7}) {
        Text1[size_t(i)]->installEventFilter(this);
        connect(Text1[size_t(i)], &QLineEdit::editingFinished, this, [this] {
            // Show the range as it is counted.
            if (!Check2->isChecked()) return;
            recomputeCounts();
        });
    }
    // A changed start cell redraws the sheet picture and recounts the pages.
    connect(UpDown1, &QSpinBox::valueChanged, this, &frmPrint::startCellTyped);
    connect(Check1, &QCheckBox::toggled, this, &frmPrint::recomputeCounts);
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        Text1[5]->setEnabled(on);
        Text1[7]->setEnabled(on);
        recomputeCounts();
    });
    connect(Option1[2], &QRadioButton::toggled, this, &frmPrint::recomputeCounts);
    connect(Option1[3], &QRadioButton::toggled, this, &frmPrint::recomputeCounts);
    // Choosing record copies is written straight into the shared options, not only when the
    // options are stored.
    connect(Option1[4], &QRadioButton::toggled, this, &frmPrint::recordCopiesChosen);
    connect(chkVerticalWay, &QCheckBox::toggled, this, &frmPrint::fillOrderChanged);
    connect(picLabel, &SheetPreviewBox::startCellChanged, this,
            [this](int cell) { UpDown1->setValue(cell); });
}

void frmPrint::load() {
    LabelDocument& doc = mSession.doc;
    PrintOptions& o = mSession.options;
    const SheetSettings& sheet = doc.SheetSettings;
    // A sheet without a name cannot be printed: the warning is shown, and the tabs, Print and
    // Preview are disabled.
    const bool hasSheet = !sheet.이름.isEmpty();
    // At least 1, so the spin has a valid range.
    const int cells = std::max(sheet.CellCount(), 1);
    UpDown1->setRange(1, cells);
    if (hasSheet) {
        showSheet(1);
    } else {
        mSession.ui.Tell(wlGetText(2342), wlGetText(9000), Interaction::Icon::Error);
        sstPrint->setEnabled(false);
        cmdPrint[0]->setEnabled(false);
        cmdPrint[2]->setEnabled(false);
    }

    // Installed printers, then the PDF file; the system's default printer first chosen.
    const QStringList printers = InstalledPrinterNames();
    // addItems makes entry 0 current, so it already runs choosePrinter through the signal.
    cboPrinter->addItems(printers);
    cboPrinter->addItem(PdfEntry());
    const QString current = QPrinterInfo::defaultPrinterName();
    const int index = printers.indexOf(current);
    // When the default printer is not among the installed ones, the PDF entry is chosen.
    cboPrinter->setCurrentIndex(index >= 0 ? index : cboPrinter->count() - 1);
    // Called directly, because setCurrentIndex emits nothing when the index is already current.
    choosePrinter(cboPrinter->currentIndex());

    const bool listBound = doc.DataUsed;
    Frame2[3]->setVisible(listBound);
    Frame2[4]->setVisible(!listBound);
    Text1[0]->setText(QStringLiteral("1"));
    Text1[1]->setText(QStringLiteral("1"));
    // Pages are chosen first, with 1 in both boxes.
    Option1[1]->setChecked(true);
    // A whole-page design prints pages only.
    Option1[0]->setEnabled(!sheet.IsWholeSheet());
    Text1[0]->setEnabled(!sheet.IsWholeSheet());
    Text1[2]->setText(QStringLiteral("1"));
    Option1[2]->setChecked(true);
    Text1[5]->setText(QStringLiteral("1"));
    // The range starts as 1 to 10 and stays disabled until Check2 is checked; with an open list,
    // "to" becomes its record count.
    Text1[7]->setText(QStringLiteral("10"));
    Text1[5]->setEnabled(false);
    Text1[7]->setEnabled(false);
    const bool ownList = listBound && IsProgramList(doc.DBType);
    // Record copies are offered only for the program's own list, and are checked from the options
    // when those had them set.
    Option1[4]->setEnabled(ownList);
    if (listBound) {
        db::Recordset* records = mSession.list ? mSession.list->ListRecordset() : nullptr;
        if (records && records->IsOpen())
            Text1[7]->setText(QString::number(records->RecordCount()));
        if (ownList && o.UseRecordCopies) Option1[4]->setChecked(true);
    }

    // The margin tab shows the stored calibration, not the print options.
    const Settings::Calibration c = Settings::Calibration::Load(mSession.settings);
    chkAutoMargin->setChecked(c.autoMargin);
    Text1[3]->setText(QString::number(c.topMm));
    Text1[4]->setText(QString::number(c.leftMm));
    Text1[8]->setText(QString::number(c.bottomMm));
    Text1[9]->setText(QString::number(c.rightMm));
    Check3->setChecked(c.keepPrinterSettings);
    Check4->setChecked(false);

    chkVerticalWay->setChecked(o.FillDown);
    // Draws the order picture and the sheet; it also writes FillDown back, unchanged.
    fillOrderChanged();
}

void frmPrint::choosePrinter(int index) {
    const QString name = cboPrinter->itemText(index);
    const QString product = wlGetText(9000);
    // A PDF file has no printer properties: its page is the sheet's.
    cmdPrint[1]->setEnabled(name != PdfEntry());
    if (name == PdfEntry()) {
        // PDF output uses a fresh QPrinter at kLabelPdfDpi with no margins, so the page is the
        // sheet's full size.
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        mPrinter->setOutputFormat(QPrinter::PdfFormat);
        // The resolution of the label PDFs: barcodes then sit on a grid every printer divides.
        mPrinter->setResolution(kLabelPdfDpi);
        mPrinter->setDocName(product);
        mPrinter->setCreator(product);
        mPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        // A named printer may be gone, which gives null. Each change of entry replaces mPrinter,
        // dropping whatever PrinterProperties set on the last one.
        mPrinter = OpenNamedPrinter(name, product);
    }
    if (!mPrinter) {
        // The printer has gone since the list was made: nothing to set up or print on.
        cmdPrint[1]->setEnabled(false);
        return;
    }
    const SheetSettings& sheet = mSession.doc.SheetSettings;
    // A sheet without both dimensions keeps the printer's own paper size; the orientation follows
    // 방향 in either case.
    if (sheet.PageWidth > 0 && sheet.PageHeight > 0) mPrinter->setPageSize(pageSizeOf(sheet));
    mPrinter->setPageOrientation(sheet.방향 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PrintStep frmPrint::ShowModal() {
    // Reset before each run, so only the preview button returns Preview.
    mNext = PrintStep::None;
    exec();
    return mNext;
}

int frmPrint::startCell() const {
    return UpDown1->value();
}

void frmPrint::showSheet(int start) {
    SheetSettings sheet = mSession.doc.SheetSettings;
    // A copy of the sheet carries the start cell for the picture; the document's own start cell
    // changes only in StoreOptions.
    sheet.StartCell = qint16(start);
    // Shapes are passed only when the sheet has some, and the overlay flag only for
    // kSheetShapeOverlay sheets.
    const bool overlay = sheet.Kind() == kSheetShapeOverlay;
    picLabel->SetSheet(sheet,
                       sheet.HasShapes() ? mSession.doc.SheetShapes : std::vector<FrameRecord>{},
                       overlay ? kSheetShapeOverlay : 0);
}

void frmPrint::startCellTyped() {
    // Skipped when the picture is already at that cell, as when the change came from a click on
    // it.
    if (picLabel->StartCell() != startCell()) showSheet(startCell());
    recomputeCounts();
}

void frmPrint::fillOrderChanged() {
    const bool down = chkVerticalWay->isChecked();
    imgPrintWay->setPixmap(fillOrderPicture(down));
    imgPrintWay->setToolTip(down ? QStringLiteral("PRINTV") : QStringLiteral("PRINTH"));
    // Written into the shared options at once, so it holds even when the dialog is closed without
    // printing.
    mSession.options.FillDown = down;
    picLabel->SetFillDown(down);
    showSheet(startCell());
}

void frmPrint::recordCopiesChosen() {
    // Ignored during load, which checks this option from the stored value itself.
    if (mLoading) return;
    mSession.options.UseRecordCopies = Option1[4]->isChecked();
    recomputeCounts();
}

void frmPrint::showCount(qint64 all, qint64 records, qint64 pages) {
    // Message 8016 with three numbers: all records, the records in the range, and the pages.
    Label2->setText(
        wlGetText(8016, QString::number(all), QString::number(records), QString::number(pages)));
}

void frmPrint::recomputeCounts() {
    if (mLoading) return;
    LabelDocument& doc = mSession.doc;
    // Without a list there is nothing to count here.
    if (!doc.DataUsed) return;
    // The count with the options as the boxes stand, on a copy of the options.
    PrintOptions o = mSession.options;
    // An empty or bad copies box counts as 0 copies; larger values are held at 32,767.
    o.Copies = qint16(std::clamp<qint64>(numberIn(Text1[2]).value_or(0), 0, 32767));
    o.CollateByRecord = Option1[2]->isChecked() || Option1[4]->isChecked();
    o.UseRecordCopies = Option1[4]->isChecked();
    o.NewPagePerRepeat = Check1->isChecked();
    o.FillDown = chkVerticalWay->isChecked();
    // Counted first without the range, for the all-records figure.
    o.RangeOn = false;
    const qint64 all = CountRecordsToPrint(doc, mSession.list, o);
    qint64 records = all;
    if (Check2->isChecked()) {
        // The range made valid: at least 1, in order, "to" at most the list's record count.
        qint64 from = std::max<qint64>(numberIn(Text1[5]).value_or(1), 1);
        qint64 to = std::max<qint64>(numberIn(Text1[7]).value_or(1), 1);
        // Example: "20" to "5" with 12 records becomes 5 to 20, then "to" is cut to 12, giving 5
        // to 12. With no open list, "to" goes to 1 and "from" follows it.
        if (from > to) std::swap(from, to);
        db::Recordset* rs = mSession.list ? mSession.list->ListRecordset() : nullptr;
        const qint64 count = rs && rs->IsOpen() ? rs->RecordCount() : 0;
        to = std::min(to, std::max<qint64>(count, 1));
        from = std::min(from, to);
        const qint64 cap = std::numeric_limits<qint32>::max();
        from = std::min(from, cap);
        to = std::min(to, cap);
        // The boxes show the corrected range, except one being typed in, which keeps its text.
        if (!Text1[5]->hasFocus() && numberIn(Text1[5]) != from)
            Text1[5]->setText(QString::number(from));
        if (!Text1[7]->hasFocus() && numberIn(Text1[7]) != to)
            Text1[7]->setText(QString::number(to));
        o.RangeOn = true;
        o.RangeStart = qint32(from);
        o.RangeEnd = qint32(to);
        records = CountRecordsToPrint(doc, mSession.list, o);
    }
    SheetSettings& sheet = doc.SheetSettings;
    // The page count reads the start cell from the document, so the spin's value is put there for
    // the count and the old value is put back afterwards.
    const qint16 keep = sheet.StartCell;
    sheet.StartCell = qint16(startCell());
    const qint64 pages = CountPagesToPrint(doc, mSession.list, o);
    sheet.StartCell = keep;
    // RecordsToPrint takes the count without the range; both counts are capped at the qint32
    // maximum.
    mSession.options.RecordsToPrint =
        qint32(std::min<qint64>(all, std::numeric_limits<qint32>::max()));
    mSession.options.PagesToPrint =
        qint32(std::min<qint64>(pages, std::numeric_limits<qint32>::max()));
    showCount(all, records, pages);
}

bool frmPrint::eventFilter(QObject* watched, QEvent* event) {
    // Entering a range box selects its whole text.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

std::optional<Settings::Calibration> frmPrint::readCalibration() {
    // Starts from the stored calibration, so its other fields keep their values and only the
    // form's fields are replaced.
    Settings::Calibration c = Settings::Calibration::Load(mSession.settings);
    c.autoMargin = chkAutoMargin->isChecked();
    c.keepPrinterSettings = Check3->isChecked();
    const std::array<std::pair<int, double*>, 4> boxes{
        {{3, &c.topMm}, {4, &c.leftMm}, {8, &c.bottomMm}, {9, &c.rightMm}}};
    for (const auto& [index, into] : boxes) {
        QLineEdit* box = Text1[size_t(index)];
        bool ok = false;
        const double v = box->text().trimmed().toDouble(&ok);
        // A margin is 0 to 100 mm; two such margins always leave paper between them on A4.
        int reason = 0;
        // The first refused box ends the check: the margin tab comes to the front, the warning is
        // shown and the box is selected, and later boxes are not read. Decimals such as 2.5 pass.
        if (!ok || !std::isfinite(v))
            reason = 2107;
        else if (v < 0)
            reason = 2118;
        else if (v > 100)
            reason = 2120;
        if (reason) {
            sstPrint->setCurrentIndex(2);
            mSession.ui.Tell(wlGetText(reason) + kCrLf + wlGetText(2108), wlGetText(2128),
                             Interaction::Icon::Warning);
            box->setFocus();
            box->selectAll();
            return std::nullopt;
        }
        *into = v;
    }
    return c;
}

bool frmPrint::StoreOptions() {
    LabelDocument& doc = mSession.doc;
    PrintOptions& o = mSession.options;
    const SheetSettings& sheet = doc.SheetSettings;
    // A number of a box within its bounds, or the reason told.
    auto read = [this](int index, qint64 min, qint64 max, int tab) -> std::optional<qint64> {
        QLineEdit* box = Text1[size_t(index)];
        const std::optional<qint64> v = numberIn(box);
        int reason = 0;
        // Checked in order: not a whole number, below min, above max, each with its own message.
        // On refusal the box's tab comes to the front and its text is selected.
        if (!v)
            reason = 2107;
        else if (*v < min)
            reason = 2118;
        else if (*v > max)
            reason = 2120;
        if (!reason) return v;
        sstPrint->setCurrentIndex(tab);
        mSession.ui.Tell(wlGetText(reason) + kCrLf + wlGetText(2108), wlGetText(2128),
                         Interaction::Icon::Warning);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    };
    // At least 1, so the division below never divides by 0.
    const qint64 cells = std::max(sheet.CellCount(), 1);
    qint64 copies = 0;
    bool collate = false;
    // Which box gives the copy count depends on the case: copies per record with a list, pages for
    // a whole-sheet design, labels, or pages of labels.
    if (doc.DataUsed) {
        const auto e = read(2, 0, 32767, 0);
        if (!e) return false;
        copies = *e;
        collate = Option1[2]->isChecked() || Option1[4]->isChecked();
        if (Check2->isChecked()) {
            // recomputeCounts first rewrites the range boxes to valid values; the reads here then
            // check what they hold.
            recomputeCounts();  // the range made valid
            const auto from = read(5, 1, std::numeric_limits<qint32>::max(), 0);
            if (!from) return false;
            const auto to = read(7, 1, std::numeric_limits<qint32>::max(), 0);
            if (!to) return false;
            o.RangeStart = qint32(*from);
            o.RangeEnd = qint32(*to);
        }
    } else if (sheet.IsWholeSheet()) {
        const auto pages = read(1, 0, 32767, 0);
        if (!pages) return false;
        copies = *pages;
    } else if (Option1[0]->isChecked()) {
        const auto labels = read(0, 0, 32767, 0);
        if (!labels) return false;
        copies = *labels;
    } else {
        // Pages of labels: the engine counts labels, at most 32,767 in one run.
        const auto pages = read(1, 0, 32767 / cells, 0);
        if (!pages) return false;
        copies = *pages * cells;
    }
    const std::optional<Settings::Calibration> calibration = readCalibration();
    if (!calibration) return false;

    // Every copy box and margin has passed by this point; the options, the start cell and the
    // calibration are written from here on.
    o.Copies = qint16(copies);
    o.CollateByRecord = collate;
    // The list-only switches are false for a design without a list, whatever their boxes show.
    o.UseRecordCopies = doc.DataUsed && Option1[4]->isChecked();
    o.NewPagePerRepeat = doc.DataUsed && Check1->isChecked();
    o.RangeOn = doc.DataUsed && Check2->isChecked();
    o.FillDown = chkVerticalWay->isChecked();
    o.KeepPrinterSettings = Check3->isChecked();
    o.CutLines = Check4->isChecked();
    doc.SheetSettings.StartCell = qint16(startCell());
    calibration->Save(mSession.settings);
    mSession.settings.Sync();
    CountRecordsToPrint(doc, mSession.list, o);
    // The page count in the options follows the stored options and start cell, capped at the
    // qint32 maximum.
    o.PagesToPrint = qint32(std::min<qint64>(CountPagesToPrint(doc, mSession.list, o),
                                             std::numeric_limits<qint32>::max()));
    return true;
}

bool frmPrint::PrintLabels() {
    if (!StoreOptions()) return false;
    // mPrinter is null when the chosen printer could not be opened.
    if (!mPrinter) {
        mSession.ui.Tell(wlGetText(2336) + kCrLf + kCrLf + wlGetText(2337), wlGetText(9000),
                         Interaction::Icon::Error);
        return false;
    }
    const bool pdf = cboPrinter->currentText() == PdfEntry();
    std::optional<PdfTarget> target;
    if (pdf) {
        Interaction::FileDialog d;
        d.title = PdfEntry();
        d.filter = QStringLiteral("PDF 파일(*.pdf)|*.pdf");
        d.defaultExtension = QStringLiteral("pdf");
        // The file dialog offers the design's file title with .pdf added, in the design file's
        // folder.
        d.initialName =
            QFileInfo(mSession.doc.FileTitle).completeBaseName() + QStringLiteral(".pdf");
        d.initialFolder = QFileInfo(mSession.doc.FileName).absolutePath();
        d.overwritePrompt = true;
        const std::optional<QString> path = mSession.ui.PickFileToSave(d);
        if (!path) return false;
        target.emplace(*path);
        // The pass writes to the part file; the chosen name appears only after a successful
        // Commit.
        mPrinter->setOutputFileName(target->Part());
    }
    // This is the calibration that StoreOptions has just saved.
    const Settings::Calibration calibration = Settings::Calibration::Load(mSession.settings);
    PrintJob job(mSession.doc, mSession.list, mSession.options, mSession.ui, calibration);
    job.clearHint = mSession.clearHint;
    const QString name = cboPrinter->currentText();
    QPrinter* printer = mPrinter.get();
    Interaction& ui = mSession.ui;
    // Only a real printer gets the orientation callback, which looks the printer up again by its
    // entry name on each call.
    if (!pdf)
        job.setPrinterOrientation = [name, printer, &ui](int orientation) {
            return SetPrinterOrientation(name, *printer, orientation, ui);
        };
    job.labelPlaced = [&ui](const PlacedLabel& l) {
        // Every 200th label lets pending events be handled, so the window keeps responding during
        // a long run.
        if (l.labelsSoFar % 200 == 0) ui.ProcessEvents();
        return true;
    };
    PassResult r;
    {
        // The busy pointer and the surface live only for the pass.
        BusyPointer busy(ui);
        PrintSurface surface;
        surface.paper = printer;
        r = RunPrintPass(job, surface, true);
    }
    // Cleared so that a later print or calibration on this QPrinter does not write into the old
    // part file.
    if (pdf) mPrinter->setOutputFileName(QString());
    // The PDF is kept only when the pass finished with at least one label; otherwise the part file
    // is deleted with the target and no file is saved.
    if (target && r.outcome == PassOutcome::Done && r.labels > 0 && !target->Commit()) {
        ui.Tell(
            QStringLiteral("%1: %2").arg(PdfEntry(), QString::fromLocal8Bit(std::strerror(errno))),
            wlGetText(9000), Interaction::Icon::Error);
        // True here as well: the pass ran, so the dialog closes after the message.
        return true;
    }
    // The status line gets message 4453 with the path for a file, or 4454 with the name for a
    // printer, along with the label and page counts.
    if (r.outcome == PassOutcome::Done && r.labels > 0 && mSession.printed)
        mSession.printed(wlGetText(target ? 4453 : 4454, QString::number(r.labels),
                                   QString::number(r.pages),
                                   target ? QDir::toNativeSeparators(target->Path()) : name));
    return true;
}

bool frmPrint::PrintCalibration() {
    Interaction& ui = mSession.ui;
    const bool pdf = cboPrinter->currentText() == PdfEntry();
    // A printer entry must still be installed at this moment; the PDF entry needs only mPrinter.
    if (!mPrinter || (!pdf && QPrinterInfo::printerInfo(cboPrinter->currentText()).isNull())) {
        ui.Tell(wlGetText(2336) + kCrLf + kCrLf + wlGetText(2337), wlGetText(2338),
                Interaction::Icon::Error);
        return false;
    }
    std::optional<PdfTarget> target;
    if (pdf) {
        Interaction::FileDialog d;
        d.title = wlGetText(2311);
        d.filter = QStringLiteral("PDF 파일(*.pdf)|*.pdf");
        d.defaultExtension = QStringLiteral("pdf");
        d.initialName = wlGetText(2311) + QStringLiteral(".pdf");
        d.overwritePrompt = true;
        const std::optional<QString> path = ui.PickFileToSave(d);
        if (!path) return false;
        target.emplace(*path);
        mPrinter->setOutputFileName(target->Part());
    }
    // The sheet is A4 portrait; the labels keep the page the user chose.
    const QPageLayout keep = mPrinter->pageLayout();
    QString error;
    bool ok;
    {
        BusyPointer busy(ui);
        ok = PrintCalibrationSheet(*mPrinter, &error);
    }
    // Puts back the page layout the labels use, whatever the calibration sheet set.
    mPrinter->setPageLayout(keep);
    if (pdf) mPrinter->setOutputFileName(QString());
    // A failed rename turns a printed sheet into a failure, with the system's reason as the
    // message.
    if (ok && target && !target->Commit()) {
        ok = false;
        error = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) ui.Tell(error, wlGetText(2338), Interaction::Icon::Error);
    return ok;
}

void frmPrint::PrinterProperties() {
    // Without a usable QPrinter, the warning is shown in place of the dialog.
    if (!mPrinter || !mPrinter->isValid()) {
        mSession.ui.Tell(wlGetText(2336), wlGetText(7027), Interaction::Icon::Error);
        return;
    }
    // On the dialog's own printer: what the user sets there is what prints.
    QPageSetupDialog dialog(mPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("dlgPrinterProperties"));
    // Settings made here stay in mPrinter until another entry is chosen in the combo.
    dialog.exec();
}

void frmPrint::saveOnClose() {
    // Runs once per dialog, however many times done is called.
    if (mClosedSaved) return;
    mClosedSaved = true;
    // Every calibration value is kept; a refused value leaves the stored ones as they were.
    if (const std::optional<Settings::Calibration> c = readCalibration()) {
        c->Save(mSession.settings);
        mSession.settings.Sync();
    }
    // With a bound, open and non-empty list, its recordset is moved back to the first record.
    if (mSession.doc.DataUsed && mSession.list)
        if (db::Recordset* rs = mSession.list->ListRecordset();
            rs && rs->IsOpen() && rs->RecordCount() > 0)
            rs->MoveFirst();
}

void frmPrint::done(int result) {
    // accept and reject both end here, so every way of closing saves first.
    saveOnClose();
    QDialog::done(result);
}
