#pragma once
// Designs, lists and probes for the print engine's tests: a 3 × 8 A4 sheet whose labels carry a
// black box, small list files with marks and copy counts, the engine's label sequence through its
// callback, and PDF pages read back with poppler (pdftoppm, pdftotext -bbox).

#include "ScriptedInteraction.h"
#include "app/Units.h"
#include "app/db/Database.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListFile.h"
#include "printing/PrintPass.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

inline QString U(const char* text) {
    return QString::fromUtf8(text);
}

inline float Twips(double mm) {
    return float(mm * 1440.0 / 25.4);
}

// A4, 3 columns × 8 rows of 70 × 37 mm labels touching each other, 0.5 mm from the top.
inline SheetSettings Sheet3x8() {
    SheetSettings s;
    s.이름 = QStringLiteral("TEST-3x8");
    s.형식 = 0;
    s.PageWidth = 210;
    s.PageHeight = 297;
    s.LeftMargin = 0;
    s.TopMargin = 0.5f;
    s.Cols = 3;
    s.Rows = 8;
    s.Width = 70;
    s.Height = 37;
    s.HPitch = 0;
    s.VPitch = 0;
    s.Shape = 0;
    return s;
}

// A filled black box from (10, 8) mm, 50 × 21 mm: the middle of every label it is printed on.
inline FrameRecord BlackBox(double leftMm = 10, double topMm = 8, double widthMm = 50,
                            double heightMm = 21) {
    FrameRecord f;
    f.Type = kFrameRect;
    f.Left = Twips(leftMm);
    f.Top = Twips(topMm);
    f.Width = Twips(widthMm);
    f.Height = Twips(heightMm);
    f.Tag = 2;  // filled
    f.ColorF = 0;
    f.ColorB = 0;
    f.Tag2 = 1;
    return f;
}

inline FrameRecord TextFrame(const QString& markup, double leftMm, double topMm, double widthMm,
                             double heightMm) {
    FrameRecord f;
    f.Type = kFrameText;
    f.Cont = markup;
    f.Left = Twips(leftMm);
    f.Top = Twips(topMm);
    f.Width = Twips(widthMm);
    f.Height = Twips(heightMm);
    f.Tag2 = -1;
    return f;
}

// A record of a test list: its mark, its copy count (null: empty) and its name.
struct TestRecord {
    bool marked = true;
    QVariant copies;
    QString name;
};

// A list file with the user field "이름".
inline void WriteTestList(const QString& path, const std::vector<TestRecord>& records) {
    ListFile::Create(path, {{U("이름"), db::FieldType::Text}});
    auto database = db::Database::Open(path);
    database->BeginTrans();
    for (const TestRecord& r : records)
        database->Execute(U("INSERT INTO DATA1 (wlPrnSel, wlPrnCount, [이름]) VALUES (?, ?, ?)"),
                          {r.marked, r.copies, r.name});
    database->CommitTrans();
    database->Close();
}

// Records named A, B, C, … with the given marks (all marked when empty).
inline std::vector<TestRecord> Lettered(int count, const std::vector<bool>& marks = {}) {
    std::vector<TestRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(
            {i < int(marks.size()) ? bool(marks[size_t(i)]) : true, 1, QString(QChar('A' + i))});
    return records;
}

// Where one label landed, as the engine reports it.
struct Cell {
    int page;
    int column;
    int row;
    qint64 record;
    qint32 serial;
    bool operator==(const Cell&) const = default;
};
inline void PrintTo(const Cell& c, std::ostream* os) {
    *os << "{p" << c.page << " c" << c.column << " r" << c.row << " rec" << c.record << " s"
        << c.serial << '}';
}

// A design, its options, its list and the person at the screen, run through the engine.
class PrintBench {
public:
    PrintBench() : binding(doc), job(doc, &binding, options, ui) {
        doc.SheetSettings = Sheet3x8();
        doc.Frames = {BlackBox()};
        job.calibration.autoMargin = true;
        job.labelPlaced = [this](const PlacedLabel& l) {
            cells.push_back({l.page, l.column, l.row, l.recordPosition, l.serial});
            placed.push_back(l);
            return stopAfter < 0 || qint64(cells.size()) < stopAfter;
        };
    }

