// The markup of text frames: read into runs as the painter reads it (with and without a print
// pass), put into the editing box and written back as the editor does.
#include "FuzzInput.h"

#include "render/FieldReader.h"
#include "render/RenderState.h"
#include "render/RichTextMarkup.h"
#include "render/TextMarkup.h"

#include <QTextCursor>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString markup = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    RenderState state;
    const FieldReader fields;
    (void)ParseMarkup(markup, state, fields);
    state.MergeMode = true;
    state.SerialCounter = 12345;
    (void)ParseMarkup(markup, state, fields);
    (void)SetStyleField(markup, kStyleFontSize, QStringLiteral("12"));
    (void)SetParagraphAlignment(markup, TextAlign::Center);

    QTextDocument box;
    QTextCursor cursor(&box);
    TextStyle style;
    style.FontName = QStringLiteral("NanumGothic");
    style.FontSize = 10;
    MarkupToRichText(markup, cursor, style, 1.0);
    (void)RichTextToMarkup(cursor, 1.0);
    return 0;
}
