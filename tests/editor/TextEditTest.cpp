// The in-place text box on the work area: typed (and composed) text stored as markup, tokens kept
// whole by keys, mouse, clipboard and input method, and the focus rule that closes it.

#include "ScriptedInteraction.h"
#include "TestPaths.h"
#include "app/Messages.h"
#include "app/ProgramEnvironment.h"
#include "app/RecentFiles.h"
#include "app/SettingsStore.h"
#include "document/LabelDocument.h"
#include "editor/DesignCanvas.h"
#include "editor/FontToolbar.h"
#include "editor/PropertyBand.h"
#include "editor/RtfInput.h"
#include "editor/core/DesignEditor.h"
#include "editor/frmDesign.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

FrameRecord frame(qint16 type, float left, float top, float width, float height,
                  const QString& cont = {}) {
    FrameRecord f;
    f.Type = type;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    f.Cont = cont;
    return f;
}

struct AnsweringDialogs : FrameDialogs {
    std::optional<SerialCode> edited;
    std::optional<SerialCode> asked;
    bool GetBarCode(FrameRecord&) override { return false; }
    QString GetPostCode() override { return {}; }
    std::optional<SerialCode> GetSerialNum() override { return std::nullopt; }
    QString GetDateTime() override { return {}; }
    std::optional<SerialCode> EditSerialNum(const SerialCode& code) override {
        asked = code;
        return edited;
    }
};

const QString kTokenText = QStringLiteral("0{&굴림,10,bius,0}ab{#이름}cd");

struct Window {
    TempProgramFolder folder;
    ProgramEnvironment env = folder.environment();
    SettingsStore settings{folder.file(QStringLiteral("settings.ini"))};
    RecentFiles recent;
    ScriptedInteraction ui;
    LabelDocument doc;
    AnsweringDialogs dialogs;
    frmDesign w{doc, env, settings, recent, ui};

    explicit Window(std::vector<FrameRecord> frames) {
        env.NoLoadMode = true;
        w.StartUp(nullptr, false);
        doc.Frames = std::move(frames);
        w.SetDesign();
        w.SetFrameDialogs(&dialogs);
        w.resize(900, 640);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    DesignEditor& ed() { return w.Editor(); }
    DesignCanvas* canvas() { return w.picWork; }
    RtfInput* box() { return w.picWork->rtfInput; }
    // Frame `i` made current and opened in the box.
    void open(int i) {
        ed().SelectOnly(i);
        canvas()->StartTextEdit();
        ASSERT_TRUE(canvas()->IsTextBoxOpen());
        ASSERT_TRUE(box()->isVisible());
    }
    void caret(int pos, int anchor = -1) {
        QTextCursor c = box()->textCursor();
        c.setPosition(anchor < 0 ? pos : anchor);
        if (anchor >= 0) c.setPosition(pos, QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }
    int pos() { return box()->textCursor().position(); }
    QString text() { return box()->PlainText(); }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(box(), Qt::Key(k), mods); }
    void commit(const QString& s) {
        QInputMethodEvent e;
        e.setCommitString(s);
        QApplication::sendEvent(box(), &e);
    }
    void clickBox(int textPos, Qt::MouseButton button = Qt::LeftButton) {
        QTextCursor c(box()->document());
        c.setPosition(textPos);
        const QPoint p = box()->cursorRect(c).center() + QPoint(1, 0);
        QTest::mouseClick(box()->viewport(), button, {}, p);
    }
};

}  // namespace

