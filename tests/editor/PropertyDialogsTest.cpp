// The property dialogs of the design window: the colour picker, the shape and line dialog, the
// text properties dialog, the object edit by frame kind and the default text font. Each dialog
// changes exactly the fields it names, with one undo snapshot; Cancel changes nothing.

#include "ProgramContext.h"
#include "ScriptedInteraction.h"
#include "app/Messages.h"
#include "document/FrameFields.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmColorPicker.h"
#include "editor/frmDesign.h"
#include "editor/frmPropLine.h"
#include "editor/frmPropText.h"
#include "render/barcode/SymbologyTable.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

namespace {

// Runs `step` once the event loop of a modal call is running.
void soon(std::function<void()> step) {
    QTimer::singleShot(0, qApp, std::move(step));
}

void shoot(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The modal dialog of type D that is showing now.
template <typename D>
D* dialog() {
    return qobject_cast<D*>(QApplication::activeModalWidget());
}

FrameRecord frame(qint16 type, const QString& cont = {}, qint16 tag = 0) {
    FrameRecord f;
    f.Type = type;
    f.Left = 300;
    f.Top = 300;
    f.Width = 2400;
    f.Height = 900;
    f.Cont = cont;
    f.Tag = tag;
    return f;
}

struct AnsweringDialogs : FrameDialogs {
    std::optional<FrameRecord> barcode;  // the dialog's result; Cancel when empty
    QString postCode;
    bool picture = false;
    int asked = 0;
    bool GetBarCode(FrameRecord& f) override {
        ++asked;
        if (!barcode) return false;
        f = *barcode;
        return true;
    }
    QString GetPostCode() override { return {}; }
    QString EditPostCode(const QString&) override {
        ++asked;
        return postCode;
    }
    std::optional<SerialCode> GetSerialNum() override { return std::nullopt; }
    QString GetDateTime() override { return {}; }
    // The picture dialog chooses `picturePath` when `picture` is set.
    QString picturePath;
    QString OpenPic(qint16&, QString& cont, int, bool) override {
        ++asked;
        if (!picture) return {};
        cont = picturePath;
        return QStringLiteral("File");
    }
};

// The design window over a few frames, its frame dialogs answered by the test.
struct Window {
    ProgramContext ctx;
    LabelDocument doc;
    AnsweringDialogs dialogs;
    frmDesign w{doc, ctx.env, ctx.settings, ctx.recent, ctx.ui};

    explicit Window(std::vector<FrameRecord> frames) {
        ctx.env.NoLoadMode = true;
        w.FitOpenedDesigns = false;  // the gestures aim at pixels of 100 %
        w.StartUp(nullptr, false);
        doc.Frames = std::move(frames);
        w.SetDesign();
        w.SetFrameDialogs(&dialogs);
        w.resize(900, 640);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        doc.DesignChanged = false;
    }
    DesignEditor& ed() { return w.Editor(); }
    void select(int i) {
        ed().SelectOnly(i);
        w.picWork->ShowPropertyBar();
    }
    // Undo steps are one deep: true when undo brings back `before`.
    bool undoRestores(int i, const FrameRecord& before) {
        if (!ed().mTakeUndo()) return false;
        const FrameRecord& f = doc.Frames[size_t(i)];
        return f.Tag == before.Tag && f.Tag2 == before.Tag2 && f.Tag3 == before.Tag3 &&
               f.Cont == before.Cont && f.ColorB == before.ColorB && f.ColorF == before.ColorF;
    }
};

}  // namespace

TEST(frmColorPicker, SwatchesMarkerAndEveryWayToClose) {
    ScriptedInteraction ui;
    frmColorPicker picker(ui);
    const auto& colors = frmColorPicker::SwatchColors();
    EXPECT_EQ(colors[9], QColor(0xFF, 0x63, 0x18));
    EXPECT_EQ(colors[39], QColor(Qt::white));
    // 180-twip swatches 270 twips apart, from 90 twips.
    EXPECT_EQ(picker.SwatchRect(0), QRect(6, 6, 12, 12));
    EXPECT_EQ(picker.SwatchRect(13), QRect(6 + 5 * 18, 6 + 18, 12, 12));

    // A click on a swatch returns it; the marker starts behind the given colour.
    soon([&] {
        EXPECT_EQ(picker.MarkerIndex(), 13);
        EXPECT_TRUE(picker.MarkerRect().contains(picker.SwatchRect(13)));
        shoot(picker, QStringLiteral("color-picker"));
        QTest::mouseMove(&picker, picker.SwatchRect(20).center());
        EXPECT_EQ(picker.MarkerIndex(), 20);
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.SwatchRect(20).center());
    });
    EXPECT_EQ(picker.GetColor(QColor(0, 0, 255), QPoint(40, 40)), colors[20]);
    EXPECT_FALSE(picker.isVisible());

