// List data in the design window: the data view painting the current record's values, the record
// side list over a real list file (lazy, its check marks written into the file, failures springing
// back), the choice of its field, field combine, and a bound design printed to PDF with the
// records ticked in the side list.

#include "../lists/ListFixtures.h"
#include "../printing/PrintFixtures.h"
#include "ProgramContext.h"
#include "app/Messages.h"
#include "app/db/Recordset.h"
#include "app/ui/frmSelList.h"
#include "document/DesignStorage.h"
#include "document/LabelDocument.h"
#include "document/SheetCatalogue.h"
#include "editor/DataSideList.h"
#include "editor/DesignCanvas.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmDesign.h"
#include "editor/frmFieldInput.h"
#include "lists/ListCommands.h"
#include "lists/ui/frmDataInput.h"
#include "printing/PdfOutput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

namespace {

const QString kName = QStringLiteral("이름");
const QString kStyle = QStringLiteral("0{&Liberation Sans,14,bius,0}");

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// wlPrnSel of every record of a list file, in entry order, read with a connection of its own.
std::vector<bool> storedMarks(const QString& path) {
    std::vector<bool> marks;
    auto database = db::Database::Open(path);
    if (!database) return marks;
    auto rs = database->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1] ORDER BY wlIndex"),
                                      db::dbOpenForwardOnly);
    for (; rs && !rs->Eof(); rs->MoveNext())
        marks.push_back(rs->Value(ListFile::kSelectColumn).toBool());
    return marks;
}

struct BoundWindow {
    ProgramContext ctx;
    LabelDocument doc;
    std::unique_ptr<frmDesign> w;
    QString list;

    // A design with one text frame over a list file of `records` (the user field "이름").
    explicit BoundWindow(const std::vector<TestRecord>& records,
                         const QString& cont = kStyle + QStringLiteral("{#이름}")) {
        ctx.env.NoLoadMode = true;
        w = std::make_unique<frmDesign>(doc, ctx.env, ctx.settings, ctx.recent, ctx.ui);
        w->StartUp(nullptr, false);
        w->resize(1000, 640);
        doc.SheetSettings = Sheet3x8();
        doc.Frames = {TextFrame(cont, 3, 3, 64, 12)};
        w->SetDesign();
        list = ctx.data(QStringLiteral("list.adb"));
        WriteTestList(list, records);
    }
    ~BoundWindow() {
        if (w) w->ListCmds().CloseList();
    }
    bool bind() { return w->BindListFile(doc, list, kListProgramFile); }
    DataSideListModel& model() { return w->lstSelData->Model(); }
    QString text(int row) { return model().data(model().index(row), Qt::DisplayRole).toString(); }
    bool checked(int row) {
        return model().data(model().index(row), Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // A click on the entry's check box, as the user ticks it.
    void tick(int row) {
        QListView* view = w->lstSelData;
        const QModelIndex index = model().index(row);
        view->scrollTo(index);
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.rect = view->visualRect(index);
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    }
    QString currentName() { return w->List().FieldValue(kName).value_or(QVariant()).toString(); }
    QImage work() { return w->picWork->Image().copy(); }
};

}  // namespace

TEST(DataList, DataViewPaintsTheCurrentRecordLikeItsValueTyped) {
    // The current record after binding is the first one marked for printing: 라마바.
    BoundWindow t({{false, 1, QStringLiteral("가나다")}, {true, 1, QStringLiteral("라마바")}});
    ASSERT_TRUE(t.bind());
    EXPECT_TRUE(t.w->mnu_Data->isEnabled());
    const QImage names = t.work();
    t.w->mnu_Data->trigger();
    ASSERT_TRUE(t.w->mnu_Data->isChecked());
    EXPECT_TRUE(t.w->DataView());
    const QImage values = t.work();
    EXPECT_NE(values, names);

    // The same label with the value written in the text instead of the token.
    t.doc.Frames[0].Cont = kStyle + QStringLiteral("라마바");
    t.w->mnu_Data->trigger();
    EXPECT_FALSE(t.w->DataView());
    EXPECT_EQ(t.work(), values);
}

TEST(DataList, SideListShowsMarksAndTicksWriteTheFileAtOnce) {
    BoundWindow t({{true, 1, QStringLiteral("가")},
                   {false, 1, QStringLiteral("나")},
                   {true, 1, QStringLiteral("다")}});
    ASSERT_TRUE(t.bind());
    const QByteArray before = fileHash(t.list);
    t.w->mnu_Datalist->trigger();
    ASSERT_TRUE(t.w->mnu_Datalist->isChecked());
    ASSERT_TRUE(t.w->lstSelData->isVisible());
    ASSERT_EQ(t.model().rowCount(), 3);
    // No field chosen yet: the first text field names the entries.
    EXPECT_EQ(t.text(0), QStringLiteral("가"));
    EXPECT_EQ((std::vector<bool>{t.checked(0), t.checked(1), t.checked(2)}),
              (std::vector<bool>{true, false, true}));

    // The field chooser offers the user's fields only.
    t.ctx.ui.choices.push_back(kName);
    t.w->mnu_SelDatalistField->trigger();
    ASSERT_FALSE(t.ctx.ui.choosers.empty());
    EXPECT_EQ(t.ctx.ui.choosers.back().items, QStringList{kName});
    EXPECT_EQ(t.ctx.ui.choosers.back().title, wlGetText(4450));
    EXPECT_EQ(t.w->lstSelDataField, kName);
    EXPECT_EQ(t.text(1), QStringLiteral("나"));
    // Filling the list wrote nothing into the file.
    EXPECT_EQ(fileHash(t.list), before);

    // Unticking 가 and ticking 나 are in the file at once; the current record does not move.
    const QString current = t.currentName();
    t.tick(0);
    EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{false, false, true}));
    t.tick(1);
    EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(t.checked(0));
    EXPECT_TRUE(t.checked(1));
    EXPECT_TRUE(t.ctx.ui.shown.empty()) << t.ctx.ui.lastText().toStdString();

    // A click on an entry makes its record current and turns the data view on.
    t.w->mnu_Data->setChecked(false);
    t.w->ToggleDataView();
    const QRect third = t.w->lstSelData->visualRect(t.model().index(2));
    QTest::mouseClick(t.w->lstSelData->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(t.currentName(), QStringLiteral("다"));
    EXPECT_TRUE(t.w->mnu_Data->isChecked());
    EXPECT_TRUE(t.w->DataView());
    (void)current;

    // Closing the list hides and empties the side list and unchecks its command.
    t.w->ListCmds().CloseList();
    EXPECT_FALSE(t.w->lstSelData->isVisible());
    EXPECT_EQ(t.model().rowCount(), 0);
    EXPECT_FALSE(t.w->mnu_Datalist->isChecked());
    EXPECT_FALSE(t.w->mnu_Datalist->isEnabled());
}