TEST(TextEdit, KoreanCommittedTextStyledAndStoredAsMarkup) {
    Window t({frame(kFrameText, 300, 300, 3000, 900)});
    t.canvas()->DefaultText.FontName = QStringLiteral("굴림");
    t.canvas()->DefaultText.FontSize = 12;
    t.doc.DesignChanged = false;
    t.open(0);
    // Composition shows nothing yet; only the commits enter the text.
    QInputMethodEvent pre(QStringLiteral("하"), {});
    QApplication::sendEvent(t.box(), &pre);
    EXPECT_EQ(t.text(), QString());
    t.commit(QStringLiteral("안녕 "));
    t.commit(QStringLiteral("한글"));
    EXPECT_EQ(t.text(), QStringLiteral("안녕 한글"));

    // "한글" bold, red, 14 pt from the font toolbar; the box stays open while the focus is there.
    FontToolbar* tb = t.w.tbFont;
    tb->ChooseColor = [](const QColor&, const QPoint&) { return QColor(255, 0, 0); };
    t.caret(5, 3);
    QLineEdit* size = tb->cboFontSize->lineEdit();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("14"));
    QTest::keyClick(size, Qt::Key_Return);
    QTest::mouseClick(tb->Button(QStringLiteral("keyBold")), Qt::LeftButton);
    QTest::mouseClick(tb->Button(QStringLiteral("keyColor")), Qt::LeftButton);
    EXPECT_TRUE(t.canvas()->IsTextBoxOpen());

    // A click on the work area ends editing and stores the markup.
    QTest::mouseClick(t.canvas(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(t.canvas()->IsTextBoxOpen());
    EXPECT_FALSE(t.box()->isVisible());
    EXPECT_EQ(t.doc.Frames[0].Cont,
              QStringLiteral("0{&굴림,12,bius,0}안녕 {&굴림,14,Bius,255}한글"));
    EXPECT_TRUE(t.doc.DesignChanged);
}

TEST(TextEdit, EmptyFrameStartsInTheDefaultFontAtTheZoom) {
    Window t({frame(kFrameText, 300, 300, 3000, 900)});
    t.canvas()->DefaultText.FontName = QStringLiteral("굴림");
    t.canvas()->DefaultText.FontSize = 12;
    t.canvas()->DefaultText.Italic = true;
    t.ed().State.Zoom = 2.0;
    t.open(0);
    EXPECT_DOUBLE_EQ(t.box()->currentCharFormat().fontPointSize(), 24);
    t.key(Qt::Key_A);
    t.canvas()->EndRtfInput();
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,12,bIus,0}a"));
}

TEST(TextEdit, KeysNeverCutAToken) {
    Window t({frame(kFrameText, 300, 300, 3000, 900, kTokenText)});
    t.open(0);
    const QString whole = QStringLiteral("ab{#이름}cd");
    ASSERT_EQ(t.text(), whole);

    // Backspace after a token and Delete before one do nothing.
    t.caret(7);
    t.key(Qt::Key_Backspace);
    t.caret(2);
    t.key(Qt::Key_Delete);
    t.caret(7);
    t.key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(t.text(), whole);

    // The arrows jump over the token; Shift+arrows take it whole and leave it whole.
    t.caret(7);
    t.key(Qt::Key_Left);
    EXPECT_EQ(t.pos(), 2);
    t.key(Qt::Key_Right);
    EXPECT_EQ(t.pos(), 7);
    t.caret(1);
    t.key(Qt::Key_Right, Qt::ShiftModifier);
    t.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(t.box()->textCursor().selectedText(), QStringLiteral("b{#이름}"));
    t.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(t.box()->textCursor().selectedText(), QStringLiteral("b"));

    // Typing, Delete, Cut and a committed composition over a selection that cuts the token.
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"type", [&] { t.key(Qt::Key_X); }},
        {"delete", [&] { t.key(Qt::Key_Delete); }},
        {"cut", [&] { t.key(Qt::Key_X, Qt::ControlModifier); }},
        {"enter", [&] { t.key(Qt::Key_Return); }},
        {"commit", [&] { t.commit(QStringLiteral("가")); }},
    };
    for (const Step& s : steps) {
        t.caret(5, 1);  // "b{#이" — ends inside the token
        s.act();
        EXPECT_EQ(t.text(), whole) << s.what;
    }
    // Braces typed are refused with the message; nothing is inserted.
    t.caret(0);
    QTest::keyClick(t.box(), Qt::Key_BraceLeft, Qt::ShiftModifier);
    EXPECT_EQ(t.text(), whole);
    ASSERT_FALSE(t.ui.shown.empty());
    ASSERT_FALSE(wlGetText(2127).isEmpty());
    EXPECT_EQ(t.ui.shown.back().text, wlGetText(2127));
    EXPECT_EQ(t.ui.shown.back().title, wlGetText(2128));

    // Home/End and the like never leave the caret inside: it goes to the token's end.
    t.caret(4);
    t.box()->KeepTokensWhole();
    EXPECT_EQ(t.pos(), 7);

    // A click inside the token selects it whole, and Delete then removes it whole.
    t.clickBox(5);
    EXPECT_EQ(t.box()->textCursor().selectedText(), QStringLiteral("{#이름}"));
    t.key(Qt::Key_Delete);
    EXPECT_EQ(t.text(), QStringLiteral("abcd"));
}