    // Esc gives back the colour it was given; a colour not among the swatches has no marker.
    soon([&] {
        EXPECT_EQ(picker.MarkerIndex(), -1);
        QTest::keyClick(&picker, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.GetColor(QColor(1, 2, 3), QPoint(40, 40)), QColor(1, 2, 3));
    EXPECT_FALSE(picker.Choice());

    // Cancel in the system dialog leaves the picker open; its OK returns that colour.
    ui.colors = {std::nullopt, QColor(10, 20, 30)};
    soon([&] {
        picker.cmdUserColor->click();
        EXPECT_TRUE(picker.IsOpen());
        picker.cmdUserColor->click();
    });
    EXPECT_EQ(picker.GetColor(QColor(Qt::red), QPoint(40, 40)), QColor(10, 20, 30));
    ASSERT_EQ(ui.colorsAsked.size(), 2u);
    EXPECT_EQ(ui.colorsAsked[0], QColor(Qt::red));

    // The current-colour box returns the current colour as a choice.
    soon([&] { QTest::mouseClick(picker.picCurrent, Qt::LeftButton); });
    EXPECT_EQ(picker.ChooseColor(QColor(Qt::red), QPoint(40, 40)), QColor(Qt::red));

    // Another window taking the activation closes it without a choice.
    QWidget other;
    other.resize(100, 100);
    other.show();
    picker.Open(QColor(Qt::green), QPoint(300, 300));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    other.activateWindow();
    QTRY_VERIFY(!picker.IsOpen());
    EXPECT_FALSE(picker.Choice());
}

// The shape dialog edits exactly style, width, colours and the ratio; one undo step; Cancel and the
// ratio messages leave the frame alone.
TEST(frmPropLine, ObjectEditOfShapes) {
    FrameRecord round = frame(kFrameRoundRect, QStringLiteral("15"), kShapeFilled);
    round.Tag2 = 2;
    round.Tag3 = kPenDash;
    round.ColorB = 0x0000FF;
    round.ColorF = 0xC0FFC0;
    Window t({round, frame(kFrameLine, {}, kLineFalling)});
    t.w.ChooseColorBelow = [](const QColor&, const QPoint&) { return QColor(0, 128, 0); };

    // Cancel: nothing changes.
    t.select(0);
    soon([] { dialog<frmPropLine>()->cmdCancel->click(); });
    t.w.mnu_Info->trigger();
    EXPECT_FALSE(t.doc.DesignChanged);
    EXPECT_FALSE(t.ed().CanUndo());

    // Ratio 0, then "abc", then 40 with a plain square and width 5 and a green line colour.
    std::vector<QString> ratioAfterMessage;
    soon([&] {
        frmPropLine* d = dialog<frmPropLine>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->cboStyle->currentIndex(), 2);
        EXPECT_EQ(d->cboStyle->count(), 4);
        EXPECT_TRUE(d->picFillColor->isVisible());
        EXPECT_EQ(d->txtRoundRadius->text(), QStringLiteral("15"));
        shoot(*d, QStringLiteral("prop-line-round"));
        for (const char* typed : {"0", "abc"}) {
            d->txtRoundRadius->setText(QString::fromLatin1(typed));
            d->cmdOK->click();
            ratioAfterMessage.push_back(d->txtRoundRadius->text());
        }
        d->cboStyle->setCurrentIndex(1);
        EXPECT_FALSE(d->picFillColor->isVisible());  // no "(채우기)" in the entry
        d->cboLineWidth->setCurrentIndex(4);
        d->picLineColor->click();
        d->txtRoundRadius->setText(QStringLiteral("40"));
        d->cmdOK->click();
    });
    t.w.EditObject();
    ASSERT_EQ(t.ctx.ui.shown.size(), 2u);
    EXPECT_EQ(t.ctx.ui.shown[0].text, wlGetText(5077));
    EXPECT_EQ(t.ctx.ui.shown[1].text, wlGetText(5076));
    EXPECT_EQ(ratioAfterMessage,
              (std::vector<QString>{QStringLiteral("20"), QStringLiteral("20")}));
    const FrameRecord& f = t.doc.Frames[0];
    EXPECT_EQ(f.Tag, kShapeSquare);
    EXPECT_EQ(PenWidth(f), 5);
    EXPECT_EQ(PenStyleOf(f), kPenDash);
    EXPECT_EQ(f.ColorB, 0x008000);
    EXPECT_EQ(f.ColorF, 0xC0FFC0);
    EXPECT_EQ(f.Cont, QStringLiteral("40"));
    EXPECT_TRUE(t.doc.DesignChanged);
    EXPECT_TRUE(t.undoRestores(0, round));

    // A line: the four directions, no fill swatch, no ratio; from the frame menu's edit entry.
    t.select(1);
    soon([&] {
        frmPropLine* d = dialog<frmPropLine>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->cboStyle->itemText(3), wlGetText(2160));
        EXPECT_FALSE(d->picFillColor->isVisible());
        EXPECT_FALSE(d->lblFillColor->isEnabled());
        EXPECT_FALSE(d->fraRound->isVisible());
        shoot(*d, QStringLiteral("prop-line-line"));
        d->cboStyle->setCurrentIndex(3);
        d->cmdOK->click();
    });
    t.w.ShowFrameMenu();
    auto* edit = t.w.popFrame->findChild<QAction*>(QStringLiteral("pop_Edit"));
    t.w.popFrame->hide();
    ASSERT_TRUE(edit && edit->isEnabled());
    edit->trigger();
    EXPECT_EQ(LineDirectionOf(t.doc.Frames[1]), kLineVertical);
    EXPECT_EQ(t.doc.Frames[1].Cont, QString());
}