TEST(DataList, MoreThan500RecordsAskFirstAndAreReadOnlyWhenShown) {
    BoundWindow t(Lettered(501));
    ASSERT_TRUE(t.bind());
    // No: the side list stays hidden and its command unchecked.
    t.ctx.ui.answers.push_back(Interaction::Answer::No);
    t.w->mnu_Datalist->trigger();
    ASSERT_EQ(t.ctx.ui.shown.size(), 1u);
    EXPECT_EQ(t.ctx.ui.shown[0].title, wlGetText(2174));
    EXPECT_TRUE(t.ctx.ui.shown[0].text.startsWith(wlGetText(2171)));
    EXPECT_FALSE(t.w->mnu_Datalist->isChecked());
    EXPECT_FALSE(t.w->lstSelData->isVisible());

    // Yes: every record is an entry, and only the entries on screen have been read.
    t.ctx.ui.answers.push_back(Interaction::Answer::Yes);
    t.w->show();
    t.w->mnu_Datalist->trigger();
    EXPECT_TRUE(t.w->mnu_Datalist->isChecked());
    EXPECT_EQ(t.model().rowCount(), 501);
    QApplication::processEvents();
    EXPECT_GT(t.model().CachedRows(), 0);
    EXPECT_LT(t.model().CachedRows(), 100);
}

