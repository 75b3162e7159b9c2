/*
 * Drives the barcode frame dialog through scripted sessions and checks what it stores, shows and
 * previews. Each test builds a Dialog fixture that owns a temporary settings file, a scripted
 * interaction that records messages and answers from a queue, a fake serial-number dialog and the
 * dialog itself. run queues the test's steps on the event loop and then calls wlGetBarCode, so the
 * steps act on the open dialog and the fixture reports the in/out arguments afterwards. Tests that
 * only call Fill check the controls without opening the dialog. Previews are checked by decoding
 * the rendered image, and screenshots are kept only when the render PNG directory variable is set.
 */
#include "BarcodeDecoder.h"
#include "RenderFixtures.h"
#include "ScriptedInteraction.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "render/barcode/SymbologyTable.h"
#include "render/barcode/ui/BarcodePreviewBox.h"
#include "render/barcode/ui/frmBarCodeTool.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A serial dialog that answers with the values queued for it and records what it was given.
struct FakeSerialDialog {
    // What the serial dialog is opened with and what it answers, in the order of the
    // getSerialNumber arguments.
    struct Values {
        QString prefix, start, suffix;
        qint32 increment = 1;
        int digits = 1, mode = 0;
    };
    // One entry per call, recorded before any answer is applied, so it holds the values the dialog
    // passed in.
    std::vector<Values> shown;
    std::deque<std::optional<Values>> answers;  // nothing: cancelled
};

// Members are built in declaration order, so dir exists before settings takes a path inside it.
// dlg is built last and destroyed first, before the objects passed to its constructor.
struct Dialog {
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("settings.ini"))};
    ScriptedInteraction ui;
    FakeSerialDialog serial;
    std::unique_ptr<frmBarCodeTool> dlg;

    // With listBound false the context's list keeps its default, so no list is bound. An empty
    // frameMm passes an empty frame size.
    explicit Dialog(bool listBound = true, QSizeF frameMm = {}) {
        BarcodeDialogContext c;
        c.frameSizeMm = frameMm;
        c.defaultFontName = QStringLiteral("바탕체");
        c.defaultFontSize = QStringLiteral("12");
        // The dialog's combo boxes start at the second entry of each list, so "(first)" and "4"
        // never appear in them.
        c.editorFontNames = {QStringLiteral("(first)"), QStringLiteral("DejaVu Sans"),
                             QStringLiteral("NanumGothic")};
        c.editorFontSizes = {QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("10"),
                             QStringLiteral("12")};
        if (listBound)
            c.list = {true,
                      QStringLiteral("주소록.adb"),
                      {QStringLiteral("이름"), QStringLiteral("상품코드")}};
        // Records the incoming values, then takes the next queued answer. A queued nullopt, or an
        // empty queue, returns false and leaves the arguments untouched, so an exhausted queue
        // cancels every later call. A queued value is written into every argument before returning
        // true.
        c.getSerialNumber = [this](QString& prefix, QString& start, QString& suffix,
                                   qint32& increment, int& digits, int& mode) {
            serial.shown.push_back({prefix, start, suffix, increment, digits, mode});
            if (serial.answers.empty() || !serial.answers.front()) {
                if (!serial.answers.empty()) serial.answers.pop_front();
                return false;
            }
            // The value is copied out before pop_front, which destroys the front element.
            const auto v = *serial.answers.front();
            serial.answers.pop_front();
            prefix = v.prefix, start = v.start, suffix = v.suffix, increment = v.increment,
            digits = v.digits, mode = v.mode;
            return true;
        };
        // The preview formats serial numbers with the real serial format.
        dlg = std::make_unique<frmBarCodeTool>(ui, settings, std::move(c));
    }

    // Runs wlGetBarCode, with `steps` driving the open dialog.
    struct Result {
        bool ok;
        int style, properties, orientation;
        QString content;
    };
    Result run(int style, int properties, int orientation, const QString& content,
               std::function<void()> steps) {
        // Result starts as a copy of the inputs, so after a cancel a test can check that
        // wlGetBarCode left its in/out arguments as they were.
        Result r{false, style, properties, orientation, content};
        // A zero-delay timer fires only once an event loop runs, here the dialog's loop inside
        // wlGetBarCode, so the steps see the open dialog. Capturing by reference holds because run
        // does not return until wlGetBarCode does.
        QTimer::singleShot(0, dlg.get(), [&] {
            steps();
            // Closes a dialog the steps left open, for example after a refused Accept, so that
            // wlGetBarCode returns and the test cannot hang.
            if (dlg->isVisible()) dlg->reject();
        });
        r.ok = dlg->wlGetBarCode(r.style, r.properties, r.orientation, QString(), r.content);
        return r;
    }
};

}  // namespace