// Barcodes and pictures are edited on a copy (Cancel keeps the frame, OK replaces it after one
// undo snapshot); postal barcodes take the dialog's content; a text opens the box. A double click
// on the work area does the same.
TEST(ObjectEdit, DispatchByKind) {
    Window t({frame(kFrameBarcode, QStringLiteral("굴림,10,123")),
              frame(kFramePostCode, QStringLiteral("123-456")),
              frame(kFramePicture, QStringLiteral("old.png"), 1),
              frame(kFrameText, QStringLiteral("0{&굴림,10,bius,0}가"))});
    const std::vector<FrameRecord> before = t.doc.Frames;
    for (int i = 0; i < 3; ++i) {
        t.select(i);
        t.w.EditObject();  // every dialog cancelled
    }
    EXPECT_EQ(t.dialogs.asked, 3);
    EXPECT_FALSE(t.doc.DesignChanged);
    EXPECT_FALSE(t.ed().CanUndo());

    FrameRecord edited = before[0];
    edited.Tag = 11;
    edited.Cont = QStringLiteral("굴림,12,880123456789");
    t.dialogs.barcode = edited;
    t.dialogs.postCode = QStringLiteral("654-321");
    QTemporaryDir dir;
    t.dialogs.picturePath = dir.filePath(QStringLiteral("new.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(t.dialogs.picturePath));
    t.dialogs.picture = true;
    struct Case {
        int frame;
        QString cont;
    } cases[] = {{0, edited.Cont}, {1, QStringLiteral("654-321")}, {2, t.dialogs.picturePath}};
    for (const Case& c : cases) {
        t.select(c.frame);
        t.doc.DesignChanged = false;
        t.w.EditObject();
        EXPECT_EQ(t.doc.Frames[size_t(c.frame)].Cont, c.cont) << c.frame;
        EXPECT_TRUE(t.doc.DesignChanged) << c.frame;
        EXPECT_TRUE(t.undoRestores(c.frame, before[size_t(c.frame)])) << c.frame;
    }

    // A double click on the postal barcode edits it; one on the text frame opens the box.
    t.doc.Frames[1].Top = 1500;
    t.dialogs.postCode = QStringLiteral("111-222");
    t.select(3);
    // As the window system sends it: the first click selects, the second comes as a double click.
    auto doubleClick = [&](QPointF twips) {
        const QPoint at = t.w.picWork->ToPixels(twips).toPoint();
        QTest::mouseClick(t.w.picWork, Qt::LeftButton, {}, at);
        QTest::mouseDClick(t.w.picWork, Qt::LeftButton, {}, at);
    };
    doubleClick({1000, 1900});
    EXPECT_EQ(t.doc.Frames[1].Cont, QStringLiteral("111-222"));
    EXPECT_FALSE(t.w.picWork->IsTextBoxOpen());
    doubleClick({1000, 600});
    EXPECT_TRUE(t.w.picWork->IsTextBoxOpen());
    EXPECT_EQ(t.w.picWork->TextFrame(), 3);
}

// With the box closed the dialog shows the frame's own markup (mixed values as mixed) and applies
// only what was changed: underline set on both runs, their fonts, sizes and bold kept.
TEST(frmPropText, ClosedBoxAppliesOnlyTheChangedValues) {
    const QString two = QStringLiteral("0{&굴림,10,bius,0}가\n2{&바탕,14,Bius,255}나");
    Window t({frame(kFrameText, two), frame(kFrameRect)});
    t.select(1);
    for (QAction* a : {t.w.mnu_Align, t.w.mnu_Rotate, t.w.mnu_Font}) EXPECT_FALSE(a->isEnabled());
    t.w.ShowTextProperties(2);  // not a text frame: nothing opens
    t.select(0);
    for (QAction* a : {t.w.mnu_Align, t.w.mnu_Rotate, t.w.mnu_Font}) EXPECT_TRUE(a->isEnabled());

    // Cancel changes nothing.
    soon([] { dialog<frmPropText>()->cmdCancel->click(); });
    t.w.mnu_Font->trigger();
    EXPECT_EQ(t.doc.Frames[0].Cont, two);
    EXPECT_FALSE(t.ed().CanUndo());

    const QString sizeBefore = t.w.tbFont->cboFontSize->currentText();
    soon([&] {
        frmPropText* d = dialog<frmPropText>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->tabProp->currentIndex(), 2);
        EXPECT_EQ(d->cboFont->currentIndex(), -1);
        EXPECT_EQ(d->cboSize->currentText(), QString());
        EXPECT_EQ(d->cboStyle->currentIndex(), -1);
        EXPECT_EQ(d->chkUnderline->checkState(), Qt::Unchecked);
        EXPECT_EQ(d->cboColor->currentIndex(), -1);  // black and red
        d->chkUnderline->click();
        d->cmdOK->click();
    });
    t.w.mnu_Font->trigger();
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,10,biUs,0}가\n2{&바탕,14,BiUs,255}나"));
    EXPECT_TRUE(t.doc.DesignChanged);
    // The toolbar carries what was applied, and only that.
    EXPECT_EQ(t.w.tbFont->Value(QStringLiteral("keyUnderLine")), 1);
    EXPECT_EQ(t.w.tbFont->Value(QStringLiteral("keyBold")), 0);
    EXPECT_EQ(t.w.tbFont->cboFontSize->currentText(), sizeBefore);
    EXPECT_TRUE(t.undoRestores(0, frame(kFrameText, two)));
    t.select(0);

    // Alignment and rotation pages: centred, wrapped, bottom, 45 degrees in one step.
    soon([&] {
        frmPropText* d = dialog<frmPropText>();
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->optAlign[0]->isChecked() || d->optAlign[1]->isChecked() ||
                     d->optAlign[2]->isChecked());  // left and centre paragraphs
        d->optAlign[1]->click();
        d->chkWrap->click();
        d->optVAlign[2]->click();
        d->tabProp->setCurrentIndex(1);
        d->optDegree[4]->click();
        EXPECT_TRUE(d->txtDegree->isEnabled());
        d->txtDegree->setText(QStringLiteral("400"));
        d->cmdOK->click();  // refused: too large, back to "0"
        EXPECT_EQ(d->txtDegree->text(), QStringLiteral("0"));
        d->txtDegree->setText(QStringLiteral("45"));
        d->cmdOK->click();
    });
    t.ctx.ui.shown.clear();
    t.w.mnu_Align->trigger();
    ASSERT_EQ(t.ctx.ui.shown.size(), 1u);
    EXPECT_EQ(t.ctx.ui.shown[0].text, wlGetText(5079));
    const FrameRecord& f = t.doc.Frames[0];
    EXPECT_EQ(f.Cont, QStringLiteral("2{&굴림,10,bius,0}가\n2{&바탕,14,Bius,255}나"));
    EXPECT_TRUE(TextWraps(f));
    EXPECT_EQ(TextVerticalAlignment(f), kAlignBottom);
    EXPECT_EQ(TextRotation(f), 45);
    EXPECT_TRUE(t.undoRestores(0, frame(kFrameText, two)));
}

