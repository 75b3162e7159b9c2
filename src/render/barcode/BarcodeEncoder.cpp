#include "render/barcode/BarcodeEncoder.h"

#include "render/barcode/Code128Encoder.h"
#include "render/barcode/SymbologyTable.h"

#include <QHash>
#include <QRegularExpression>

#include <zint.h>

#include <algorithm>
#include <list>
#include <mutex>

namespace {

// libzint's symbology for each row; 0 for the rows our Code 128 encoder draws.
int zintSymbology(int row) {
    switch (row) {
        case kCode39:
            return BARCODE_CODE39;
        case kTwoOfFive:
            return BARCODE_C25IND;
        case kInterleaved2of5:
            return BARCODE_C25INTER;
        case kCodabar:
            return BARCODE_CODABAR;
        case kCode93:
            return BARCODE_CODE93;
        case kUpcA:
        case kUpcA2:
        case kUpcA5:
            return BARCODE_UPCA;
        case kUpcE:
        case kUpcE2:
        case kUpcE5:
            return BARCODE_UPCE;
        case kEan13:
        case kEan13Plus2:
        case kEan13Plus5:
        case kEan8:
        case kEan8Plus2:
        case kEan8Plus5:
            return BARCODE_EANX;
        case kPostnet:
            return BARCODE_POSTNET;
        case kQrCode:
            return BARCODE_QRCODE;
        case kMicroQr:
            return BARCODE_MICROQR;
        case kDataMatrix:
        case kGs1DataMatrix:
            return BARCODE_DATAMATRIX;
        case kPdf417:
            return BARCODE_PDF417;
        case kAztec:
            return BARCODE_AZTEC;
        default:
            return 0;
    }
}

// Modules of the EAN/UPC main symbol, guards included; 0 for other rows.
int eanUpcMainModules(int row) {
    if (row >= kUpcA && row <= kUpcA5) return 95;
    if (row >= kUpcE && row <= kUpcE5) return 51;
    if (row >= kEan13 && row <= kEan13Plus5) return 95;
    if (row >= kEan8 && row <= kEan8Plus5) return 67;
    return 0;
}

bool isCodabarStartStop(QChar c) {
    const char l = c.toUpper().toLatin1();
    return l >= 'A' && l <= 'D';
}

struct ZintSymbol {
    zint_symbol* s = ZBarcode_Create();
    ~ZintSymbol() { ZBarcode_Delete(s); }
};

BarcodeEncoding encodeWithZint(int row, const QString& main, const QString& addOn) {
    BarcodeEncoding out;
    QString input = main;
    if (row == kCodabar &&
        !(main.size() >= 2 && isCodabarStartStop(main.front()) && isCodabarStartStop(main.back())))
        input = QLatin1Char('A') + main + QLatin1Char('A');
    if (!addOn.isEmpty()) input += QLatin1Char('+') + addOn;
    for (QChar c : input)
        if (c.unicode() > 127) {
            out.error = QStringLiteral("character outside ASCII");
            return out;
        }
    if (input.isEmpty()) {
        out.error = QStringLiteral("no data");
        return out;
    }
    const QByteArray bytes = input.toLatin1();

    ZintSymbol z;
    z.s->symbology = zintSymbology(row);
    z.s->scale = 0.5f;  // one vector unit per module
    z.s->show_hrt = 1;  // keeps the room EAN/UPC give their digits; we draw the texts ourselves
    z.s->input_mode = DATA_MODE;
    const int rc = ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    if (rc >= ZINT_ERROR) {
        out.error = QString::fromLatin1(z.s->errtxt);
        return out;
    }
    // The vector call reports success even after a failed encode, so the encode result above
    // is what decides.
    if (ZBarcode_Buffer_Vector(z.s, 0) >= ZINT_ERROR || !z.s->vector) {
        out.error = QString::fromLatin1(z.s->errtxt);
        return out;
    }

    auto symbol = std::make_shared<BarcodeSymbol>();
    const zint_vector* v = z.s->vector;
    symbol->widthModules = v->width;
    const double zoneHeight = z.s->height > 0 ? z.s->height : 1.0;
    const int mainModules = eanUpcMainModules(row);
    double firstBarX = -1;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        if (firstBarX < 0 || r->x < firstBarX) firstBarX = r->x;
    const double mainEnd = firstBarX + mainModules;

    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        BarcodeSymbol::Bar bar;
        bar.x = r->x;
        bar.width = r->width;
        if (mainModules) {
            if (r->x >= mainEnd)
                bar.kind = BarcodeSymbol::BarKind::AddOn;
            else if (r->height > zoneHeight + 0.01)
                bar.kind = BarcodeSymbol::BarKind::Guard;
        } else {
            bar.top = std::clamp(r->y / zoneHeight, 0.0, 1.0);
            bar.bottom = std::clamp((r->y + r->height) / zoneHeight, 0.0, 1.0);
        }
        symbol->bars.push_back(bar);
    }