TEST(DataList, TickThatCannotBeWrittenSpringsBackWithTheEnginesMessage) {
    enum class Fault { ReadOnlyFile, LockedFile };
    for (Fault fault : {Fault::ReadOnlyFile, Fault::LockedFile}) {
        SCOPED_TRACE(int(fault));
        BoundWindow t({{true, 1, QStringLiteral("가")}, {true, 1, QStringLiteral("나")}});
        if (fault == Fault::ReadOnlyFile)
            QFile::setPermissions(t.list, QFile::ReadOwner | QFile::ReadUser);
        ASSERT_TRUE(t.bind());
        // The superuser writes read-only files: the connection itself refuses writes then.
        if (fault == Fault::ReadOnlyFile && !t.w->List().ListDatabase()->IsReadOnly()) {
            ASSERT_FALSE(
                t.w->List().ListDatabase()->Execute(QStringLiteral("PRAGMA query_only = 1")));
        }
        t.w->mnu_Datalist->trigger();
        ASSERT_EQ(t.model().rowCount(), 2);
        std::unique_ptr<db::Database> locker;
        if (fault == Fault::LockedFile) {
            // Another program is writing the file.
            locker = db::Database::Open(t.list);
            ASSERT_TRUE(locker);
            ASSERT_FALSE(locker->Execute(QStringLiteral("BEGIN IMMEDIATE")));
        }
        t.tick(1);
        ASSERT_EQ(t.ctx.ui.shown.size(), 1u);
        EXPECT_EQ(t.ctx.ui.shown[0].icon, Interaction::Icon::Error);
        EXPECT_FALSE(t.ctx.ui.shown[0].text.isEmpty());
        EXPECT_TRUE(t.checked(1));
        if (locker) locker->Execute(QStringLiteral("ROLLBACK"));
        locker.reset();
        EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{true, true}));
        QFile::setPermissions(t.list, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(DataList, FieldChooserShowsItsWholeQuestionInsideAndAShortTitle) {
    frmSelList dialog;
    dialog.SetPrompt(wlGetText(4451));
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.lblPrompt->isVisible() && dialog.lblPrompt->text() == wlGetText(4451);
        // The title fits the title bar beside its buttons; the sentence wraps in the label.
        EXPECT_LT(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()), dialog.width() / 2);
        EXPECT_LE(dialog.lblPrompt->sizeHint().width(), dialog.width());
        if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
            dialog.grab().save(dir + QStringLiteral("/field-chooser.png"));
        dialog.reject();
    });
    EXPECT_EQ(dialog.SelectList({QStringLiteral("a")}, true, wlGetText(4450)), QString());
    EXPECT_TRUE(shown);
}

TEST(DataList, MissingDisplayFieldGivesEmptyTextsWithUsableMarks) {
    BoundWindow t({{true, 1, QStringLiteral("가")}, {false, 1, QStringLiteral("나")}});
    ASSERT_TRUE(t.bind());
    t.w->lstSelDataField = QStringLiteral("지워진필드");
    t.w->mnu_Datalist->trigger();
    ASSERT_EQ(t.model().rowCount(), 2);
    EXPECT_EQ(t.text(0), QString());
    EXPECT_EQ(t.text(1), QString());
    EXPECT_FALSE(t.checked(1));
    t.tick(1);
    EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{true, true}));
}

TEST(DataList, TicksAndTheListManagerDoNotOverwriteEachOther) {
    BoundWindow t({{true, 1, QStringLiteral("가")}, {true, 1, QStringLiteral("나")}});
    ASSERT_TRUE(t.bind());
    t.w->mnu_Datalist->trigger();
    t.w->LoadListManager();
    frmDataInput* manager = t.w->ListManagerWindow();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->Manager().HasCurrent());
    ASSERT_FALSE(manager->txtField.isEmpty());
    // A name typed in the manager, not saved yet; meanwhile the side list unticks that record.
    QLineEdit* box = manager->txtField[0];
    box->setFocus();
    box->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("가갸"));
    QApplication::sendEvent(box, &typed);
    t.tick(0);
    EXPECT_FALSE(manager->chkPrnSel->isChecked());
    ASSERT_TRUE(manager->SavePending());
    EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{false, true}));
    auto database = db::Database::Open(t.list);
    auto rs = database->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1] ORDER BY wlIndex"),
                                      db::dbOpenForwardOnly);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(kName).toString(), QStringLiteral("가갸"));
    rs.reset();
    database.reset();

    // A mark the manager writes shows in the side list when the design window is active again.
    manager->chkPrnSel->click();
    EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{true, true}));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(t.w.get(), &activate);
    EXPECT_TRUE(t.checked(0));
    // A record the manager adds joins the side list too.
    manager->NewRecordCommand();
    QApplication::sendEvent(t.w.get(), &activate);
    EXPECT_EQ(t.model().rowCount(), 3);
    manager->close();
}