TEST(TextEdit, OutsideTextLosesItsBraces) {
    Window t({frame(kFrameText, 300, 300, 3000, 900, kTokenText)});
    t.open(0);
    t.caret(9);
    t.commit(QStringLiteral("{가}"));
    EXPECT_EQ(t.text(), QStringLiteral("ab{#이름}cd가"));

    // A pasted "{#x" would swallow the rest of the text as an open token.
    auto* plain = new QMimeData;
    plain->setText(QStringLiteral("{#x"));
    QGuiApplication::clipboard()->setMimeData(plain);
    t.caret(0);
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.text(), QStringLiteral("#xab{#이름}cd가"));

    // Rich text keeps its styles and loses its braces.
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>굵{게}</b>"));
    rich->setText(QStringLiteral("굵{게}"));
    QGuiApplication::clipboard()->setMimeData(rich);
    t.caret(0);
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(t.text().startsWith(QStringLiteral("굵게#x")));
    QTextCursor c(t.box()->document());
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

    // Pasting into a selection that cuts the token changes nothing.
    const QString before = t.text();
    t.caret(8, 5);
    t.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.text(), before);
}

TEST(TextEdit, CopiedSelectionGoesToTheClipboardAsRichAndPlainText) {
    Window t({frame(kFrameText, 300, 300, 3000, 900,
                    QStringLiteral("0{&굴림,10,Bius,0}굵{&굴림,10,bius,0}보통"))});
    t.open(0);
    t.caret(2, 0);
    t.key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), QStringLiteral("굵보"));
    EXPECT_TRUE(m->hasHtml());
    // Cut removes the selection; paste brings it back with its styles.
    t.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(t.text(), QStringLiteral("통"));
    t.key(Qt::Key_V, Qt::ControlModifier);
    t.canvas()->EndRtfInput();
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,10,Bius,0}굵{&굴림,10,bius,0}보통"));
}

TEST(TextEdit, FocusElsewhereInTheWindowEndsEditingUnlessKept) {
    Window t({frame(kFrameText, 300, 300, 3000, 900, kTokenText)});
    QLineEdit* zoom = t.w.cboReduce->lineEdit();
    auto* kept = new QLineEdit(&t.w);
    t.canvas()->KeepTextBoxFor(kept);

    t.open(0);
    t.key(Qt::Key_End);
    t.key(Qt::Key_E);
    kept->setFocus();  // the font toolbar and the property band keep the box open
    EXPECT_TRUE(t.canvas()->IsTextBoxOpen());
    t.box()->setFocus();
    t.box()->KeepOnFocusLoss = false;  // a font chosen: the next loss is the combo's
    zoom->setFocus();
    EXPECT_TRUE(t.canvas()->IsTextBoxOpen());
    t.box()->setFocus();
    zoom->setFocus();
    EXPECT_FALSE(t.canvas()->IsTextBoxOpen());
    EXPECT_EQ(t.doc.Frames[0].Cont, kTokenText + QLatin1Char('e'));
}