    if (mainModules) {
        // The digits stand between the guard bars (which reach down into the text), the outer
        // ones between a guard bar and the symbol's edge or the add-on.
        std::vector<std::pair<double, double>> guards;
        double addOnLeft = symbol->widthModules, addOnRight = symbol->widthModules;
        bool hasAddOn = false;
        for (const auto& b : symbol->bars) {
            if (b.kind == BarcodeSymbol::BarKind::Guard) guards.emplace_back(b.x, b.x + b.width);
            if (b.kind == BarcodeSymbol::BarKind::AddOn) {
                addOnLeft = hasAddOn ? std::min(addOnLeft, b.x) : b.x;
                addOnRight = hasAddOn ? std::max(addOnRight, b.x + b.width) : b.x + b.width;
                hasAddOn = true;
            }
        }
        constexpr double kGap = 0.5;  // modules between a digit and a bar
        auto slotAround = [&](double at, BarcodeSymbol::Text& text) {
            double left = 0, right = hasAddOn ? addOnLeft - kGap : symbol->widthModules;
            for (const auto& [l, r] : guards) {
                if (r <= at) left = std::max(left, r + kGap);
                if (l >= at) right = std::min(right, l - kGap);
            }
            text.slotLeft = left;
            text.slotRight = right;
        };
        float largest = 0;
        for (const zint_vector_string* t = v->strings; t; t = t->next)
            largest = std::max(largest, t->fsize);
        for (const zint_vector_string* t = v->strings; t; t = t->next) {
            BarcodeSymbol::Text text;
            text.text = QString::fromLatin1(reinterpret_cast<const char*>(t->text));
            text.x = t->x;
            text.align = t->halign == 1   ? BarcodeSymbol::Align::Left
                         : t->halign == 2 ? BarcodeSymbol::Align::Right
                                          : BarcodeSymbol::Align::Centre;
            text.kind =
                t->x > mainEnd ? BarcodeSymbol::TextKind::AddOn : BarcodeSymbol::TextKind::Main;
            text.small = t->fsize < largest - 0.01f;
            if (text.kind == BarcodeSymbol::TextKind::AddOn) {
                text.slotLeft = addOnLeft;
                text.slotRight = addOnRight;
            } else {
                // A point just inside the text's side of its anchor.
                const double inside = text.align == BarcodeSymbol::Align::Right  ? text.x - 0.25
                                      : text.align == BarcodeSymbol::Align::Left ? text.x + 0.25
                                                                                 : text.x;
                slotAround(inside, text);
            }
            symbol->texts.push_back(text);
        }
    } else {
        BarcodeSymbol::Text text;
        text.x = symbol->widthModules / 2;
        if (row == kCode39) {
            text.text = QString::fromLatin1(reinterpret_cast<const char*>(z.s->text));
            if (text.text.startsWith(QLatin1Char('*')) && text.text.endsWith(QLatin1Char('*')))
                text.text = text.text.mid(1, text.text.size() - 2);
            symbol->startStop = QStringLiteral("*");
        } else if (row == kCodabar || row == kPostnet) {
            text.text = main;
        } else {
            text.text = QString::fromLatin1(reinterpret_cast<const char*>(z.s->text));
        }
        symbol->texts.push_back(text);
    }
    out.symbol = std::move(symbol);
    return out;
}

bool hasNonAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 127) return true;
    return false;
}

// The quiet zone of the symbologies whose rows are all one module high, in modules on each side
// (the ones libzint's vector output adds); -1 for PDF417, whose rows are taller and which is drawn
// from that vector output.
int squareModuleQuietZone(int row) {
    switch (row) {
        case kQrCode:
            return 4;
        case kMicroQr:
            return 2;
        case kDataMatrix:
        case kGs1DataMatrix:
            return 1;
        case kAztec:
            return 0;
        default:
            return -1;
    }
}

// libzint keeps each row's modules as bits, the first module in the lowest bit of the first byte
// (its own module test reads them so); the tests hold this against its vector output.
bool moduleSet(const zint_symbol* s, int y, int x) {
    return (s->encoded_data[y][x >> 3] >> (x & 7)) & 1;
}