// Stored settings override the style and properties passed in. Property 9 ticks the text and top
// boxes, and unticking top then stores 1, so the top box is worth 8 and the text box 1. The
// returned content is font, size and value joined by commas, and the accepted style and properties
// are written back to settings.
TEST(frmBarCodeTool, NewFrameTakesTheLastChoicesAndSavesTheNewOnes) {
    Dialog d;
    d.settings.Write(Settings::BarCode, QStringLiteral("Style"), 22);
    d.settings.Write(Settings::BarCode, QStringLiteral("Property"), 9);
    d.settings.Write(Settings::BarCode, QStringLiteral("FontName"), QStringLiteral("NanumGothic"));
    d.settings.Write(Settings::BarCode, QStringLiteral("FontSize"), QStringLiteral("10"));
    const auto r = d.run(0, 0, 3, QString(), [&] {
        EXPECT_EQ(d.dlg->cboStyle->currentIndex(), kCode128B);
        EXPECT_TRUE(d.dlg->chkText->isChecked());
        EXPECT_TRUE(d.dlg->chkTop->isChecked());
        EXPECT_EQ(d.dlg->cboFontName->currentText(), QStringLiteral("NanumGothic"));
        EXPECT_EQ(d.dlg->cboOrientation->currentIndex(), 0);
        // Empty content opens on the fixed-value tab.
        EXPECT_EQ(d.dlg->tabData->currentIndex(), frmBarCodeTool::kFixedTab);
        // The editor's lists from their second entry on.
        EXPECT_EQ(d.dlg->cboFontName->itemText(0), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(d.dlg->cboFontSize->itemText(0), QStringLiteral("8"));
        d.dlg->cboStyle->setCurrentIndex(kEan13);
        d.dlg->chkTop->setChecked(false);
        d.dlg->cboOrientation->setCurrentIndex(1);
        // Twelve digits for EAN-13 pass without any message, as the empty ui.shown below confirms,
        // unlike the five digits in FixedValueRefusalsAndLengthQuestion.
        d.dlg->txtValue->setText(QStringLiteral("880123456789"));
        d.dlg->Accept();
    });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.style, kEan13);
    EXPECT_EQ(r.properties, 1);
    EXPECT_EQ(r.orientation, 1);
    // The size 10 comes from the stored FontSize, not from the editor default.
    EXPECT_EQ(r.content, QStringLiteral("NanumGothic,10,880123456789"));
    EXPECT_EQ(d.settings.ReadInt(Settings::BarCode, QStringLiteral("Style"), -1), kEan13);
    EXPECT_EQ(d.settings.ReadInt(Settings::BarCode, QStringLiteral("Property"), -1), 1);
    EXPECT_TRUE(d.ui.shown.empty());

    // Without stored choices: the values passed in and the editor's default font.
    Dialog fresh;
    // Properties 5 tick option 2, so that box is worth 4. With nothing stored, the font falls back
    // to the context's default name and size.
    const auto f = fresh.run(kCode39, 5, 0, QString(), [&] {
        EXPECT_EQ(fresh.dlg->cboStyle->currentIndex(), kCode39);
        EXPECT_TRUE(fresh.dlg->chkProp2->isChecked());
        EXPECT_EQ(fresh.dlg->cboFontName->currentText(), QStringLiteral("바탕체"));
        EXPECT_EQ(fresh.dlg->cboFontSize->currentText(), QStringLiteral("12"));
        fresh.dlg->txtValue->setText(QStringLiteral("CODE39"));
        fresh.dlg->Accept();
    });
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.content, QStringLiteral("바탕체,12,CODE39"));
    EXPECT_EQ(f.properties, 5);
}