TEST(TextEdit, CommandsOnFramesStoreTheTextInItsOwnFrame) {
    FrameRecord barcode = frame(kFrameBarcode, 300, 1500, 3000, 900, QStringLiteral("굴림,10,123"));
    Window t({frame(kFrameText, 300, 300, 3000, 900, kTokenText), barcode});
    t.open(0);
    t.caret(0);
    t.key(Qt::Key_Z);
    t.ed().SelectNext();  // the barcode becomes current
    EXPECT_FALSE(t.canvas()->IsTextBoxOpen());
    EXPECT_EQ(t.doc.Frames[1].Cont, QStringLiteral("굴림,10,123"));
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,10,bius,0}zab{#이름}cd"));

    // Closing the window stores the text before asking about saving.
    t.open(0);
    t.key(Qt::Key_Y);
    t.doc.DesignChanged = false;
    t.ui.answers.push_back(Interaction::Answer::Cancel);
    t.w.close();
    EXPECT_FALSE(t.canvas()->IsTextBoxOpen());
    EXPECT_EQ(t.ui.shown.size(), 1u);  // the save question
    EXPECT_TRUE(t.doc.Frames[0].Cont.contains(QStringLiteral("yzab")));
}

TEST(TextEdit, DoubleClickOnASerialTokenEditsIt) {
    Window t({frame(kFrameText, 300, 300, 3000, 900,
                    QStringLiteral("0{&굴림,10,bius,0}No.{$2,A,1,,1,3}"))});
    SerialCode edited;
    edited.mode = 1;
    edited.prefix = QStringLiteral("B");
    edited.start = QStringLiteral("7");
    edited.increment = 2;
    edited.digits = 4;
    t.dialogs.edited = edited;
    t.open(0);
    QTextCursor c(t.box()->document());
    c.setPosition(6);
    QTest::mouseDClick(t.box()->viewport(), Qt::LeftButton, {}, t.box()->cursorRect(c).center());
    ASSERT_TRUE(t.dialogs.asked.has_value());
    EXPECT_EQ(t.dialogs.asked->prefix, QStringLiteral("A"));
    EXPECT_EQ(t.dialogs.asked->digits, 3);
    EXPECT_EQ(t.text(), QStringLiteral("No.{$1,B,7,,2,4}"));
    EXPECT_TRUE(t.canvas()->IsTextBoxOpen());
}

