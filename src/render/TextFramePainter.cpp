#include "render/TextFramePainter.h"

#include "app/Units.h"
#include "document/FrameFields.h"
#include "document/FrameRecord.h"
#include "render/TextMarkup.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr double kRadiansPerDegree = 0.017453288659453392;

// Fonts are created at whole pixel heights (a character height, not a cell height), as the text is
// measured and drawn on the device at its own resolution.
int pixelHeight(double points, double twipsPerPixelY) {
    return std::max(1, RoundHalfEven(points * 20.0 / twipsPerPixelY));
}

struct FontEntry {
    QFont font;
    QFontMetricsF metrics;
    double height = 0;  // metrics.height() and ascent(), which are not free to ask
    double ascent = 0;
    // Advances of single characters, for breaking lines character by character.
    double Advance(QChar c) {
        auto it = advances.constFind(c.unicode());
        if (it == advances.cend()) it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        return it.value();
    }
    QHash<char16_t, double> advances;
};

// Fonts and their metrics, kept from label to label: a print run asks for the same few faces and
// sizes thousands of times, and resolving a face (substitutes, fallbacks, the font engine) costs
// more than laying out a line. Per thread, since QFont is not to be shared between threads.
class FontCache {
public:
    FontEntry& Get(const TextRun& run, int pixels, bool decorations, QPaintDevice* device) {
        const bool underline = decorations && run.Underline;
        const bool strikeOut = decorations && run.StrikeOut;
        const int dpi = device ? device->logicalDpiY() : 0;
        Key key{
            run.FontName, pixels, dpi,
            (run.Bold ? 1 : 0) | (run.Italic ? 2 : 0) | (underline ? 4 : 0) | (strikeOut ? 8 : 0)};
        auto it = mEntries.find(key);
        if (it != mEntries.end()) return *it->second;
        // A run's font names come from stored designs and list values: keep the cache bounded.
        if (mEntries.size() >= kCapacity) mEntries.clear();
        QFont f;
        if (!run.FontName.isEmpty()) f.setFamilies({run.FontName});
        f.setPixelSize(pixels);
        f.setBold(run.Bold);
        f.setItalic(run.Italic);
        f.setUnderline(underline);
        f.setStrikeOut(strikeOut);
        auto e = std::make_unique<FontEntry>(FontEntry{f, QFontMetricsF(f, device), 0, 0, {}});
        e->height = e->metrics.height();
        e->ascent = e->metrics.ascent();
        return *mEntries.emplace(std::move(key), std::move(e)).first->second;
    }

private:
    struct Key {
        QString family;
        int pixels;
        int dpi;
        int style;
        bool operator<(const Key& o) const {
            return std::tie(pixels, dpi, style, family) <
                   std::tie(o.pixels, o.dpi, o.style, o.family);
        }
    };
    static constexpr size_t kCapacity = 512;
    std::map<Key, std::unique_ptr<FontEntry>> mEntries;
};

FontCache& fontCache() {
    thread_local FontCache cache;
    return cache;
}

// A segment's text shaped once in its font: measured from this layout and drawn from its glyphs.
struct ShapedText {
    explicit ShapedText(const QString& text, const FontEntry& f, QPaintDevice* device)
        : layout(text, f.font, device) {
        layout.setCacheEnabled(true);  // keeps the glyphs of the shaping for drawing
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(std::numeric_limits<int>::max() / 4);
        layout.endLayout();
        if (line.isValid()) {
            width = text.isEmpty() ? 0 : line.horizontalAdvance();
            lineAscent = line.ascent();
        }
        height = f.height;
    }
    // Draws with the baseline at `baseline`.
    void Draw(QPainter& p, QPointF baseline) const {
        layout.draw(&p, QPointF(baseline.x(), baseline.y() - lineAscent));
    }
    QTextLayout layout;
    double width = 0;
    double height = 0;
    double lineAscent = 0;
};

struct Segment {
    int run = 0;
    QString text;
};

struct Line {
    QChar alignment = u'0';
    double heightPx = 0;  // the tallest "A" of the runs met on the line
    std::vector<Segment> segments;
};

// One character, or a surrogate pair, from `text` at `i`.
qsizetype characterLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

class TextFrameLayout {
public:
    TextFrameLayout(QPainter& surface, const PaintContext& ctx, const FrameRecord& frame,
                    const QRectF& cell)
        : mSurface(surface),
          mState(ctx.state),
          mSheet(ctx.sheet),
          mFields(ctx.fields),
          mFrame(frame),
          mCell(cell),
          mDevice(surface.device()) {}

    void Paint() {
        mRuns = ParseMarkup(mFrame.Cont, mState, mFields);
        BreakLines();
        Draw();
    }