// Fill sets the controls without opening the dialog. Each case ticks both options first, so
// switching the symbology must untick them, show only the boxes that have a caption, and set the
// hint. Message 7034 is on option 2 for Code 39 but on option 1 for Interleaved 2 of 5, so
// captions follow the row and not the box.
TEST(frmBarCodeTool, SymbologyChoiceSetsOptionCaptionsAndHint) {
    Dialog d;
    d.dlg->Fill(kCode128B, 0, 0, QStringLiteral("Arial,10,x"));
    d.dlg->chkProp1->setChecked(true);
    struct Case {
        int row;
        int caption1, caption2;  // 0: hidden
    } cases[] = {
        {kCode39, 7033, 7034}, {kInterleaved2of5, 7034, 0}, {kEan13Plus5, 7035, 0}, {kUpcA, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        d.dlg->chkProp1->setChecked(true);
        d.dlg->chkProp2->setChecked(true);
        d.dlg->cboStyle->setCurrentIndex(c.row);
        EXPECT_EQ(!d.dlg->chkProp1->isHidden(), c.caption1 != 0);
        EXPECT_EQ(!d.dlg->chkProp2->isHidden(), c.caption2 != 0);
        if (c.caption1) {
            EXPECT_EQ(d.dlg->chkProp1->text(), wlGetText(c.caption1));
        }
        if (c.caption2) {
            EXPECT_EQ(d.dlg->chkProp2->text(), wlGetText(c.caption2));
        }
        EXPECT_FALSE(d.dlg->chkProp1->isChecked());
        EXPECT_FALSE(d.dlg->chkProp2->isChecked());
        EXPECT_EQ(d.dlg->lblBarCodeHelp->text(), SymbologyHint(c.row));
    }
}

TEST(frmBarCodeTool, PreviewShowsTheBarcodeAsItIsEdited) {
    Dialog d;
    d.dlg->resize(900, 600);
    d.dlg->Fill(kCode128B, 1, 0, QStringLiteral("DejaVu Sans,8,ABC-123"));
    // Joins every symbol found in the render with ";", so "ABC-123;" also proves that exactly one
    // symbol was drawn.
    auto decoded = [&] {
        std::string s;
        for (const auto& b : DecodeBarcodes(d.dlg->picBCode->Render()))
            s += b.data.toStdString() + ";";
        return s;
    };
    EXPECT_EQ(decoded(), "ABC-123;");
    d.dlg->txtValue->setText(QStringLiteral("Tavlo"));
    EXPECT_EQ(decoded(), "Tavlo;");
    d.dlg->txtValue->clear();  // an empty value previews as "0"
    EXPECT_EQ(decoded(), "0;");
    d.dlg->cboStyle->setCurrentIndex(kEan8);
    d.dlg->txtValue->setText(QStringLiteral("1234567"));
    // The seven digits get a check digit: 1·3 + 2 + 3·3 + 4 + 5·3 + 6 + 7·3 = 60, which is already
    // a multiple of 10, so the eighth digit is 0.
    EXPECT_EQ(decoded(), "12345670;");
    d.dlg->cboOrientation->setCurrentIndex(2);
    // Rotation keeps the decoded data the same, and the preview's barcode carries the combo index
    // as its orientation.
    EXPECT_EQ(d.dlg->picBCode->Barcode().orientation, 2);
    EXPECT_EQ(decoded(), "12345670;");
    // Only when the render PNG directory variable is set: keeps a screenshot of an EAN-13 with a
    // five-digit add-on (12 + 5 = 17 digits), taken at the dialog's preferred size.
    if (qEnvironmentVariableIsSet("TAVLO_RENDER_PNG_DIR")) {
        d.dlg->cboOrientation->setCurrentIndex(0);
        d.dlg->cboStyle->setCurrentIndex(kEan13Plus5);
        d.dlg->txtValue->setText(QStringLiteral("12345678901212345"));
        d.dlg->resize(d.dlg->sizeHint());
        KeepPng(d.dlg->grab().toImage(), QStringLiteral("frmBarCodeTool"));
    }
}

// Each case runs twice, answering Cancel and then Ok to whatever is asked. Plain refusals fail
// either way, questions pass only on Ok, and values that raise no message pass silently with the
// queued answer left unused.
TEST(frmBarCodeTool, FixedValueRefusalsAndLengthQuestion) {
    struct Case {
        int row;
        const char* value;
        int message;    // 0: accepted without a word
        bool question;  // asked OK/Cancel
    } cases[] = {
        {kEan13, "12A", 5002, false},
        {kPostnet, "", 5002, false},
        {kEan13, "12345", 2530, true},
        {kEan13Plus5, "123", 2527, true},
        {kEan13Plus5, "12345678901212345", 0, false},
        {kCode128B, "free text", 0, false},
        {kInterleaved2of5, "12345", 0, false},
    };
    // Non-digits for EAN-13 and an empty Postnet value get message 5002, and short EAN-13 and
    // EAN-13+5 values get a length question. A full add-on value, free text for Code 128 B and an
    // odd-length Interleaved 2 of 5 value all pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (auto answer : {Interaction::Answer::Cancel, Interaction::Answer::Ok}) {
            Dialog d;
            d.ui.answers.push_back(answer);
            const auto r = d.run(c.row, 0, 0, QStringLiteral("Arial,10,"), [&] {
                d.dlg->txtValue->setText(QString::fromLatin1(c.value));
                d.dlg->Accept();
            });
            const bool accepted =
                c.message == 0 || (c.question && answer == Interaction::Answer::Ok);
            EXPECT_EQ(r.ok, accepted);
            if (c.message == 0) {
                EXPECT_TRUE(d.ui.shown.empty());
                continue;
            }
            ASSERT_EQ(d.ui.shown.size(), 1u);
            const auto& shown = d.ui.shown[0];
            const SymbologyRow& info = SymbologyAt(c.row);
            if (c.question) {
                // Message 2527 takes two arguments, the digits entered and the add-on length,
                // while 2530 takes only the digits. The second line, 2528, is the same for both.
                const QString first = c.message == 2527
                                          ? wlGetText(2527, QString::number(info.DigitsEntered()),
                                                      QString::number(info.addOnLength))
                                          : wlGetText(2530, QString::number(info.DigitsEntered()));
                EXPECT_EQ(shown.text, first + QLatin1Char('\n') + wlGetText(2528));
                EXPECT_EQ(shown.title, wlGetText(2529));
                EXPECT_EQ(shown.icon, Interaction::Icon::Question);
                EXPECT_EQ(shown.buttons, Interaction::Buttons::OkCancel);
            } else {
                EXPECT_EQ(shown.text, wlGetText(5002));
                EXPECT_EQ(shown.title, QString());
                EXPECT_EQ(shown.icon, Interaction::Icon::None);
            }
        }
    }
}

