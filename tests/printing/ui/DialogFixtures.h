#pragma once
// The print dialog and the preview on a design of the print engine's tests: a settings file of
// their own, and the session both windows work on.

#include "PrintFixtures.h"
#include "app/SettingsStore.h"
#include "printing/ui/PrintSession.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

struct DialogBench : PrintBench {
    SettingsStore settings{dir.filePath(QStringLiteral("settings.ini"))};
    PrintSession session{doc, &binding, options, settings, ui, nullptr, {}, {}};
};

// Runs `inside` on the next modal window once it is shown (for windows opened with exec()).
template <typename Window>
void WhenShown(const std::function<void(Window&)>& inside) {
    QTimer::singleShot(0, [inside] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no modal window";
            if (QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
            return;
        }
        inside(*w);
    });
}

// One line of `tavlo-print --plan`: page, column and row from 1, record position from 1.
struct PlannedLabel {
    int page, column, row;
    qint64 record;
};

// Runs tavlo-print with `arguments`; its standard output, or nothing on failure.
inline std::optional<QString> RunTavloPrint(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(TAVLO_PRINT_EXE), arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "tavlo-print " << arguments.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline std::vector<PlannedLabel> ParsePlan(const QString& text) {
    std::vector<PlannedLabel> out;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 4) continue;
        out.push_back({f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toLongLong()});
    }
    return out;
}

// For every cell of a page (row by row), whether anything is drawn inside it (a margin of a
// millimetre left out, for outlines and neighbours).
inline std::vector<bool> CellsWithInk(const QImage& page, const SheetSettings& s, double dpi) {
    std::vector<bool> inked;
    const double k = dpi / 25.4;
    for (int r = 0; r < s.Rows; ++r)
        for (int c = 0; c < s.Cols; ++c) {
            const QRectF cell((s.LeftMargin + (s.Width + s.HPitch) * c + 1) * k,
                              (s.TopMargin + (s.Height + s.VPitch) * r + 1) * k, (s.Width - 2) * k,
                              (s.Height - 2) * k);
            const QRect px = cell.toRect().intersected(page.rect());
            bool any = false;
            for (int y = px.top(); y <= px.bottom() && !any; ++y)
                for (int x = px.left(); x <= px.right() && !any; ++x)
                    any = qGray(page.pixel(x, y)) < 160;
            inked.push_back(any);
        }
    return inked;
}

// The cells the plan puts on page `page`, as CellsWithInk shows them.
inline std::vector<bool> PlannedCells(const std::vector<PlannedLabel>& plan, int page,
                                      const SheetSettings& s) {
    std::vector<bool> v(size_t(s.CellCount()), false);
    for (const PlannedLabel& l : plan)
        if (l.page == page) v[size_t((l.row - 1) * s.Cols + (l.column - 1))] = true;
    return v;
}

inline int PlannedPages(const std::vector<PlannedLabel>& plan) {
    int pages = 0;
    for (const PlannedLabel& l : plan) pages = std::max(pages, l.page);
    return pages;
}
