#pragma once
// The values of an Excel 5.0/95 (BIFF5) or 97-2003 (BIFF8) workbook stream: the sheet list of the
// workbook globals and, per worksheet, every cell holding a value as the text the list shows.
// Formatting, formulas' expressions, charts and macros are skipped; number formats are read only
// to tell dates and times from plain numbers. Every length, count and offset in the stream is
// checked before it is used; rows and columns beyond what Excel allows (65,536 x 256) make the
// stream damaged rather than grow anything.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace biff {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

struct Cell {
    uint16_t row = 0;
    uint16_t column = 0;
    QString text;
};

class Workbook {
public:
    // Reads the workbook globals of `stream` (the container's "Workbook" or "Book" stream).
    // Nothing, with the reason, when the stream is no BIFF5/BIFF8 workbook or is damaged.
    static std::optional<Workbook> Open(QByteArray stream, QString* reason);
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    // The worksheets' names in workbook order (chart and macro sheets are left out).
    QStringList SheetNames() const;
    // The cells of worksheet `index` of SheetNames() that hold a value, ordered by row then
    // column (a cell written twice keeps its last value). Nothing, with the reason, when the
    // sheet's records are damaged.
    std::optional<std::vector<Cell>> ReadSheet(int index, QString* reason) const;

private:
    Workbook();
    struct Data;
    std::unique_ptr<Data> d;
};

}  // namespace biff