// libzint's reason for a warning it gives, which we refuse: without its "Warning 261: " prefix.
QString refusalText(const zint_symbol* s) {
    QString text = QString::fromUtf8(s->errtxt);
    static const QRegularExpression prefix(QStringLiteral("^Warning \\d+: "));
    return text.remove(prefix);
}

// The element length (identifier included) and identifier length of GS1's predefined-length
// prefixes (the first two digits of an identifier); length 0 for the others.
std::pair<int, int> gs1PredefinedLength(int prefix) {
    if (prefix == 0) return {20, 2};
    if (prefix >= 1 && prefix <= 3) return {16, 2};
    if (prefix == 4) return {18, 2};
    if (prefix >= 11 && prefix <= 19) return {8, 2};
    if (prefix == 20) return {4, 2};
    if (prefix >= 31 && prefix <= 36) return {10, 4};
    if (prefix == 41) return {16, 3};
    return {0, 0};
}

// GS1-128 data as our Code 128 encoder takes it: digits, the application identifiers without
// brackets, one FNC1 at the start. Its leading elements of predefined length (the ones that carry
// check digits and dates) are handed to libzint's GS1 rules; its reason when they break one.
QString gs1ElementProblem(const QString& data) {
    QString bracketed;
    qsizetype i = 0;
    while (i + 2 <= data.size()) {
        const QStringView rest = QStringView(data).mid(i);
        int prefix = 0;
        for (int k = 0; k < 2; ++k) {
            if (!rest.at(k).isDigit() || rest.at(k).unicode() > '9') return {};
            prefix = prefix * 10 + (rest.at(k).unicode() - '0');
        }
        const auto [length, aiLength] = gs1PredefinedLength(prefix);
        if (length == 0 || rest.size() < length) break;
        for (int k = 0; k < length; ++k)
            if (!rest.at(k).isDigit() || rest.at(k).unicode() > '9') return {};
        bracketed += QLatin1Char('[') + rest.left(aiLength) + QLatin1Char(']') +
                     rest.mid(aiLength, length - aiLength);
        i += length;
    }
    if (bracketed.isEmpty()) return {};
    ZintSymbol z;
    z.s->symbology = BARCODE_GS1_128;
    z.s->input_mode = GS1_MODE;
    const QByteArray bytes = bracketed.toLatin1();
    const int rc = ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    if (rc >= ZINT_ERROR) return QString::fromUtf8(z.s->errtxt);
    if (rc == ZINT_WARN_NONCOMPLIANT) return refusalText(z.s);
    return {};
}

// One zint encoding of a two-dimensional row with its options set; an error text when refused.
QString encodeMatrixOnce(ZintSymbol& z, int row, const QByteArray& bytes, int option, int dmSize,
                         int columns) {
    z.s->symbology = zintSymbology(row);
    z.s->scale = 0.5f;  // one vector unit per module
    z.s->show_hrt = 0;
    z.s->output_options = BARCODE_QUIET_ZONES;
    switch (row) {
        case kQrCode:
            z.s->option_1 = std::clamp(option, int(kEccL), int(kEccH)) + 1;
            break;
        case kMicroQr:
            z.s->option_1 = std::clamp(option, int(kEccL), int(kEccQ)) + 1;
            break;
        case kDataMatrix:
        case kGs1DataMatrix:
            if (dmSize)
                z.s->option_2 = dmSize;
            else
                z.s->option_3 = DM_SQUARE;
            break;
        case kPdf417:
            if (columns >= 1 && columns <= 30) z.s->option_2 = columns;
            break;
        default:
            break;
    }
    const int rc = ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    if (rc >= ZINT_ERROR) return QString::fromUtf8(z.s->errtxt);
    // GS1 data that breaks its own rules (a wrong check digit, a month 13) is encoded by libzint
    // with a warning; a label carrying it would be read and trusted, so it is refused.
    if (rc == ZINT_WARN_NONCOMPLIANT && (z.s->input_mode & GS1_MODE)) return refusalText(z.s);
    if (z.s->rows < 1 || z.s->width < 1 || z.s->rows > 200 || z.s->width > 144 * 8)
        return QStringLiteral("empty symbol");
    // The vector output costs a third of the encoding; symbols of square modules are read from
    // the module bits instead.
    if (squareModuleQuietZone(row) < 0 &&
        (ZBarcode_Buffer_Vector(z.s, 0) >= ZINT_ERROR || !z.s->vector))
        return QString::fromUtf8(z.s->errtxt);
    return {};
}