TEST(DataList, FieldCombineIntoClosedAndOpenTextBoxes) {
    BoundWindow t({{true, 1, QStringLiteral("가")}}, QString());
    // A field whose name holds a brace cannot stand in a token.
    ListFile::Create(t.list,
                     {{kName, db::FieldType::Text}, {QStringLiteral("a{b}"), db::FieldType::Text}});
    ASSERT_TRUE(t.bind());
    FrameRecord picture = TextFrame({}, 3, 20, 20, 10);
    picture.Type = kFramePicture;
    t.doc.Frames.push_back(picture);
    t.w->SetDesign();
    t.w->picWork->DefaultText.FontName = QStringLiteral("굴림");
    t.w->picWork->DefaultText.FontSize = 12;
    DesignEditor& ed = t.w->Editor();

    t.w->mnu_DBComb->trigger();
    frmFieldInput* dlg = t.w->FieldInputWindow();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(dlg->lstField->count(), 1);
    EXPECT_EQ(dlg->lstField->item(0)->text(), kName);
    dlg->lstField->setCurrentRow(0);
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        dlg->grab().save(dir + QStringLiteral("/frmFieldInput.png"));

    // Box closed, empty text frame: an empty line in the default font, the token, a new paragraph;
    // one undoable change.
    ed.SelectOnly(0);
    t.doc.DesignChanged = false;
    dlg->chkAutoNewLine->setChecked(true);
    dlg->cmdAdd->click();
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,12,bius,0}{#이름}\n0"));
    EXPECT_TRUE(t.doc.DesignChanged);
    dlg->cmdComma->click();
    EXPECT_TRUE(t.doc.Frames[0].Cont.endsWith(QStringLiteral("\n0,")));
    ASSERT_TRUE(ed.mTakeUndo());
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,12,bius,0}{#이름}\n0"));

    // Box open: at the caret (the end of the selection), which then stands after the insert.
    t.doc.Frames[0].Cont = QStringLiteral("0{&굴림,12,bius,0}ab");
    t.w->SetDesign();
    ed.SelectOnly(0);
    t.w->picWork->StartTextEdit();
    RtfInput* box = t.w->picWork->rtfInput;
    QTextCursor c = box->textCursor();
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    dlg->chkAutoNewLine->setChecked(false);
    dlg->cmdAdd->click();
    dlg->cmdSpace->click();
    EXPECT_EQ(box->PlainText(), QStringLiteral("a{#이름} b"));
    EXPECT_EQ(box->textCursor().position(), 7);
    EXPECT_TRUE(t.w->picWork->IsTextBoxOpen());
    t.w->picWork->EndRtfInput();

    // A picture frame current: the message, and the window closes.
    ed.SelectOnly(1);
    dlg->cmdAdd->click();
    ASSERT_FALSE(t.ctx.ui.shown.empty());
    EXPECT_EQ(t.ctx.ui.shown.back().text, wlGetText(2608) + QStringLiteral("\n") + wlGetText(2609));
    EXPECT_EQ(t.ctx.ui.shown.back().title, wlGetText(2610));
    EXPECT_FALSE(dlg->isVisible());

    // Closing the list closes the window.
    t.w->mnu_DBComb->trigger();
    dlg = t.w->FieldInputWindow();
    ASSERT_TRUE(dlg && dlg->isVisible());
    t.w->ListCmds().CloseList();
    EXPECT_TRUE(!t.w->FieldInputWindow() || !t.w->FieldInputWindow()->isVisible());
    EXPECT_FALSE(t.w->mnu_DBComb->isEnabled());
}

TEST(DataList, TwoRecordsTickedInTheSideListPrintAsTheTwoLabels) {
    BoundWindow t({{false, 1, QStringLiteral("Alpha")},
                   {false, 1, QStringLiteral("Bravo")},
                   {false, 1, QStringLiteral("Charlie")},
                   {false, 1, QStringLiteral("Delta")}});
    ASSERT_TRUE(t.bind());
    t.w->show();
    t.w->mnu_Datalist->trigger();
    t.ctx.ui.choices.push_back(kName);
    t.w->mnu_SelDatalistField->trigger();
    // The data view shows the record clicked.
    QTest::mouseClick(t.w->lstSelData->viewport(), Qt::LeftButton, {},
                      t.w->lstSelData->visualRect(t.model().index(1)).center());
    EXPECT_TRUE(t.w->DataView());
    EXPECT_EQ(t.currentName(), QStringLiteral("Bravo"));
    t.tick(1);
    t.tick(3);
    EXPECT_EQ(storedMarks(t.list), (std::vector<bool>{false, true, false, true}));
    // Ticking chooses the entry too: the entry marked current is the record shown.
    EXPECT_EQ(t.w->lstSelData->currentIndex().row(), 3);
    EXPECT_EQ(t.currentName(), QStringLiteral("Delta"));

    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        t.w->grab().save(dir + QStringLiteral("/datalist-window.png"));

    // Printed through the print engine with the window's list binding.
    PrintOptions options;
    PrintJob job(t.doc, &t.w->List(), options, t.ctx.ui);
    job.calibration.autoMargin = true;
    QTemporaryDir tmp;
    const QString pdfPath = tmp.filePath(QStringLiteral("labels.pdf"));
    PassResult result;
    {
        QPdfWriter pdf(pdfPath);
        SetUpLabelPdf(pdf);
        pdf.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        PrintSurface surface;
        surface.paper = &pdf;
        result = RunPrintPass(job, surface, true);
    }
    EXPECT_EQ(result.outcome, PassOutcome::Done);
    EXPECT_EQ(result.labels, 2);
    ASSERT_EQ(PdfPageCount(pdfPath), 1);
    QStringList words;
    for (const PdfWord& w : PdfWords(pdfPath, 1)) words << w.text;
    words.sort();
    EXPECT_EQ(words, (QStringList{QStringLiteral("Bravo"), QStringLiteral("Delta")}));
}

