// The preview window driven headless: page navigation by buttons, keys and the page box, zoom by
// the list and by mouse clicks, the scroll bars, and every page against the printed PDF page.

#include "DialogFixtures.h"
#include "RenderFixtures.h"
#include "app/Messages.h"
#include "printing/RecordsToPrint.h"
#include "printing/ui/frmPreView.h"
#include "printing/ui/frmPrint.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

int PagePixels(double mm, double zoom) {
    return RoundHalfEven(mm / 25.4 * 96 * zoom);
}

TEST(frmPreView, PagesByButtonsKeysAndThePageBox) {
    DialogBench b;
    b.BindList(Lettered(60));  // 60 labels: sheets of 24, 24 and 12
    frmPreView w(b.session, true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.PageCount(), 3);
    EXPECT_EQ(w.txtPageNum->text(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(w.Label2->isVisible());

    w.cmdPreView[3]->click();
    EXPECT_EQ(w.Page(), 3);
    EXPECT_EQ(CellsInked(w.PageImage(), b.doc.SheetSettings, 96),
              Expected(b.doc.SheetSettings, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    w.cmdPreView[2]->click();
    EXPECT_EQ(w.Page(), 3);  // no page after the last
    struct Key {
        Qt::Key key;
        qint64 page;
    };
    w.picOut->setFocus();
    for (const Key& k : std::vector<Key>{{Qt::Key_Home, 1},
                                         {Qt::Key_PageUp, 1},
                                         {Qt::Key_PageDown, 2},
                                         {Qt::Key_End, 3},
                                         {Qt::Key_PageUp, 2}}) {
        QTest::keyClick(&w, k.key);
        EXPECT_EQ(w.Page(), k.page) << k.key;
    }
    EXPECT_EQ(w.txtPageNum->text(), QStringLiteral("2 / 3"));
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty()) {
        w.cboReduce->setCurrentText(QStringLiteral("25%"));
        QApplication::processEvents();
        w.grab().save(dir + QStringLiteral("/frmPreView_list_25.png"));
        w.cboReduce->setCurrentText(QStringLiteral("100%"));
    }

    struct Typed {
        const char* text;
        int message;  // 0: accepted
        qint64 page;
    };
    for (const Typed& t : std::vector<Typed>{{"0", 2695, 2},
                                             {"x", 2107, 2},
                                             {"4", 2694, 2},
                                             {"99999999999999999999", 2107, 2},
                                             {"4294967297", 2694, 2},
                                             {"-3", 2695, 2},
                                             {"3", 0, 3}}) {
        SCOPED_TRACE(t.text);
        b.ui.shown.clear();
        w.txtPageNum->setFocus();
        w.txtPageNum->selectAll();
        QTest::keyClicks(w.txtPageNum, QString::fromLatin1(t.text));
        QTest::keyClick(w.txtPageNum, Qt::Key_Return);
        EXPECT_EQ(w.Page(), t.page);
        EXPECT_EQ(w.txtPageNum->text(), QStringLiteral("%1 / 3").arg(t.page));
        if (t.message) {
            ASSERT_EQ(b.ui.shown.size(), 1u);
            EXPECT_EQ(b.ui.shown[0].text, wlGetText(t.message) + U("\r\n") + wlGetText(2108));
            EXPECT_EQ(b.ui.shown[0].title, wlGetText(2128));
        } else {
            EXPECT_TRUE(b.ui.shown.empty());
        }
    }
}

TEST(frmPreView, WithoutAListOnlyTheFirstPage) {
    DialogBench b;
    frmPreView w(b.session, true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.PageCount(), 1);
    EXPECT_TRUE(w.Label2->isVisible());
    for (QPushButton* button : w.cmdPreView) EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(w.txtPageNum->isVisible());
    QTest::keyClick(&w, Qt::Key_End);
    EXPECT_EQ(w.Page(), 1);
    // One full sheet, the preview's default.
    EXPECT_EQ(CellsInked(w.PageImage(), b.doc.SheetSettings, 96), std::vector<bool>(24, true));
}

TEST(frmPreView, ZoomAndScrolling) {
    DialogBench b;
    frmPreView w(b.session, true);
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.cboReduce->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(w.PageImage().width(), PagePixels(210, 1));
    QApplication::processEvents();
    // At 100 % the A4 page is taller than the window: the bar scrolls by a sheet row.
    EXPECT_GT(w.VScrPreView->maximum(), 0);
    EXPECT_EQ(w.VScrPreView->pageStep(),
              std::max(1, int(std::lround(w.VScrPreView->maximum() / 8.0))));
    EXPECT_EQ(w.VScrPreView->singleStep(), std::max(1, w.VScrPreView->pageStep() / 5));
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/frmPreView_100.png"));

    w.cboReduce->setCurrentText(QStringLiteral("10%"));
    EXPECT_EQ(w.PageImage().width(), PagePixels(210, 0.2));
    EXPECT_EQ(w.PageImage().height(), PagePixels(297, 0.2));
    // A left click asks for the larger zoom, a right click for the smaller, within the list.
    QTest::mouseClick(w.picPView, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.cboReduce->currentText(), QStringLiteral("25%"));
    EXPECT_EQ(w.PageImage().width(), PagePixels(210, 0.25));
    QTest::mouseClick(w.picPView, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(w.picPView, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.cboReduce->currentText(), QStringLiteral("10%"));
    w.cboReduce->setCurrentText(QStringLiteral("50%"));
    QApplication::processEvents();
    // Narrower than the window: centred, the horizontal bar has nothing to scroll.
    EXPECT_EQ(w.HScrPreView->maximum(), 0);
    const QPoint at = w.picPView->mapTo(w.picOut->viewport(), QPoint(0, 0));
    EXPECT_NEAR(at.x(), (w.picOut->viewport()->width() - w.PageImage().width()) / 2, 1);
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/frmPreView_50.png"));
}

// Up to 400 %, and "맞춤": the whole page as large as the window holds it, again when the window's
// size changes; a click from there steps to the next entry.
TEST(frmPreView, ZoomsTo400AndFitsThePage) {
    DialogBench b;
    frmPreView w(b.session, true);
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.cboReduce->itemText(0), QStringLiteral("400%"));
    w.cboReduce->setCurrentText(QStringLiteral("400%"));
    EXPECT_EQ(w.PageImage().width(), PagePixels(210, 4));
    EXPECT_EQ(w.PageImage().height(), PagePixels(297, 4));
    if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/frmPreView_400.png"));

    for (const QSize size : {QSize(1000, 760), QSize(700, 900)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        w.cboReduce->setCurrentText(wlGetText(4455));
        QApplication::processEvents();
        const QSize room = w.picOut->maximumViewportSize();
        const QSize page = w.PageImage().size();
        EXPECT_EQ(w.HScrPreView->maximum(), 0);
        EXPECT_EQ(w.VScrPreView->maximum(), 0);
        // One side of the page takes (nearly) all the room.
        EXPECT_TRUE(room.width() - page.width() <= 12 || room.height() - page.height() <= 12)
            << page.width() << "x" << page.height() << " in " << room.width() << "x"
            << room.height();
        EXPECT_NEAR(double(page.width()) / page.height(), 210.0 / 297, 0.01);
    }
    // A window grown while fitted: the page grows with it.
    const int before = w.PageImage().height();
    w.resize(1000, 1200);
    QApplication::processEvents();
    EXPECT_GT(w.PageImage().height(), before);
    // 700 high, the page fits at about 55 %: a left click goes to 75 %, a right click to 50 %.
    w.resize(1000, 700);
    QApplication::processEvents();
    ASSERT_LT(w.Zoom(), 0.75);
    ASSERT_GT(w.Zoom(), 0.5);
    QTest::mouseClick(w.picPView, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.cboReduce->currentText(), QStringLiteral("75%"));
    w.cboReduce->setCurrentText(wlGetText(4455));
    QTest::mouseClick(w.picPView, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.cboReduce->currentText(), QStringLiteral("50%"));
}

// Pixels of one grey picture that no pixel of the other matches, within a third of the grey
// scale, at the same place or one pixel beside it (the two drawings place every edge within the
// rounding of a pixel). The label outlines, which only the preview draws, are left out: pixels
// within two of a cell's edge.
int UnmatchedPixels(const QImage& a, const QImage& b, const SheetSettings& s) {
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    const double pxPerMm = 96 / 25.4;
    auto nearEdge = [&](int c, int r) {
        for (int i = 0; i <= s.Cols; ++i)
            if (std::abs(c - (s.LeftMargin + (s.Width + s.HPitch) * i) * pxPerMm) <= 2) return true;
        for (int i = 0; i <= s.Rows; ++i)
            if (std::abs(r - (s.TopMargin + (s.Height + s.VPitch) * i) * pxPerMm) <= 2) return true;
        return false;
    };
    auto unmatched = [&](const QImage& x, const QImage& y) {
        int n = 0;
        for (int r = 0; r < x.height(); ++r)
            for (int c = 0; c < x.width(); ++c) {
                if (nearEdge(c, r)) continue;
                const int v = x.constScanLine(r)[c];
                bool found = false;
                for (int dr = -1; dr <= 1 && !found; ++dr)
                    for (int dc = -1; dc <= 1 && !found; ++dc) {
                        const int rr = r + dr, cc = c + dc;
                        if (rr < 0 || cc < 0 || rr >= y.height() || cc >= y.width()) continue;
                        found = std::abs(v - int(y.constScanLine(rr)[cc])) <= 85;
                    }
                n += !found;
            }
        return n;
    };
    return unmatched(ga, gb) + unmatched(gb, ga);
}

TEST(frmPreView, EveryPageIsThePrintedPage) {
    struct Case {
        const char* name;
        int records, copies;
        bool collate, newPage, fillDown;
        int start;
    };
    const std::vector<Case> cases = {
        {"start cell 11", 30, 1, true, false, false, 11},
        {"3 copies a record", 20, 3, true, false, false, 1},
        {"new page per record", 4, 30, true, true, false, 5},
        {"fill down, by run", 17, 2, false, true, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogBench b;
        // A box and the record's name in every label.
        b.doc.Frames = {BlackBox(10, 8, 50, 12),
                        TextFrame(U("0{&굴림,14,bius,0}{#이름}"), 10, 24, 50, 10)};
        b.BindList(Lettered(c.records));
        b.options.Copies = qint16(c.copies);
        b.options.CollateByRecord = c.collate;
        b.options.NewPagePerRepeat = c.newPage;
        b.options.FillDown = c.fillDown;
        b.doc.SheetSettings.StartCell = qint16(c.start);
        CountRecordsToPrint(b.doc, &b.binding, b.options);
        PassResult printed;
        const QString pdf = b.PrintPdf(&printed);
        ASSERT_EQ(printed.outcome, PassOutcome::Done);
        const int pages = PdfPageCount(pdf);

        frmPreView w(b.session, false);
        EXPECT_EQ(w.PageCount(), pages);
        // From the last page back, so every page starts from a page start saved on the way.
        for (qint64 page = pages; page >= 1; --page) {
            SCOPED_TRACE(page);
            w.ShowPage(page);
            const QImage paper = RenderPdfPage(pdf, int(page), 96);
            ASSERT_EQ(paper.size(), w.PageImage().size());
            KeepPng(w.PageImage(), QStringLiteral("preview_%1_%2").arg(c.start).arg(page));
            KeepPng(paper, QStringLiteral("paper_%1_%2").arg(c.start).arg(page));
            // Glyphs hinted on the screen and not in the PDF stand up to two pixels apart: some
            // dozens of pixels of a page (one label's box alone is 8,700).
            EXPECT_LE(UnmatchedPixels(w.PageImage(), paper, b.doc.SheetSettings), 150);
            EXPECT_EQ(CellsInked(w.PageImage(), b.doc.SheetSettings, 96),
                      CellsInked(paper, b.doc.SheetSettings, 96));
        }
    }
}

// Fields the list lacks: one question a field when the preview opens, none on turning pages; the
// texts show "-데이터 없음-" as the question promises, in the preview as on paper. Declined, the
// preview does not show.
TEST(frmPreView, MissingFieldsAreAskedOnceAndShowAsPromised) {
    const QString style = U("0{&굴림,14,bius,0}");
    DialogBench b;
    b.doc.Frames = {TextFrame(style + U("{#이름} {#직위}"), 10, 8, 55, 10),
                    TextFrame(style + U("{#부서}{#전화}"), 10, 20, 55, 10)};
    b.BindList(Lettered(60));
    b.ui.answers = {Interaction::Answer::Yes, Interaction::Answer::Yes, Interaction::Answer::Yes};
    QImage missingPage;
    {
        frmPreView w(b.session, true);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(b.ui.shown.size(), 3u);
        EXPECT_EQ(b.ui.shown[0].text, wlGetText(7012, U("직위")) + U("\r\n") + wlGetText(7013) +
                                          U("\r\n") + wlGetText(7028));
        EXPECT_TRUE(b.ui.shown[2].text.contains(U("전화")));
        w.cmdPreView[2]->click();
        w.cmdPreView[3]->click();
        w.cmdPreView[1]->click();
        w.cmdPreView[0]->click();
        w.cboReduce->setCurrentText(QStringLiteral("75%"));
        w.cboReduce->setCurrentText(QStringLiteral("100%"));
        EXPECT_EQ(w.Page(), 1);
        EXPECT_EQ(b.ui.shown.size(), 3u);
        missingPage = w.PageImage();
        if (const QString dir = qEnvironmentVariable("TAVLO_SHOTS"); !dir.isEmpty())
            w.grab().save(dir + QStringLiteral("/frmPreView_missing_fields.png"));
    }

    // The same labels with the promised text typed in.
    const QString noData = U("-데이터 없음-");
    const auto frames = b.doc.Frames;
    b.doc.Frames = {TextFrame(style + U("{#이름} ") + noData, 10, 8, 55, 10),
                    TextFrame(style + noData + noData, 10, 20, 55, 10)};
    b.ui.shown.clear();
    {
        frmPreView typed(b.session, true);
        EXPECT_TRUE(b.ui.shown.empty());
        EXPECT_EQ(typed.PageImage(), missingPage);
    }

    // On paper too.
    b.doc.Frames = frames;
    b.ui.answers = {Interaction::Answer::Yes, Interaction::Answer::Yes, Interaction::Answer::Yes};
    PassResult printed;
    const QString pdf = b.PrintPdf(&printed);
    ASSERT_EQ(printed.outcome, PassOutcome::Done);
    QString text;
    // Letters and dashes only: the spaces come out of pdftotext as control characters.
    for (const PdfWord& word : PdfWords(pdf, 1))
        for (const QChar c : word.text)
            if (c.isLetter() || c == u'-') text += c;
    EXPECT_TRUE(text.startsWith(U("A-데이터없음-B-데이터없음-"))) << text.toStdString();
    EXPECT_EQ(text.count(U("데이터없음")), 24 * 3);  // three in each label of the sheet

    // No: one question, and the preview does not show.
    b.ui.shown.clear();
    b.ui.answers = {Interaction::Answer::No};
    frmPreView declined(b.session, true);
    EXPECT_EQ(b.ui.shown.size(), 1u);
    EXPECT_EQ(declined.ShowModal(), PrintStep::None);
    EXPECT_EQ(b.ui.shown.size(), 1u);
    EXPECT_FALSE(declined.isVisible());
}

}  // namespace

// The print dialog and the preview (when not maximised) open within the screen, a size stored on
// a larger screen notwithstanding, and again where they were left.
TEST(frmPreView, ItAndThePrintDialogOpenWithinTheScreenAndWhereTheyWereLeft) {
    DialogBench b;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* key;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"frmPrint", [&] { return std::unique_ptr<QDialog>(new frmPrint(b.session)); }},
        {"frmPreView", [&] { return std::unique_ptr<QDialog>(new frmPreView(b.session, true)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        b.settings.Write(QStringLiteral("Window"), QLatin1String(c.key),
                         QStringLiteral("-50,-40,3000,2000"));
        QRect left;
        {
            auto w = c.make();
            w->show();
            QApplication::processEvents();
            const QRect opened = w->frameGeometry();
            EXPECT_TRUE(available.contains(opened)) << opened.width() << "x" << opened.height();
            w->setGeometry(QRect(available.topLeft() + QPoint(30, 20),
                                 w->minimumSizeHint().expandedTo(QSize(420, 360))));
            QApplication::processEvents();
            left = w->frameGeometry();
            w->close();
        }
        auto w = c.make();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->frameGeometry(), left);
        w->close();
    }
}