BarcodeEncoding encodeMatrix(int row, const QString& main, int option, int columns) {
    BarcodeEncoding out;
    if (main.isEmpty()) {
        out.error = QStringLiteral("no data");
        return out;
    }
    const QByteArray bytes = main.toUtf8();
    const bool gs1 = row == kGs1DataMatrix;
    const bool eci = !gs1 && hasNonAscii(main) && row != kMicroQr;
    auto prepare = [&](ZintSymbol& z) {
        if (gs1)
            z.s->input_mode = GS1_MODE | (main.startsWith(QLatin1Char('(')) ? GS1PARENS_MODE : 0);
        else if (row == kMicroQr)
            // No ECIs in Micro QR: the UTF-8 bytes as they are, which readers take for UTF-8.
            z.s->input_mode = DATA_MODE;
        else
            z.s->input_mode = UNICODE_MODE;
        if (eci) z.s->eci = 26;  // UTF-8
    };

    // A rectangular Data Matrix is the smallest of the six rectangular sizes that holds the data.
    const bool rectangular =
        (row == kDataMatrix || row == kGs1DataMatrix) && option == kDataMatrixRectangular;
    std::unique_ptr<ZintSymbol> z;
    for (int dmSize = rectangular ? 25 : 0;; ++dmSize) {
        z = std::make_unique<ZintSymbol>();
        prepare(*z);
        out.error = encodeMatrixOnce(*z, row, bytes, option, dmSize, columns);
        if (out.error.isEmpty() || !rectangular || dmSize == 30) break;
    }
    if (!out.error.isEmpty()) return out;

    auto symbol = std::make_shared<BarcodeSymbol>();
    symbol->matrix = true;
    if (const int quiet = squareModuleQuietZone(row); quiet >= 0) {
        // Each row's dark runs, inside the quiet zone.
        const zint_symbol* zs = z->s;
        symbol->widthModules = zs->width + 2 * quiet;
        symbol->heightModules = zs->rows + 2 * quiet;
        for (int y = 0; y < zs->rows; ++y) {
            for (int x = 0; x < zs->width;) {
                if (!moduleSet(zs, y, x)) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < zs->width && moduleSet(zs, y, end)) ++end;
                BarcodeSymbol::Bar bar;
                bar.x = quiet + x;
                bar.width = end - x;
                bar.top = (quiet + y) / symbol->heightModules;
                bar.bottom = (quiet + y + 1) / symbol->heightModules;
                symbol->bars.push_back(bar);
                x = end;
            }
        }
    } else {
        const zint_vector* v = z->s->vector;
        symbol->widthModules = v->width;
        symbol->heightModules = v->height;
        if (!(v->width > 0 && v->height > 0)) {
            out.error = QStringLiteral("empty symbol");
            return out;
        }
        // Start and left row indicator (17 modules each), the data columns, right row indicator
        // (17) and stop (18).
        symbol->columns = std::max(1, (z->s->width - 69) / 17);
        symbol->rows = z->s->rows;
        symbol->rowModules = z->s->height > 0 ? z->s->height / z->s->rows : 0;
        for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
            BarcodeSymbol::Bar bar;
            bar.x = r->x;
            bar.width = r->width;
            bar.top = std::clamp(r->y / v->height, 0.0f, 1.0f);
            bar.bottom = std::clamp((r->y + r->height) / v->height, 0.0f, 1.0f);
            symbol->bars.push_back(bar);
        }
    }
    BarcodeSymbol::Text text;
    text.text = main;
    if (gs1 && !main.startsWith(QLatin1Char('(')))
        text.text.replace(QLatin1Char('['), QLatin1Char('('))
            .replace(QLatin1Char(']'), QLatin1Char(')'));
    text.x = symbol->widthModules / 2;
    text.slotLeft = 0;
    text.slotRight = symbol->widthModules;
    symbol->texts.push_back(text);
    out.symbol = std::move(symbol);
    return out;
}

BarcodeEncoding encodeCode128(int row, const QString& main) {
    BarcodeEncoding out;
    const bool gs1 = row >= kGs1128A && row <= kGs1128C;
    const int setIndex = gs1 ? row - kGs1128A : row - kCode128A;
    if (gs1) {
        out.error = gs1ElementProblem(main);
        if (!out.error.isEmpty()) return out;
    }
    const auto encoded = EncodeCode128(main, Code128Set(setIndex), gs1);
    if (!encoded) {
        out.error = main.isEmpty() ? QStringLiteral("no data")
                                   : QStringLiteral("character outside Latin-1");
        return out;
    }
    auto symbol = std::make_shared<BarcodeSymbol>();
    symbol->widthModules = encoded->totalModules;
    double x = 0;
    for (size_t i = 0; i < encoded->widths.size(); ++i) {
        const int w = encoded->widths[i];
        if (i % 2 == 0) symbol->bars.push_back({x, double(w), 0, 1, BarcodeSymbol::BarKind::Main});
        x += w;
    }
    BarcodeSymbol::Text text;
    text.text = main;
    text.x = symbol->widthModules / 2;
    symbol->texts.push_back(text);
    out.symbol = std::move(symbol);
    return out;
}

