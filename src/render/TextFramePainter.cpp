#include "render/TextFramePainter.h"

#include "document/FrameFields.h"
#include "document/FrameRecord.h"
#include "render/TextMarkup.h"
#include "app/Units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <memory>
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
};

// The fonts of one paint, shared by the runs and passes that ask for the same face and height.
class FontCache {
public:
    explicit FontCache(QPaintDevice* device) : mDevice(device) {}

    const FontEntry& Get(const TextRun& run, int pixels, bool decorations) {
        const bool underline = decorations && run.Underline;
        const bool strikeOut = decorations && run.StrikeOut;
        for (const auto& e : mEntries)
            if (e->font.pixelSize() == pixels && e->font.bold() == run.Bold &&
                e->font.italic() == run.Italic && e->font.underline() == underline &&
                e->font.strikeOut() == strikeOut && e->family == run.FontName)
                return e->entry;
        QFont f;
        if (!run.FontName.isEmpty()) f.setFamilies({run.FontName});
        f.setPixelSize(pixels);
        f.setBold(run.Bold);
        f.setItalic(run.Italic);
        f.setUnderline(underline);
        f.setStrikeOut(strikeOut);
        auto e = std::make_unique<Cached>(
            Cached{run.FontName, f, FontEntry{f, QFontMetricsF(f, mDevice)}});
        mEntries.push_back(std::move(e));
        return mEntries.back()->entry;
    }

private:
    struct Cached {
        QString family;
        QFont font;
        FontEntry entry;
    };
    QPaintDevice* mDevice;
    std::vector<std::unique_ptr<Cached>> mEntries;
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
          mFonts(surface.device()) {}

    void Paint() {
        mRuns = ParseMarkup(mFrame.Cont, mState, mFields);
        BreakLines();
        Draw();
    }

private:
    // Surface font of a run at its zoomed size: line heights and segment widths.
    const FontEntry& Zoomed(const TextRun& r) {
        return mFonts.Get(r, pixelHeight(std::max(r.FontSize, 1.0), mState.TwipsPerPixelY), false);
    }
    // The run's font at 100 %: word wrap does not change with the zoom.
    const FontEntry& Unzoomed(const TextRun& r) {
        return mFonts.Get(
            r, pixelHeight(std::max(r.FontSize, 1.0), mState.TwipsPerPixelY * mState.Zoom), false);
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
            const double heightA = Zoomed(run).metrics.height();
            lineHeight = std::max(lineHeight, heightA);
            const double factor = run.Bold ? 0.9 : 1.0;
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
                    const QFontMetricsF& m = Unzoomed(run).metrics;
                    const double w =
                        len == 1 ? m.horizontalAdvance(c) : m.horizontalAdvance(text.mid(i, len));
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
        double lineWidth = 0, lineHeight = 0;
        for (const Segment& s : line.segments) {
            const TextExtent e = MeasureText(Zoomed(mRuns[s.run]).metrics, s.text);
            lineWidth += e.width;
            lineHeight = std::max(lineHeight, e.height);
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
                        width += mFonts.Get(r, pixelHeight(r.FontSize / squeeze, tppy), false)
                                     .metrics.horizontalAdvance(s.text);
                    }
                    squeeze *= 1.05;
                }
            }
        }

        const int align = line.alignment.isDigit() ? line.alignment.digitValue() : 0;
        const double spare = mFrame.Width - lineWidth * tppx;
        const double k = align == 1 ? 1.0 : 0.5;
        const bool rotated = TextRotated(mFrame);
        if (!rotated && align != 0 && spare > 0) x += spare * k;

        for (const Segment& s : line.segments) {
            const TextRun& r = mRuns[s.run];
            const FontEntry& f =
                mFonts.Get(r, pixelHeight(std::max(r.FontSize / squeeze, 1.0), tppy), true);
            const TextExtent e = MeasureText(f.metrics, s.text);
            double dx = x, dy = y;
            if (!rotated) {
                dy += (lineHeight - e.height) * tppy;
                x += e.width * tppx;
            } else {
                dx += mSin * (lineHeight - e.height) * tppy;
                dy += mCos * (lineHeight - e.height) * tppy;
                if (align != 0 && spare > 0) {
                    dx += k * mCos * spare;
                    dy -= k * mSin * spare;
                }
                x += mCos * e.width * tppx;
                y -= mSin * e.width * tppy;
            }
            const QPoint at(RoundHalfEven(dx / tppx), RoundHalfEven(dy / tppy));
            mSurface.setPen(ColorFromRgbValue(r.Color));
            mSurface.setFont(f.font);
            // Positions name the top-left corner of the text; Qt draws on the baseline.
            const double ascent = std::round(f.metrics.ascent());
            if (!rotated) {
                mSurface.drawText(QPointF(at.x(), at.y() + ascent), s.text);
            } else {
                mSurface.save();
                mSurface.translate(at);
                mSurface.rotate(-TextRotation(mFrame));
                mSurface.drawText(QPointF(0, ascent), s.text);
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
    FontCache mFonts;
    QList<TextRun> mRuns;
    std::vector<Line> mLines;
    double mSin = 0, mCos = 1;
};

}  // namespace

TextExtent MeasureText(const QFontMetricsF& metrics, const QString& text) {
    if (text.isEmpty()) return {0, metrics.height()};
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void PaintTextFrame(QPainter& surface, const PaintContext& ctx, const FrameRecord& frame,
                    const QRectF& cellTwips) {
    if (frame.Cont.isEmpty()) return;
    surface.save();
    TextFrameLayout(surface, ctx, frame, cellTwips).Paint();
    surface.restore();
}