    // Binds a list file of `records` written in a temporary folder.
    void BindList(const std::vector<TestRecord>& records) {
        const QString path = dir.filePath(QStringLiteral("list.adb"));
        WriteTestList(path, records);
        ASSERT_FALSE(binding.Connect(path, 0)) << "list not bound";
    }

    // Runs a printing pass without paper: only the label sequence.
    PassResult Plan() {
        cells.clear();
        placed.clear();
        return RunPrintPass(job, PrintSurface{}, true);
    }

    // Prints to a PDF file in the temporary folder and returns its path.
    QString PrintPdf(PassResult* result = nullptr,
                     const QString& name = QStringLiteral("out.pdf")) {
        cells.clear();
        placed.clear();
        const QString path = dir.filePath(name);
        {
            QPdfWriter pdf(path);
            const SheetSettings& s = doc.SheetSettings;
            const double w = s.방향 ? s.PageHeight : s.PageWidth;
            const double h = s.방향 ? s.PageWidth : s.PageHeight;
            pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Millimeter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setTitle(QStringLiteral("Tavlo"));
            PrintSurface surface;
            surface.paper = &pdf;
            const PassResult r = RunPrintPass(job, surface, true);
            if (result) *result = r;
        }
        return path;
    }

    std::vector<std::pair<int, int>> ColumnsAndRows() const {
        std::vector<std::pair<int, int>> out;
        for (const Cell& c : cells) out.emplace_back(c.column, c.row);
        return out;
    }
    std::vector<qint64> Records() const {
        std::vector<qint64> out;
        for (const Cell& c : cells) out.push_back(c.record);
        return out;
    }
    std::vector<qint32> Serials() const {
        std::vector<qint32> out;
        for (const Cell& c : cells) out.push_back(c.serial);
        return out;
    }
    std::vector<int> Pages() const {
        std::vector<int> out;
        for (const Cell& c : cells) out.push_back(c.page);
        return out;
    }

    QTemporaryDir dir;
    LabelDocument doc;
    PrintOptions options;
    ScriptedInteraction ui;
    ListBinding binding;
    PrintJob job;
    std::vector<Cell> cells;
    std::vector<PlacedLabel> placed;
    qint64 stopAfter = -1;
};

// Page `page` of a PDF rendered in grey at `dpi` (null when poppler fails).
inline QImage RenderPdfPage(const QString& pdf, int page, int dpi) {
    QTemporaryDir tmp;
    const QString prefix = tmp.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The page count of a PDF, from pdfinfo.
inline int PdfPageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Words of a PDF page with their boxes in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
inline std::vector<PdfWord> PdfWords(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.push_back(
            {m.captured(5),
             QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

inline double MmToPoints(double mm) {
    return mm * 72.0 / 25.4;
}

// For every cell of a page image (row by row), whether the middle of the cell is dark: where the
// black box of a label was printed.
inline std::vector<bool> CellsInked(const QImage& page, const SheetSettings& s, double dpi) {
    std::vector<bool> inked;
    const double pxPerMm = dpi / 25.4;
    for (int r = 0; r < s.Rows; ++r)
        for (int c = 0; c < s.Cols; ++c) {
            const QPointF mid((s.LeftMargin + (s.Width + s.HPitch) * c + s.Width / 2) * pxPerMm,
                              (s.TopMargin + (s.Height + s.VPitch) * r + s.Height / 2) * pxPerMm);
            inked.push_back(qGray(page.pixel(mid.toPoint())) < 128);
        }
    return inked;
}

// The cells (from 1, row by row) in `numbers` inked, every other one blank.
inline std::vector<bool> Expected(const SheetSettings& s, std::initializer_list<int> numbers) {
    std::vector<bool> v(size_t(s.CellCount()), false);
    for (int n : numbers) v[size_t(n - 1)] = true;
    return v;
}