// Most recently used encodings first; a print run of one design reuses a handful of them.
class EncodingCache {
public:
    std::optional<BarcodeEncoding> Find(const QString& key) {
        std::lock_guard lock(mMutex);
        auto it = mIndex.find(key);
        if (it == mIndex.end()) return std::nullopt;
        mOrder.splice(mOrder.begin(), mOrder, it.value());
        return it.value()->second;
    }
    void Put(const QString& key, const BarcodeEncoding& e) {
        std::lock_guard lock(mMutex);
        if (mIndex.contains(key)) return;
        mOrder.emplace_front(key, e);
        mIndex.insert(key, mOrder.begin());
        if (mOrder.size() > kCapacity) {
            mIndex.remove(mOrder.back().first);
            mOrder.pop_back();
        }
    }

private:
    static constexpr size_t kCapacity = 256;
    std::mutex mMutex;
    std::list<std::pair<QString, BarcodeEncoding>> mOrder;
    QHash<QString, std::list<std::pair<QString, BarcodeEncoding>>::iterator> mIndex;
};

EncodingCache& cache() {
    static EncodingCache c;
    return c;
}

}  // namespace

BarcodeEncoding EncodeBarcode(int symbology, const QString& main, const QString& addOn,
                              int matrixOption, int columns) {
    if (!KnownSymbology(symbology)) return {nullptr, QStringLiteral("no such symbology")};
    const bool matrix = MatrixSymbology(symbology);
    if (symbology != kPdf417 || columns < 1 || columns > 30) columns = 0;
    const QString key = QString::number(symbology) + QChar(0x1F) +
                        QString::number(matrix ? matrixOption : 0) + QChar(0x1F) +
                        QString::number(columns) + QChar(0x1F) + main + QChar(0x1F) + addOn;
    if (auto hit = cache().Find(key)) return *hit;
    BarcodeEncoding e = matrix ? encodeMatrix(symbology, main, matrixOption, columns)
                        : zintSymbology(symbology) ? encodeWithZint(symbology, main, addOn)
                                                   : encodeCode128(symbology, main);
    cache().Put(key, e);
    return e;
}

BarcodeEncoding EncodePdf417ForBox(const QString& main, double along, double across) {
    const BarcodeEncoding first = EncodeBarcode(kPdf417, main, QString());
    if (!first.symbol || !(along > 0 && across > 0)) return first;
    const BarcodeSymbol& s = *first.symbol;
    if (s.columns < 1 || s.rows < 1 || !(s.rowModules > 0)) return first;
    // The codewords of libzint's own choice (data, error correction and some padding) spread over
    // other column counts: an estimate of each count's shape, from which the best few are encoded.
    const double fixedWidth = s.widthModules - 17.0 * s.columns;
    const double fixedHeight = s.heightModules - s.rowModules * s.rows;
    const int codewords = s.columns * s.rows;
    auto moduleFor = [&](double width, double height) {
        return std::min(along / width, across / height);
    };
    int best = s.columns;
    double bestModule = 0;
    for (int c = 1; c <= 30; ++c) {
        const int rows = std::max(3, (codewords + c - 1) / c);
        if (rows > 90) continue;
        const double m = moduleFor(fixedWidth + 17.0 * c, fixedHeight + s.rowModules * rows);
        if (m > bestModule) {
            bestModule = m;
            best = c;
        }
    }
    BarcodeEncoding chosen = first;
    double chosenModule = moduleFor(s.widthModules, s.heightModules);
    for (int c = std::max(1, best - 1); c <= std::min(30, best + 1); ++c) {
        if (c == s.columns) continue;
        BarcodeEncoding e = EncodeBarcode(kPdf417, main, QString(), 0, c);
        if (!e.symbol) continue;
        const double m = moduleFor(e.symbol->widthModules, e.symbol->heightModules);
        if (m > chosenModule) {
            chosenModule = m;
            chosen = std::move(e);
        }
    }
    return chosen;
}