TEST(frmBarCodeTool, ListFieldTab) {
    {
        Dialog d;
        // Content in braces after # names a list field, so the dialog opens on the field tab with
        // that field selected and the bound file shown. Choosing row 0 rewrites the content with
        // that field's name.
        const auto r = d.run(kEan13, 1, 0, QStringLiteral("Arial,10,{#상품코드}"), [&] {
            EXPECT_EQ(d.dlg->tabData->currentIndex(), frmBarCodeTool::kFieldTab);
            EXPECT_EQ(d.dlg->lstField->currentItem()->text(), QStringLiteral("상품코드"));
            EXPECT_EQ(d.dlg->lblFile->text(), QStringLiteral("주소록.adb"));
            d.dlg->lstField->setCurrentRow(0);
            d.dlg->Accept();
        });
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.content, QStringLiteral("Arial,10,{#이름}"));
        EXPECT_TRUE(d.ui.shown.empty());
    }
    {
        // No field chosen: refused, the dialog stays.
        Dialog d;
        const auto r = d.run(kEan13, 1, 0, QStringLiteral("Arial,10,1"), [&] {
            // With no row selected, Accept shows error 8021 and leaves the dialog open. run's
            // guard then closes it with reject, which is why ok is false.
            d.dlg->tabData->setCurrentIndex(frmBarCodeTool::kFieldTab);
            d.dlg->Accept();
            EXPECT_TRUE(d.dlg->isVisible());
        });
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(d.ui.shown.size(), 1u);
        EXPECT_EQ(d.ui.shown[0].text, wlGetText(8021));
        EXPECT_EQ(d.ui.shown[0].title, wlGetText(8018));
        EXPECT_EQ(d.ui.shown[0].icon, Interaction::Icon::Error);
    }
    {
        // No list bound: the tab is hidden and the file label empty.
        Dialog d(false);
        // Fill alone, with no run: even field content lands on the fixed tab when no list is
        // bound.
        d.dlg->Fill(kEan13, 1, 0, QStringLiteral("Arial,10,{#상품코드}"));
        EXPECT_FALSE(d.dlg->tabData->isTabVisible(frmBarCodeTool::kFieldTab));
        EXPECT_TRUE(d.dlg->lblFile->text().isEmpty());
        EXPECT_EQ(d.dlg->tabData->currentIndex(), frmBarCodeTool::kFixedTab);
    }
}