// With the box open the font page styles the box's selection; the colour "기타" asks the system
// dialog, whose Cancel keeps the colour.
TEST(frmPropText, OpenBoxStylesTheSelection) {
    Window t({frame(kFrameText, QStringLiteral("0{&굴림,10,bius,0}가나다"))});
    t.select(0);
    t.w.picWork->StartTextEdit();
    ASSERT_TRUE(t.w.picWork->IsTextBoxOpen());
    QTextCursor c = t.w.picWork->rtfInput->textCursor();
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    t.w.picWork->rtfInput->setTextCursor(c);
    t.ctx.ui.colors = {std::nullopt, QColor(0, 0, 200)};
    soon([&] {
        frmPropText* d = dialog<frmPropText>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->cboFont->placeholderText(), QStringLiteral("굴림"));  // not installed
        EXPECT_EQ(d->cboSize->currentText(), QStringLiteral("10"));
        d->cboStyle->setCurrentIndex(1);  // bold
        d->cboColor->setCurrentIndex(8);
        Q_EMIT d->cboColor->activated(8);  // Cancel: black stays
        EXPECT_EQ(d->cboColor->currentIndex(), 0);
        Q_EMIT d->cboColor->activated(8);
        d->cmdOK->click();
    });
    t.w.mnu_Font->trigger();
    ASSERT_TRUE(t.w.picWork->IsTextBoxOpen());
    // The box's own menu opens the dialog at the page of its entry; Cancel keeps the box open.
    int page = -1;
    soon([&] {
        page = dialog<frmPropText>()->tabProp->currentIndex();
        dialog<frmPropText>()->cmdCancel->click();
    });
    Q_EMIT t.w.picWork->textPropertiesRequested(1);
    EXPECT_EQ(page, 1);
    ASSERT_TRUE(t.w.picWork->IsTextBoxOpen());
    t.w.picWork->EndRtfInput();
    EXPECT_EQ(t.doc.Frames[0].Cont,
              QStringLiteral("0{&굴림,10,bius,0}가{&굴림,10,Bius,13107200}나다"));
}