TEST(TextEdit, ToolbarShowsTheFormatAtTheCaretAndMixedSelections) {
    Window t({frame(kFrameText, 300, 300, 3000, 900,
                    QStringLiteral("0{&굴림,10,Bius,0}굵게{&굴림,16,bius,0}보통"))});
    t.doc.Frames[0].Tag3 = 2;
    FontToolbar* tb = t.w.tbFont;
    t.open(0);
    t.clickBox(1);
    EXPECT_EQ(tb->Value(QStringLiteral("keyBold")), 1);
    EXPECT_EQ(tb->cboFontSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(tb->Value(QStringLiteral("keyVertBottom")), 1);
    t.caret(4, 1);
    t.canvas()->textFormatChanged();
    EXPECT_EQ(tb->Value(QStringLiteral("keyBold")), 2);
    // Bold on a mixed selection makes all of it bold.
    QTest::mouseClick(tb->Button(QStringLiteral("keyBold")), Qt::LeftButton);
    t.canvas()->EndRtfInput();
    EXPECT_EQ(t.doc.Frames[0].Cont, QStringLiteral("0{&굴림,10,Bius,0}굵게{&굴림,16,Bius,0}보통"));
}

TEST(TextEdit, ToolbarOnClosedFramesSizesAndAngles) {
    FrameRecord barcode = frame(kFrameBarcode, 300, 1500, 3000, 900, QStringLiteral("굴림,10,123"));
    barcode.Tag = 9;
    Window t({frame(kFrameText, 300, 300, 3000, 900, kTokenText), barcode});
    t.ed().SelectAll();
    FontToolbar* tb = t.w.tbFont;
    struct Size {
        QString typed;
        QString stored;
        bool message;
    } sizes[] = {{QStringLiteral("300"), QStringLiteral("300"), false},
                 {QStringLiteral("abc"), QStringLiteral("10"), true},
                 {QStringLiteral("1e6"), QStringLiteral("10"), true},
                 {QStringLiteral("12"), QStringLiteral("12"), false}};
    for (const Size& c : sizes) {
        t.ui.shown.clear();
        tb->cboFontSize->setEditText(c.typed);
        tb->FontSizeEntered();
        EXPECT_EQ(t.doc.Frames[0].Cont,
                  QStringLiteral("0{&굴림,%1,bius,0}ab{#이름}cd").arg(c.stored))
            << c.typed.toStdString();
        EXPECT_EQ(t.ui.shown.size(), c.message ? 1u : 0u) << c.typed.toStdString();
        EXPECT_EQ(tb->cboFontSize->currentText(), c.message ? QStringLiteral("10") : c.typed);
        if (c.message) {
            EXPECT_EQ(t.ui.shown[0].title, wlGetText(2122));
        }
    }
    EXPECT_EQ(t.doc.Frames[1].Cont, QStringLiteral("굴림,10,123"));

    struct Angle {
        std::optional<QString> answer;
        int tag;
        bool message;
    } angles[] = {{QStringLiteral("90"), 90, false},
                  {QStringLiteral("400"), 90, true},
                  {QStringLiteral("360"), 0, false},
                  {QStringLiteral("45"), 45, false},
                  {std::nullopt, 0, false}};
    for (const Angle& c : angles) {
        t.ui.shown.clear();
        t.ui.texts.push_back(c.answer);
        QTest::mouseClick(tb->Button(QStringLiteral("keyRotate")), Qt::LeftButton);
        EXPECT_EQ(t.doc.Frames[0].Tag, c.tag)
            << c.answer.value_or(QStringLiteral("cancel")).toStdString();
        ASSERT_EQ(t.ui.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(t.ui.shown[0].text, wlGetText(2126));
        }
    }
    EXPECT_EQ(t.doc.Frames[1].Tag, 9);
}

// The box as users see it over an unrotated and a rotated frame: laid over the frame's own
// rectangle, handles hidden, the text at the zoom. TAVLO_SCREENSHOT_DIR keeps the pictures.
TEST(TextEdit, LooksOverUnrotatedAndRotatedFrames) {
    std::vector<FrameRecord> frames = {
        frame(kFrameText, 300, 200, 2400, 600,
              QStringLiteral("0{&굴림,14,Bius,0}서울특별시 {&굴림,14,bius,255}{#주소}\n2{&굴림,10,"
                             "bIus,0}홍길동 귀하")),
        frame(kFrameText, 900, 1200, 1500, 400, QStringLiteral("0{&굴림,12,bius,0}회전된 글")),
    };
    frames[1].Tag = 90;
    Window t(frames);
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    for (int i = 0; i < 2; ++i) {
        t.open(i);
        const QRect box = t.box()->geometry();
        const QPoint corner =
            t.canvas()
                ->ToPixels({t.doc.Frames[size_t(i)].Left, t.doc.Frames[size_t(i)].Top})
                .toPoint();
        EXPECT_EQ(box.topLeft(), corner + QPoint(1, 1));
        EXPECT_FALSE(t.canvas()->lblHndl[0]->isVisible());
        if (!dir.isEmpty())
            t.w.grab().save(QDir(dir).filePath(QStringLiteral("textbox-%1.png").arg(i)));
        t.canvas()->EndRtfInput();
        EXPECT_TRUE(t.canvas()->lblHndl[0]->isVisible());
    }
}

namespace {

void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

std::vector<FrameRecord> allKinds() {
    FrameRecord picture = frame(kFramePicture, 300, 300, 900, 600, QStringLiteral("a.png"));
    picture.Tag = 101;
    FrameRecord barcode = frame(kFrameBarcode, 1300, 300, 1500, 600, QStringLiteral("굴림,10,123"));
    barcode.Tag2 = 1 + 8 + 2;
    FrameRecord round = frame(kFrameRoundRect, 300, 1000, 900, 600, QStringLiteral("15"));
    round.Tag2 = 2;
    round.ColorB = 0x0000FF;
    round.ColorF = 0xC0FFC0;
    return {picture,
            barcode,
            frame(kFrameRect, 1300, 1000, 900, 600),
            frame(kFrameLine, 300, 1800, 2000, 0),
            frame(kFramePostCode, 2400, 1000, 900, 600, QStringLiteral("123-456")),
            frame(kFrameText, 2400, 1800, 900, 300, kTokenText),
            round};
}

}  // namespace

// Each kind shows its panel with the frame's values; a mixed selection and no selection show
// only a caption. TAVLO_SCREENSHOT_DIR keeps a picture of the band for each kind.
TEST(PropertyBand, PanelFollowsTheCurrentFrameKind) {
    Window t(allKinds());
    PropertyBand* band = t.w.tbProperty;
    const QString dir = qEnvironmentVariable("TAVLO_SCREENSHOT_DIR");
    struct Case {
        int frame;
        QWidget* panel;
        int caption;
    } cases[] = {{0, band->fraPicture, 1503},  {1, band->fraBarcode, 1504},
                 {2, band->fraShape, 1506},    {3, band->fraShape, 1509},
                 {4, band->fraPostCode, 1510}, {5, t.w.tbFont, 1502},
                 {6, band->fraShape, 1507}};
    for (const Case& c : cases) {
        t.ed().SelectOnly(c.frame);
        t.canvas()->ShowPropertyBar();
        EXPECT_EQ(band->lblCaption->text(), wlGetText(c.caption)) << c.frame;
        for (QWidget* p : {band->fraPicture, band->fraBarcode, band->fraShape, band->fraPostCode})
            EXPECT_EQ(p->isVisible(), p == c.panel)
                << c.frame << " " << p->objectName().toStdString();
        // The font toolbar stays in its place, usable for texts only.
        EXPECT_TRUE(t.w.tbFont->isVisible());
        EXPECT_EQ(t.w.tbFont->cboFontName->isEnabled(), c.panel == t.w.tbFont) << c.frame;
        if (!dir.isEmpty())
            t.w.grab(QRect(0, 0, t.w.width(), 110))
                .save(QDir(dir).filePath(QStringLiteral("band-%1.png").arg(c.frame)));
        switch (c.frame) {
            case 0:  // design-only picture, natural size
                EXPECT_EQ(band->cboPicAttrib->currentIndex(), 1);
                break;
            case 1:  // text above, first option
                EXPECT_EQ(band->cboTextPos->currentIndex(), 0);
                EXPECT_TRUE(band->chkBCProp->isChecked());
                EXPECT_FALSE(band->chkBCProp2->isChecked());
                break;
            case 3:
                EXPECT_FALSE(band->chkShpFil->isVisible());
                EXPECT_EQ(band->cboShapeStyle->count(), 4);
                break;
            case 6:
                EXPECT_TRUE(band->txtRoundRadius->isVisible());
                EXPECT_EQ(band->txtRoundRadius->text(), QStringLiteral("15"));
                EXPECT_EQ(band->cboLineWidth->currentText(), QStringLiteral("2"));
                break;
        }
    }
    t.ed().SelectOnly(2);
    t.ed().AddToSelection(3);
    t.canvas()->ShowPropertyBar();
    EXPECT_EQ(band->lblCaption->text(), wlGetText(8010));
    EXPECT_FALSE(band->fraShape->isVisible());
    EXPECT_FALSE(t.w.tbFont->cboFontName->isEnabled());
    // A mixed selection with a text in it: the toolbar restyles the text.
    t.ed().AddToSelection(5);
    t.canvas()->ShowPropertyBar();
    EXPECT_EQ(band->lblCaption->text(), wlGetText(8010));
    EXPECT_TRUE(t.w.tbFont->cboFontName->isEnabled());
    t.ed().ClearSelection();
    t.ed().wlCurObj = -1;
    t.canvas()->ShowPropertyBar();
    EXPECT_FALSE(band->lblCaption->text().isEmpty());
    EXPECT_NE(band->lblCaption->text(), wlGetText(8010));
}

TEST(PropertyBand, ControlsChangeTheirFieldsWithOneUndoSnapshot) {
    Window t(allKinds());
    PropertyBand* band = t.w.tbProperty;
    auto select = [&](int i) {
        t.ed().SelectOnly(i);
        t.canvas()->ShowPropertyBar();
    };
    // A filled square; then a line's vertical direction is 3 whatever the fill box says.
    select(2);
    band->chkShpFil->click();
    choose(band->cboShapeStyle, 1);
    EXPECT_EQ(t.doc.Frames[2].Tag, 3);
    select(3);
    choose(band->cboShapeStyle, 3);
    EXPECT_EQ(t.doc.Frames[3].Tag, 3);
    choose(band->cboLineWidth, 3);
    EXPECT_EQ(t.doc.Frames[3].Tag2, 4);
    EXPECT_TRUE(t.ed().mTakeUndo());  // one step back: the width only
    EXPECT_EQ(t.doc.Frames[3].Tag2, 0);
    EXPECT_EQ(t.doc.Frames[3].Tag, 3);

    // The fit mode clears the design-only mark; the barcode's text position keeps option bits.
    select(0);
    choose(band->cboPicAttrib, 2);
    EXPECT_EQ(t.doc.Frames[0].Tag, 2);
    select(1);
    choose(band->cboTextPos, 2);
    EXPECT_EQ(t.doc.Frames[1].Tag2, 2);
    EXPECT_EQ(t.doc.Frames[1].Cont, QStringLiteral("굴림,10,123"));

    // Line colour from the swatch.
    select(6);
    band->ChooseColor = [](const QColor&, const QPoint&) { return QColor(0, 0, 255); };
    band->lblColor1->click();
    EXPECT_EQ(t.doc.Frames[6].ColorB, 0xFF0000);
    EXPECT_EQ(t.doc.Frames[6].ColorF, 0xC0FFC0);

    // Corner ratio: "7" applies, "70" waits, leaving the box says too large and applies 20.
    band->txtRoundRadius->setFocus();
    band->txtRoundRadius->selectAll();
    QTest::keyClick(band->txtRoundRadius, Qt::Key_7);
    EXPECT_EQ(t.doc.Frames[6].Cont, QStringLiteral("7"));
    QTest::keyClick(band->txtRoundRadius, Qt::Key_0);
    EXPECT_EQ(t.doc.Frames[6].Cont, QStringLiteral("7"));
    t.ui.shown.clear();
    QTest::keyClick(band->txtRoundRadius, Qt::Key_Return);
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].text, wlGetText(2120) + QLatin1Char('\n') + wlGetText(2119));
    EXPECT_EQ(t.ui.shown[0].title, wlGetText(2116));
    EXPECT_EQ(band->txtRoundRadius->text(), QStringLiteral("20"));
    EXPECT_EQ(t.doc.Frames[6].Cont, QStringLiteral("20"));

    // Each edit of the corner box is one undo step, however many keys it took.
    struct Edit {
        const char* keys;
        const char* stored;
    };
    const int before = t.ed().History().UndoCount();
    for (const Edit& e : {Edit{"12", "12"}, Edit{"34", "34"}, Edit{"8", "8"}}) {
        band->txtRoundRadius->selectAll();
        QTest::keyClicks(band->txtRoundRadius, QString::fromLatin1(e.keys));
        QTest::keyClick(band->txtRoundRadius, Qt::Key_Return);
        EXPECT_EQ(t.doc.Frames[6].Cont, QString::fromLatin1(e.stored));
    }
    EXPECT_EQ(t.ed().History().UndoCount(), before + 3);
    for (const char* back : {"34", "12", "20"}) {
        ASSERT_TRUE(t.ed().mTakeUndo());
        EXPECT_EQ(t.doc.Frames[6].Cont, QString::fromLatin1(back));
    }
    // Typing again after an undo is a new step; the undone one waits to be redone no more.
    select(6);
    band->txtRoundRadius->setFocus();
    band->txtRoundRadius->selectAll();
    QTest::keyClicks(band->txtRoundRadius, QStringLiteral("5"));
    EXPECT_FALSE(t.ed().History().CanRedo());
    EXPECT_EQ(t.ed().History().UndoCount(), before + 1);
    QTest::keyClick(band->txtRoundRadius, Qt::Key_Return);
    EXPECT_EQ(t.ed().History().UndoCount(), before + 1);
    // Filling the band changes nothing.
    t.doc.DesignChanged = false;
    select(6);
    select(2);
    EXPECT_FALSE(t.doc.DesignChanged);
}