TEST(frmBarCodeTool, SerialTab) {
    using V = FakeSerialDialog::Values;
    {
        // The first visit opens the serial dialog with the default code; a prefix that is not a
        // number is refused for a digits-only barcode, then spaces as fill; a good code is kept.
        Dialog d;
        // Three answers for three openings: the first tab visit and two ChooseSerialNumber calls.
        // The first answer is refused with message 8019 and the second with 8020, each followed by
        // 2526, and the third is kept.
        d.serial.answers = {
            V{QStringLiteral("A-"), QStringLiteral("7"), {}, 1, 3, 2},
            V{{}, QStringLiteral("7"), {}, 1, 3, 1},
            V{QStringLiteral("88"), QStringLiteral("7"), QStringLiteral("0"), 1, 3, 2}};
        const auto r = d.run(kInterleaved2of5, 1, 0, QStringLiteral("Arial,10,5"), [&] {
            d.dlg->tabData->setCurrentIndex(frmBarCodeTool::kSerialTab);
            // Defaults the serial dialog is handed on the first visit, before any code exists.
            ASSERT_EQ(d.serial.shown.size(), 1u);
            EXPECT_EQ(d.serial.shown[0].start, QStringLiteral("0"));
            EXPECT_EQ(d.serial.shown[0].increment, 1);
            EXPECT_EQ(d.serial.shown[0].digits, 1);
            EXPECT_EQ(d.serial.shown[0].mode, 0);
            EXPECT_TRUE(d.dlg->SerialNumberCode().isEmpty());
            d.dlg->ChooseSerialNumber();
            EXPECT_TRUE(d.dlg->SerialNumberCode().isEmpty());
            // Switching tabs again does not reopen it by itself.
            d.dlg->tabData->setCurrentIndex(frmBarCodeTool::kFixedTab);
            d.dlg->tabData->setCurrentIndex(frmBarCodeTool::kSerialTab);
            // Still two, and the second came from ChooseSerialNumber, so returning to the tab
            // added no opening.
            EXPECT_EQ(d.serial.shown.size(), 2u);
            d.dlg->ChooseSerialNumber();
            // The code lists mode, prefix, start, suffix, increment and digits in that order.
            EXPECT_EQ(d.dlg->SerialNumberCode(), QStringLiteral("2,88,7,0,1,3"));
            // Prefix 88, then start 7 padded to three digits as 007, then suffix 0, gives
            // "880070".
            EXPECT_EQ(d.dlg->picBCode->Barcode().data, QStringLiteral("880070"));
            d.dlg->Accept();
        });
        ASSERT_TRUE(r.ok);
        // The serial code is stored in braces after $, following font and size.
        EXPECT_EQ(r.content, QStringLiteral("Arial,10,{$2,88,7,0,1,3}"));
        ASSERT_EQ(d.ui.shown.size(), 2u);
        EXPECT_EQ(d.ui.shown[0].text, wlGetText(8019) + QLatin1Char('\n') + wlGetText(2526));
        EXPECT_EQ(d.ui.shown[1].text, wlGetText(8020) + QLatin1Char('\n') + wlGetText(2526));
        for (const auto& s : d.ui.shown) {
            EXPECT_EQ(s.title, wlGetText(2524));
            EXPECT_EQ(s.icon, Interaction::Icon::Information);
        }
    }
    {
        // An existing serial frame opens on its code without asking; letters are fine for an
        // alphanumeric barcode.
        Dialog d;
        d.serial.answers = {V{QStringLiteral("A-"), QStringLiteral("1"), {}, 5, 4, 1}};
        // "{$2,,7,,1,3}" is mode 2, no prefix, start 7, no suffix, increment 1 and three digits,
        // so the preview reads 007. ChooseSerialNumber later hands exactly these values to the
        // serial dialog.
        const auto r = d.run(kCode128B, 1, 0, QStringLiteral("Arial,10,{$2,,7,,1,3}"), [&] {
            EXPECT_EQ(d.dlg->tabData->currentIndex(), frmBarCodeTool::kSerialTab);
            EXPECT_TRUE(d.serial.shown.empty());
            EXPECT_EQ(d.dlg->picBCode->Barcode().data, QStringLiteral("007"));
            d.dlg->ChooseSerialNumber();
            ASSERT_EQ(d.serial.shown.size(), 1u);
            EXPECT_EQ(d.serial.shown[0].start, QStringLiteral("7"));
            EXPECT_EQ(d.serial.shown[0].digits, 3);
            EXPECT_EQ(d.serial.shown[0].mode, 2);
            d.dlg->Accept();
        });
        ASSERT_TRUE(r.ok);
        // The answer (prefix A-, start 1, no suffix, increment 5, four digits, mode 1) comes back
        // in code order as 1,A-,1,,5,4.
        EXPECT_EQ(r.content, QStringLiteral("Arial,10,{$1,A-,1,,5,4}"));
        EXPECT_TRUE(d.ui.shown.empty());
    }
}