// The dialogs as their users see them. TAVLO_SCREENSHOT_DIR keeps the pictures (run once more
// with QT_SCALE_FACTOR=2 for 200 %).
TEST(frmPropText, LooksOnEveryPage) {
    ScriptedInteraction ui;
    frmPropText d(ui, {QStringLiteral("NanumGothic"), QStringLiteral("NanumMyeongjo")},
                  {QStringLiteral("10"), QStringLiteral("12")});
    TextProperties v;
    v.FontName = QStringLiteral("NanumGothic");
    v.SizeText = QStringLiteral("12");
    v.Bold = 1;
    v.Angle = 30;
    v.Color = 0x0000FF;
    d.Fill(0, v);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    for (int page = 0; page < 3; ++page) {
        d.tabProp->setCurrentIndex(page);
        shoot(d, QStringLiteral("prop-text-%1").arg(page));
    }
    EXPECT_TRUE(d.optDegree[4]->isChecked());
    EXPECT_EQ(d.txtDegree->text(), QStringLiteral("30"));
    // The preview is painted by the text painter: ink in the box, turned text included.
    const QImage img = d.picRotate->grab().toImage();
    int ink = 0;
    for (int y = 5; y < img.height() - 5; ++y)
        for (int x = 5; x < img.width() - 5; ++x) ink += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50);
    // Turned to any angle, the sample stays whole inside the box: no ink touches its edge.
    for (int angle : {30, 60, 135, 210, 300}) {
        d.picRotate->SetAngle(angle);
        const QImage turned = d.picRotate->grab().toImage();
        int edge = 0;
        for (int y = 1; y < turned.height() - 1; ++y)
            for (int x = 1; x < turned.width() - 1; ++x) {
                const bool nearEdge =
                    x < 4 || y < 4 || x >= turned.width() - 4 || y >= turned.height() - 4;
                edge += nearEdge && qGray(turned.pixel(x, y)) < 128;
            }
        EXPECT_EQ(edge, 0) << angle;
    }
    EXPECT_EQ(d.lblSample->font().family(), QStringLiteral("NanumGothic"));
    EXPECT_TRUE(d.lblSample->font().bold());
}