TEST(DataList, QuickAddressLabelWithTwoRecordsTickedPrintsThoseTwo) {
    ProgramContext ctx;
    ctx.env.NoLoadMode = true;
    LabelDocument doc;
    frmDesign w(doc, ctx.env, ctx.settings, ctx.recent, ctx.ui);
    w.StartUp(nullptr, false);
    w.resize(1000, 700);
    // The shipped address template with its sample list, as "주소 라벨 빨리 만들기" opens it.
    ASSERT_TRUE(w.Storage().OpenQuickDesign(
        ctx.folder.file(QStringLiteral("Template/주소용-기본.ald")), kTemplateAddress));
    ASSERT_TRUE(doc.DataUsed);
    // Nothing changed yet: a new design or another template follows without a question.
    EXPECT_FALSE(doc.DesignChanged);
    const size_t questions = ctx.ui.shown.size();
    EXPECT_EQ(w.Storage().SavePrompt(), DesignStorage::PromptResult::Proceed);
    EXPECT_EQ(ctx.ui.shown.size(), questions);
    // The template's first frame comes selected, and the property band shows its kind.
    EXPECT_TRUE(w.Editor().HasCurrent());
    EXPECT_NE(w.tbProperty->lblCaption->text(), wlGetText(8011));
    const QImage names = w.picWork->Image().copy();
    w.mnu_Data->trigger();
    EXPECT_NE(w.picWork->Image(), names);

    w.mnu_Datalist->trigger();
    ctx.ui.choices.push_back(kName);
    w.mnu_SelDatalistField->trigger();
    DataSideListModel& model = w.lstSelData->Model();
    ASSERT_EQ(model.rowCount(), 8);
    // Every record is marked in the sample list: all but 박도윤 and 조현우 unticked.
    for (int row : {0, 1, 3, 4, 5, 6})
        ASSERT_TRUE(model.setData(model.index(row), Qt::Unchecked, Qt::CheckStateRole));
    QStringList ticked;
    for (int row = 0; row < 8; ++row)
        if (model.data(model.index(row), Qt::CheckStateRole).toInt() == Qt::Checked)
            ticked << model.data(model.index(row), Qt::DisplayRole).toString();
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("박도윤"), QStringLiteral("조현우")}));
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty()) {
        w.show();
        QTest::mouseClick(w.lstSelData->viewport(), Qt::LeftButton, {},
                          w.lstSelData->visualRect(model.index(2)).center());
        w.grab().save(dir + QStringLiteral("/datalist-address.png"));
    }

    PrintOptions options;
    PrintJob job(doc, &w.List(), options, ctx.ui);
    job.calibration.autoMargin = true;
    QTemporaryDir tmp;
    const QString pdfPath = tmp.filePath(QStringLiteral("labels.pdf"));
    PassResult result;
    {
        QPdfWriter pdf(pdfPath);
        SetUpLabelPdf(pdf);
        const SheetSettings& s = doc.SheetSettings;
        pdf.setPageSize(QPageSize(QSizeF(s.PageWidth, s.PageHeight), QPageSize::Millimeter));
        PrintSurface surface;
        surface.paper = &pdf;
        result = RunPrintPass(job, surface, true);
    }
    EXPECT_EQ(result.outcome, PassOutcome::Done);
    EXPECT_EQ(result.labels, 2);
    QString text;
    for (const PdfWord& word : PdfWords(pdfPath, 1)) text += word.text + QLatin1Char(' ');
    for (const char* name : {"박도윤", "조현우"}) EXPECT_TRUE(text.contains(U(name))) << name;
    for (const char* name : {"김민준", "이서연", "최지우", "정하은", "강시우", "윤지아"})
        EXPECT_FALSE(text.contains(U(name))) << name;
    // The other fields of the two records are on the labels too.
    EXPECT_TRUE(text.contains(QStringLiteral("대구광역시"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("700-422"))) << text.toStdString();
}