TEST(frmBarCodeTool, ExistingFrameKeepsItsOptionsAndCancelChangesNothing) {
    Dialog d;
    // Properties 15 = 1 + 2 + 4 + 8 tick all four boxes. Cancel must return every in/out argument
    // as passed, orientation 7 included, and must write no style to settings.
    const auto r = d.run(kCode39, 15, 7, QStringLiteral("NanumGothic,14,CODE39"), [&] {
        EXPECT_TRUE(d.dlg->chkText->isChecked());
        EXPECT_TRUE(d.dlg->chkProp1->isChecked());
        EXPECT_TRUE(d.dlg->chkProp2->isChecked());
        EXPECT_TRUE(d.dlg->chkTop->isChecked());
        EXPECT_EQ(d.dlg->cboOrientation->currentIndex(), 0);  // 7 is no orientation: 0°
        EXPECT_EQ(d.dlg->txtValue->text(), QStringLiteral("CODE39"));
        EXPECT_EQ(d.dlg->cboFontSize->currentText(), QStringLiteral("14"));
        d.dlg->txtValue->setText(QStringLiteral("CHANGED"));
        d.dlg->reject();
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.style, kCode39);
    EXPECT_EQ(r.properties, 15);
    EXPECT_EQ(r.orientation, 7);
    EXPECT_EQ(r.content, QStringLiteral("NanumGothic,14,CODE39"));
    EXPECT_EQ(d.settings.Read(Settings::BarCode, QStringLiteral("Style")), QString());
}

// Switches a Code 128 B frame to each 2-D row and checks which controls the row offers. It also
// checks that the preview decodes back to the typed value with no error shown, and that the
// accepted choice survives a reopen with Fill.
TEST(frmBarCodeTool, TwoDimensionalRowsOfferTheirOptionsAndPreviewReadably) {
    struct Case {
        int row;
        bool levels;     // the error-correction list
        int levelCount;  // its entries
        int option1;     // caption of option 1 (0: hidden)
        bool text;       // the text boxes can be ticked
        const char* value;
        int chosenLevel;  // -1: option 1 ticked instead
        // The error-correction level is stored one bit above the text bit: QR level 3 gives 1 +
        // 3·2 = 7 and Micro QR level 2 gives 1 + 2·2 = 5. Ticking option 1 for Data Matrix adds 2.
        int bits;         // stored option bits (the text box ticked where it can be)
    } cases[] = {
        {kQrCode, true, 4, 0, true, "홍길동 https://tavlo.kr", 3, 1 + 2 + 4},
        {kMicroQr, true, 3, 0, true, "A-123", 2, 1 + 4},
        {kDataMatrix, false, 0, 2544, true, "데이터 매트릭스", -1, 1 + 2},
        {kGs1DataMatrix, false, 0, 2544, true, "[01]08801234567893[10]A1", -1, 1 + 2},
        {kPdf417, false, 0, 0, false, "PDF417 홍길동", 0, 1},
        {kAztec, false, 0, 0, false, "Aztec 홍길동", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Dialog d;
        const auto r = d.run(kCode128B, 1, 0, QStringLiteral("NanumGothic,8,x"), [&] {
            d.dlg->resize(d.dlg->sizeHint());
            d.dlg->cboStyle->setCurrentIndex(c.row);
            EXPECT_EQ(d.dlg->cboStyle->currentText(), SymbologyAt(c.row).name);
            EXPECT_EQ(!d.dlg->cboEccLevel->isHidden(), c.levels);
            EXPECT_EQ(!d.dlg->lblEccLevel->isHidden(), c.levels);
            if (c.levels) {
                EXPECT_EQ(d.dlg->cboEccLevel->count(), c.levelCount);
                EXPECT_EQ(d.dlg->cboEccLevel->currentIndex(), kEccM);  // the usual default
            }
            EXPECT_EQ(!d.dlg->chkProp1->isHidden(), c.option1 != 0);
            if (c.option1) {
                EXPECT_EQ(d.dlg->chkProp1->text(), wlGetText(c.option1));
            }
            EXPECT_TRUE(d.dlg->chkProp2->isHidden());
            EXPECT_EQ(d.dlg->chkText->isEnabled(), c.text);
            EXPECT_EQ(d.dlg->chkTop->isEnabled(), c.text);
            EXPECT_EQ(d.dlg->lblBarCodeHelp->text(), SymbologyHint(c.row));
            if (c.levels)
                d.dlg->cboEccLevel->setCurrentIndex(c.chosenLevel);
            else if (c.option1)
                d.dlg->chkProp1->setChecked(true);
            d.dlg->txtValue->setText(QString::fromUtf8(c.value));
            EXPECT_TRUE(d.dlg->lblBarCodeError->isHidden());
            // The preview reads back as typed.
            const auto read = ZxingRead({AroundInk(d.dlg->picBCode->Render())});
            EXPECT_EQ(read[0].size(), 1u);
            if (!read[0].empty()) {
                QString expected = QString::fromUtf8(c.value);
                // The decoded GS1 text is expected without the AI brackets.
                if (c.row == kGs1DataMatrix)
                    expected.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                EXPECT_EQ(read[0][0].text, expected);
            }
            if (qEnvironmentVariableIsSet("TAVLO_RENDER_PNG_DIR"))
                KeepPng(d.dlg->grab().toImage(),
                        QStringLiteral("frmBarCodeTool-%1").arg(SymbologyAt(c.row).name));
            d.dlg->Accept();
        });
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.style, c.row);
        EXPECT_EQ(r.properties, c.bits);
        EXPECT_EQ(r.content, QStringLiteral("NanumGothic,8,") + QString::fromUtf8(c.value));
        EXPECT_TRUE(d.ui.shown.empty());

        // Opened again, the frame shows what was stored.
        Dialog again;
        again.dlg->Fill(r.style, r.properties, r.orientation, r.content);
        if (c.levels) {
            EXPECT_EQ(again.dlg->cboEccLevel->currentIndex(), c.chosenLevel);
        }
        if (c.option1) {
            EXPECT_TRUE(again.dlg->chkProp1->isChecked());
        }
    }
}

// Starts from valid GS1 data that draws ink. Each refused value must then show the reason label
// and leave the render without dark pixels.
TEST(frmBarCodeTool, RefusedDataShowsTheReasonAndDrawsNothing) {
    Dialog d;
    d.dlg->Fill(kGs1DataMatrix, 1, 0, QStringLiteral("NanumGothic,8,[10]AB12"));
    EXPECT_TRUE(d.dlg->lblBarCodeError->isHidden());
    EXPECT_FALSE(DarkBounds(d.dlg->picBCode->Render(), d.dlg->picBCode->rect()).isNull());
    for (const char* refused : {"홍길동", "0108801234567893"}) {
        SCOPED_TRACE(refused);
        d.dlg->txtValue->setText(QString::fromUtf8(refused));
        EXPECT_FALSE(d.dlg->lblBarCodeError->isHidden());
        // The prefix is message 2546 up to its "!1" placeholder. The label must start with it and
        // carry more than five further characters of reason.
        const QString prefix = wlGetText(2546).section(QStringLiteral("!1"), 0, 0);
        EXPECT_TRUE(d.dlg->lblBarCodeError->text().startsWith(prefix));
        EXPECT_GT(d.dlg->lblBarCodeError->text().size(), prefix.size() + 5);
        EXPECT_TRUE(DarkBounds(d.dlg->picBCode->Render(), d.dlg->picBCode->rect()).isNull());
    }
    if (qEnvironmentVariableIsSet("TAVLO_RENDER_PNG_DIR")) {
        d.dlg->resize(d.dlg->sizeHint());
        KeepPng(d.dlg->grab().toImage(), QStringLiteral("frmBarCodeTool-refused"));
    }
    // Another symbology takes it.
    d.dlg->cboStyle->setCurrentIndex(kDataMatrix);
    EXPECT_TRUE(d.dlg->lblBarCodeError->isHidden());
}

// GS1 data with a wrong check digit or date: refused like other refused data, with libzint's
// reason below the preview.
TEST(frmBarCodeTool, BrokenGs1ElementsShowTheLibrarysReason) {
    Dialog d;
    const struct {
        int row;
        const char* data;
        const char* reason;
    } cases[] = {
        {kGs1DataMatrix, "[01]08801234567890",
         "AI (01) position 14: Bad checksum '0', expected '3'"},
        {kGs1128B, "0108801234567890", "AI (01) position 14: Bad checksum '0', expected '3'"},
        {kGs1128C, "01088012345678931713131310", "AI (17) position 3: Invalid month '13'"},
    };
    // Fill re-renders for each case, and the label must equal this prefix followed by the
    // library's reason word for word.
    const QString prefix = wlGetText(2546).section(QStringLiteral("!1"), 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        d.dlg->Fill(c.row, 0, 0, QStringLiteral("NanumGothic,8,") + QString::fromLatin1(c.data));
        EXPECT_FALSE(d.dlg->lblBarCodeError->isHidden());
        EXPECT_EQ(d.dlg->lblBarCodeError->text(), prefix + QString::fromLatin1(c.reason));
        EXPECT_TRUE(DarkBounds(d.dlg->picBCode->Render(), d.dlg->picBCode->rect()).isNull());
    }
    if (qEnvironmentVariableIsSet("TAVLO_RENDER_PNG_DIR")) {
        d.dlg->resize(d.dlg->sizeHint());
        KeepPng(d.dlg->grab().toImage(), QStringLiteral("frmBarCodeTool-gs1-check-digit"));
    }
    // The same element string with check digit 3 is accepted on the last case's row.
    d.dlg->txtValue->setText(QStringLiteral("0108801234567893"));
    EXPECT_TRUE(d.dlg->lblBarCodeError->isHidden());
}

// A two-dimensional symbol that would come out under 1/300-inch modules in its frame: the dialog
// says the frame is too small and how large it must be; a larger frame takes it.
TEST(frmBarCodeTool, TwoDimensionalDataTooLargeForTheFrameIsTold) {
    const QString address = QStringLiteral(
        "NanumGothic,8,서울특별시 종로구 세종대로 209 정부서울청사 본관 3층 민원실 홍길동 님 귀하");
    // A 10 mm frame is too small for this PDF417, while a 40 mm frame takes it. Only the text of
    // message 4301 before "!1" is matched, and on failure the label's full text is printed.
    Dialog small(true, QSizeF(10, 10));
    small.dlg->Fill(kPdf417, 0, 0, address);
    EXPECT_FALSE(small.dlg->lblBarCodeError->isHidden());
    const QString tooSmall = wlGetText(4301).section(QStringLiteral("!1"), 0, 0);
    EXPECT_TRUE(small.dlg->lblBarCodeError->text().contains(tooSmall))
        << small.dlg->lblBarCodeError->text().toStdString();
    if (qEnvironmentVariableIsSet("TAVLO_RENDER_PNG_DIR")) {
        small.dlg->resize(small.dlg->sizeHint());
        KeepPng(small.dlg->grab().toImage(), QStringLiteral("frmBarCodeTool-frame-too-small"));
    }
    Dialog large(true, QSizeF(40, 40));
    large.dlg->Fill(kPdf417, 0, 0, address);
    EXPECT_TRUE(large.dlg->lblBarCodeError->isHidden());
}

// Row 31 is not in the symbology table. The combo shows no row, the hint names the number through
// message 2545, and nothing is drawn. Accept repeats 2545 under title 2524 and keeps the dialog
// open, so only reject ends it, with style 31 returned untouched.
TEST(frmBarCodeTool, RowOfALaterVersionIsNamedAndKeptUntilAnotherIsChosen) {
    Dialog d;
    const auto kept = d.run(31, 7, 1, QStringLiteral("NanumGothic,8,ABC"), [&] {
        EXPECT_EQ(d.dlg->cboStyle->currentIndex(), -1);
        EXPECT_EQ(d.dlg->lblBarCodeHelp->text(), wlGetText(2545, QStringLiteral("31")));
        EXPECT_TRUE(DarkBounds(d.dlg->picBCode->Render(), d.dlg->picBCode->rect()).isNull());
        d.dlg->Accept();
        EXPECT_TRUE(d.dlg->isVisible());
        d.dlg->reject();
    });
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(kept.style, 31);
    ASSERT_EQ(d.ui.shown.size(), 1u);
    EXPECT_EQ(d.ui.shown[0].text, wlGetText(2545, QStringLiteral("31")));
    EXPECT_EQ(d.ui.shown[0].title, wlGetText(2524));

    Dialog other;
    // Choosing QR in a fresh dialog replaces the unknown row, draws a symbol, and keeps
    // orientation 1.
    const auto chosen = other.run(31, 7, 1, QStringLiteral("NanumGothic,8,ABC"), [&] {
        other.dlg->cboStyle->setCurrentIndex(kQrCode);
        EXPECT_FALSE(
            DarkBounds(other.dlg->picBCode->Render(), other.dlg->picBCode->rect()).isNull());
        other.dlg->Accept();
    });
    ASSERT_TRUE(chosen.ok);
    EXPECT_EQ(chosen.style, kQrCode);
    EXPECT_EQ(chosen.orientation, 1);
}