// "기본 글꼴 지정...": the font dialog starts at the default text font; OK sets it (size rounded),
// new texts start in it, and the settings keep it; Cancel changes nothing.
TEST(DefaultFont, ChosenKeptAndUsedByNewTexts) {
    Window t({frame(kFrameText)});
    Interaction::FontChoice chosen;
    chosen.name = QStringLiteral("NanumGothic");
    chosen.size = 15.6;
    chosen.bold = true;
    chosen.underline = true;
    chosen.color = QColor(255, 0, 0);
    t.ctx.ui.fonts = {std::nullopt, chosen};
    t.w.mnuSetDFont->trigger();
    ASSERT_EQ(t.ctx.ui.fontsAsked.size(), 1u);
    EXPECT_EQ(t.ctx.ui.fontsAsked[0].size, 12);
    EXPECT_EQ(t.w.picWork->DefaultText.FontSize, 12);
    t.w.mnuSetDFont->trigger();
    const TextStyle& d = t.w.picWork->DefaultText;
    EXPECT_EQ(d.FontName, QStringLiteral("NanumGothic"));
    EXPECT_EQ(d.FontSize, 16);
    EXPECT_TRUE(d.Bold && d.Underline && !d.Italic);
    EXPECT_EQ(d.Color, 0x0000FF);

    t.select(0);
    t.w.picWork->StartTextEdit();
    QTest::keyClicks(t.w.picWork->rtfInput, QStringLiteral("ab"));
    t.w.picWork->EndRtfInput();
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&NanumGothic,16,BiUs,255}ab"));
    t.doc.DesignChanged = false;
    t.w.close();
    const Settings::ViewFont kept = Settings::ViewFont::Load(t.ctx.settings);
    EXPECT_EQ(kept.name, QStringLiteral("NanumGothic"));
    EXPECT_EQ(kept.size, 16);
    EXPECT_EQ(kept.style, 2 + 8);
    EXPECT_EQ(kept.color, 0x0000FF);
}