    // Whether the first line is drawn at all (Draw stops at the first line that does not fit).
    bool FirstLineFits() {
        mRuns = ParseMarkup(mFrame.Cont, mState, mFields);
        if (mRuns.isEmpty()) return true;
        BreakLines();
        return mLines.empty() || mLines.front().heightPx * mState.TwipsPerPixelY <= mFrame.Height;
    }

private:
    // Surface font of a run at its zoomed size: line heights and segment widths.
    FontEntry& Zoomed(const TextRun& r) {
        return Font(r, pixelHeight(std::max(r.FontSize, 1.0), mState.TwipsPerPixelY), false);
    }
    // The run's font at 100 %: word wrap does not change with the zoom.
    FontEntry& Unzoomed(const TextRun& r) {
        return Font(r, pixelHeight(std::max(r.FontSize, 1.0), mState.TwipsPerPixelY * mState.Zoom),
                    false);
    }
    FontEntry& Font(const TextRun& r, int pixels, bool decorations) {
        return fontCache().Get(r, pixels, decorations, mDevice);
    }

    void BreakLines() {
        const bool wrap = TextWraps(mFrame);
        Line line;
        line.alignment = mFrame.Cont.isEmpty() ? QChar(u'0') : mFrame.Cont[0];
        double width = 0;  // pixels of the unzoomed font
        int charsOnLine = 0;
        bool digitNext = false;
        double lineHeight = 0;
        for (int k = 0; k < mRuns.size(); ++k) {
            const TextRun& run = mRuns[k];
            const double heightA = Zoomed(run).height;
            lineHeight = std::max(lineHeight, heightA);
            const double factor = run.Bold ? 0.9 : 1.0;
            FontEntry* unzoomed = wrap ? &Unzoomed(run) : nullptr;
            const QString& text = run.Text;
            qsizetype i = 0;
            auto endLine = [&] {
                line.heightPx = lineHeight;
                mLines.push_back(std::move(line));
                line = Line{};
                line.alignment = mLines.back().alignment;
                width = 0;
                charsOnLine = 0;
                lineHeight = heightA;
            };
            while (i < text.size()) {
                const qsizetype len = characterLength(text, i);
                const QChar c = text[i];
                if (digitNext) {
                    line.alignment = c;
                    digitNext = false;
                    i += len;
                    continue;
                }
                if (c == u'\r') {
                    i += len;
                    continue;
                }
                if (c == u'\n') {
                    endLine();
                    digitNext = true;
                    i += len;
                    continue;
                }
                if (wrap) {
                    const double w = len == 1
                                         ? unzoomed->Advance(c)
                                         : unzoomed->metrics.horizontalAdvance(text.mid(i, len));
                    // A character that overflows starts the next line; one that is wider than the
                    // frame by itself takes a line of its own, so the layout always advances.
                    if ((width + w) * mState.TwipsPerPixelX * mState.Zoom * factor > mFrame.Width &&
                        charsOnLine > 0) {
                        endLine();
                        continue;
                    }
                    width += w;
                }
                if (line.segments.empty() || line.segments.back().run != k)
                    line.segments.push_back(Segment{k, {}});
                line.segments.back().text += QStringView(text).mid(i, len);
                ++charsOnLine;
                i += len;
            }
        }
        line.heightPx = lineHeight;
        mLines.push_back(std::move(line));
    }

    void Draw() {
        const double tppx = mState.TwipsPerPixelX, tppy = mState.TwipsPerPixelY;
        double textHeight = 0;
        for (const Line& l : mLines) textHeight += l.heightPx * tppy;
        const int breaks = int(mLines.size()) - 1;
        const TextVerticalAlign vertical = TextVerticalAlignment(mFrame);
        double d = 0;
        if (vertical == kAlignMiddle)
            d = (mFrame.Height - textHeight) / 2;
        else if (vertical == kAlignBottom)
            d = mFrame.Height - textHeight;
        else if (vertical == kAlignSpread && breaks > 0)
            d = (mFrame.Height - textHeight) / breaks;

        const bool rotated = TextRotated(mFrame);
        mSin = std::sin(TextRotation(mFrame) * kRadiansPerDegree);
        mCos = std::cos(TextRotation(mFrame) * kRadiansPerDegree);
        double x, y;
        if (!rotated) {
            x = mFrame.Left + mCell.left();
            y = mFrame.Top + mCell.top() +
                (vertical >= kAlignTop && vertical <= kAlignBottom ? d : 0);
        } else {
            const double px =
                RoundHalfEven(mFrame.Left + mFrame.Width / 2 - mSin * mFrame.Height / 2);
            const double py =
                RoundHalfEven(mFrame.Top + mFrame.Height / 2 - mCos * mFrame.Height / 2);
            x = RoundHalfEven(px - mCos * mFrame.Width / 2 + mCell.left());
            y = RoundHalfEven(py + mSin * mFrame.Width / 2 + mCell.top());
        }

        double bottom = 0;
        for (const Line& l : mLines) {
            bottom += l.heightPx * tppy;
            if (bottom > mFrame.Height) break;
            PaintTextLine(x, y, l);
            if (!rotated) {
                y += l.heightPx * tppy + (vertical == kAlignSpread ? d : 0);
            } else {
                x += mSin * l.heightPx * tppx;
                y += mCos * l.heightPx * tppy;
            }
        }
    }

    void PaintTextLine(double x, double y, const Line& line) {
        if (line.segments.empty()) return;
        const double tppx = mState.TwipsPerPixelX, tppy = mState.TwipsPerPixelY;
        // Each segment is shaped once in the font it is drawn with; its width and height are those
        // of the run's zoomed font, which is that font unless the line has to be squeezed.
        auto drawFont = [&](const TextRun& r, double squeeze) -> const FontEntry& {
            return Font(r, pixelHeight(std::max(r.FontSize / squeeze, 1.0), tppy), true);
        };
        std::vector<std::unique_ptr<ShapedText>> shaped;
        shaped.reserve(line.segments.size());
        double lineWidth = 0, lineHeight = 0;
        for (const Segment& s : line.segments) {
            shaped.push_back(
                std::make_unique<ShapedText>(s.text, drawFont(mRuns[s.run], 1), mDevice));
            lineWidth += shaped.back()->width;
            lineHeight = std::max(lineHeight, shaped.back()->height);
        }

        // Without wrap a line wider than the room is drawn smaller, never cut.
        double squeeze = 1;
        if (!TextWraps(mFrame)) {
            double room = mFrame.Width;
            if (mState.MergeMode && !mSheet.IsWholeSheet())
                room = std::min<double>(mFrame.Width, mCell.right() - x);
            room /= tppx;
            if (room < lineWidth) {
                squeeze = room > 0 ? lineWidth / room : 1;
                double width = lineWidth;
                for (int n = 0; n < 3 && width > room; ++n) {
                    width = 0;
                    for (const Segment& s : line.segments) {
                        const TextRun& r = mRuns[s.run];
                        width += Font(r, pixelHeight(r.FontSize / squeeze, tppy), false)
                                     .metrics.horizontalAdvance(s.text);
                    }
                    squeeze *= 1.05;
                }
                for (size_t i = 0; i < shaped.size(); ++i) {
                    const Segment& s = line.segments[i];
                    shaped[i] = std::make_unique<ShapedText>(
                        s.text, drawFont(mRuns[s.run], squeeze), mDevice);
                }
            }
        }

        const int align = line.alignment.isDigit() ? line.alignment.digitValue() : 0;
        const double spare = mFrame.Width - lineWidth * tppx;
        const double k = align == 1 ? 1.0 : 0.5;
        const bool rotated = TextRotated(mFrame);
        if (!rotated && align != 0 && spare > 0) x += spare * k;

        for (size_t i = 0; i < shaped.size(); ++i) {
            const TextRun& r = mRuns[line.segments[i].run];
            const ShapedText& t = *shaped[i];
            const FontEntry& f = drawFont(r, squeeze);
            double dx = x, dy = y;
            if (!rotated) {
                dy += (lineHeight - t.height) * tppy;
                x += t.width * tppx;
            } else {
                dx += mSin * (lineHeight - t.height) * tppy;
                dy += mCos * (lineHeight - t.height) * tppy;
                if (align != 0 && spare > 0) {
                    dx += k * mCos * spare;
                    dy -= k * mSin * spare;
                }
                x += mCos * t.width * tppx;
                y -= mSin * t.width * tppy;
            }
            const QPoint at(RoundHalfEven(dx / tppx), RoundHalfEven(dy / tppy));
            mSurface.setPen(ColorFromRgbValue(r.Color));
            // Positions name the top-left corner of the text; the glyphs stand on the baseline.
            const double ascent = std::round(f.ascent);
            if (!rotated) {
                t.Draw(mSurface, QPointF(at.x(), at.y() + ascent));
            } else {
                mSurface.save();
                mSurface.translate(at);
                mSurface.rotate(-TextRotation(mFrame));
                t.Draw(mSurface, QPointF(0, ascent));
                mSurface.restore();
            }
        }
    }

    QPainter& mSurface;
    const RenderState& mState;
    const SheetSettings& mSheet;
    const FieldReader& mFields;
    const FrameRecord& mFrame;
    const QRectF mCell;
    QPaintDevice* mDevice;
    QList<TextRun> mRuns;
    std::vector<Line> mLines;
    double mSin = 0, mCos = 1;
};

}  // namespace

TextExtent MeasureText(const QFontMetricsF& metrics, const QString& text) {
    if (text.isEmpty()) return {0, metrics.height()};
    return {metrics.horizontalAdvance(text), metrics.height()};
}

bool TextFirstLineFits(QPainter& surface, const PaintContext& ctx, const FrameRecord& frame) {
    if (frame.Cont.isEmpty()) return true;
    return TextFrameLayout(surface, ctx, frame, QRectF()).FirstLineFits();
}

void PaintTextFrame(QPainter& surface, const PaintContext& ctx, const FrameRecord& frame,
                    const QRectF& cellTwips) {
    if (frame.Cont.isEmpty()) return;
    surface.save();
    TextFrameLayout(surface, ctx, frame, cellTwips).Paint();
    surface.restore();
}