// The band's barcode boxes: the symbology (options refitted and cleared), the text font and size
// in the content (the data keeps its own commas), each one undo step.
TEST(PropertyBand, BarcodeSymbologyAndFont) {
    FrameRecord code39 = frame(kFrameBarcode, QStringLiteral("굴림,10,A,B"), kCode39);
    code39.Tag2 = 1 + 2 + 4;
    Window t({code39});
    t.w.show();
    t.select(0);
    PropertyBand* band = t.w.tbProperty;
    EXPECT_EQ(band->cboStyle->count(), kSymbologyCount);
    EXPECT_EQ(band->cboStyle->currentIndex(), kCode39);
    EXPECT_EQ(band->chkBCProp->text(), wlGetText(7033));
    EXPECT_TRUE(band->chkBCProp2->isVisible());
    EXPECT_EQ(band->cboBcdFontSize->currentText(), QStringLiteral("10"));
    shoot(t.w, QStringLiteral("band-barcode"));

    auto choose = [](QComboBox* box, int index) {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    };
    choose(band->cboStyle, kEan13Plus5);
    const FrameRecord& f = t.doc.Frames[0];
    EXPECT_EQ(BarcodeSymbology(f), kEan13Plus5);
    EXPECT_EQ(BarcodeOptionBits(f), 1);
    EXPECT_EQ(band->chkBCProp->text(), wlGetText(7035));
    EXPECT_FALSE(band->chkBCProp2->isVisible());
    EXPECT_TRUE(t.undoRestores(0, code39));

    t.select(0);
    const auto cont = [&] { return t.doc.Frames[0].Cont; };  // undo swaps the frame list
    const int nanum = band->cboBcdFont->findText(QStringLiteral("NanumGothic"));
    ASSERT_GE(nanum, 0);
    choose(band->cboBcdFont, nanum);
    EXPECT_EQ(cont(), QStringLiteral("NanumGothic,10,A,B"));
    band->cboBcdFontSize->setEditText(QStringLiteral("1e6"));
    Q_EMIT band->cboBcdFontSize->activated(0);
    ASSERT_EQ(t.ctx.ui.shown.size(), 1u);
    EXPECT_EQ(t.ctx.ui.shown[0].title, wlGetText(2122));
    EXPECT_EQ(cont(), QStringLiteral("NanumGothic,10,A,B"));
    band->cboBcdFontSize->setEditText(QStringLiteral("14"));
    Q_EMIT band->cboBcdFontSize->activated(0);
    EXPECT_EQ(cont(), QStringLiteral("NanumGothic,14,A,B"));
    // Two-dimensional rows: QR codes start at level M (its option bits hidden and kept when the
    // text position changes); Data Matrix offers its rectangle; a row of a later version shows no
    // symbology.
    choose(band->cboStyle, kQrCode);
    EXPECT_EQ(BarcodeOptionBits(t.doc.Frames[0]), 1 + 2 * kEccM);
    EXPECT_FALSE(band->chkBCProp->isVisible());
    choose(band->cboTextPos, 2);
    EXPECT_EQ(BarcodeOptionBits(t.doc.Frames[0]), 2 * kEccM);
    choose(band->cboStyle, kDataMatrix);
    EXPECT_TRUE(band->chkBCProp->isVisible());
    EXPECT_EQ(band->chkBCProp->text(), wlGetText(2544));
    FrameRecord& later = t.doc.Frames[0];
    SetBarcodeFields(later, kSymbologyCount + 3, BarcodeOptionBits(later),
                     BarcodeOrientation(later));
    t.select(0);
    t.w.tbProperty->ShowPropertyBar();
    EXPECT_EQ(band->cboStyle->currentIndex(), -1);
}
