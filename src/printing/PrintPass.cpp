#include "printing/PrintPass.h"

#include <algorithm>

#include "app/Interaction.h"
#include "app/Messages.h"
#include "app/Units.h"
#include "app/db/Database.h"
#include "app/db/Recordset.h"
#include "document/LabelDocument.h"
#include "lists/ListBinding.h"
#include "lists/ListFile.h"
#include "printing/CellCursor.h"
#include "printing/PaperPlacement.h"
#include "printing/RecordWalk.h"
#include "render/FieldReader.h"
#include "render/FieldReferences.h"
#include "render/LabelPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <optional>

using namespace db;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString productName() {
    return wlGetText(9000);
}

// The fields the design's texts name that the bound list lacks; none without a readable list.
QStringList missingFields(const PrintJob& job) {
    const Recordset* records = job.list ? job.list->ListRecordset() : nullptr;
    if (!job.doc.DataUsed || !records || !records->IsOpen()) return {};
    const QStringList fields =
        job.doc.ListSourceKind() == kListAvery ? job.list->AveryFieldNames : records->FieldNames();
    QStringList missing;
    for (const QString& name : CollectFieldReferences(job.doc))
        if (!fields.contains(name, Qt::CaseInsensitive) &&
            !missing.contains(name, Qt::CaseInsensitive))
            missing << name;
    return missing;
}

// Asks before printing when the design's texts name list fields the list lacks, or name fields
// while no list is bound. False when the person declines.
bool confirmFields(PrintJob& job, bool listBound) {
    const QStringList names = CollectFieldReferences(job.doc);
    if (names.isEmpty()) return true;
    if (!listBound) {
        const QString text = wlGetText(7029) + kCrLf + wlGetText(7030) + kCrLf + wlGetText(7031);
        return job.ui.Ask(text, productName(), Interaction::Buttons::OkCancel,
                          Interaction::Icon::None) == Interaction::Answer::Ok;
    }
    // Without a readable list the check is skipped; the pass itself reports the list.
    for (const QString& name : missingFields(job)) {
        const QString text =
            wlGetText(7012, name) + kCrLf + wlGetText(7013) + kCrLf + wlGetText(7028);
        if (job.ui.Ask(text, wlGetText(7014), Interaction::Buttons::YesNo,
                       Interaction::Icon::Warning) != Interaction::Answer::Yes)
            return false;
    }
    return true;
}

// The design as a pass paints it: in its texts, a reference to a field the list lacks reads
// "-데이터 없음-", as the question before printing promises. Nothing when no reference changes.
std::optional<LabelDocument> showMissingFields(const LabelDocument& doc,
                                               const QStringList& missing) {
    if (missing.isEmpty()) return std::nullopt;
    std::optional<LabelDocument> shown;
    for (size_t k = 0; k < doc.Frames.size(); ++k) {
        const FrameRecord& f = doc.Frames[k];
        if (f.Type != kFrameText || f.IsDeleted()) continue;
        const QString& s = f.Cont;
        QString out;
        qsizetype from = 0;
        for (qsizetype i = 0; i + 2 < s.size(); ++i) {
            if (s[i] != u'{' || s[i + 1] != u'#') continue;
            const qsizetype end = s.indexOf(QLatin1Char('}'), i + 2);
            if (end < 0) break;
            if (end > i + 2 && missing.contains(s.mid(i + 2, end - i - 2), Qt::CaseInsensitive)) {
                out += QStringView(s).mid(from, i - from);
                out += wlGetText(4201);
                from = end + 1;
            }
            i = end;
        }
        if (from == 0) continue;
        if (!shown) shown = doc;
        shown->Frames[k].Cont = out + QStringView(s).mid(from);
    }
    return shown;
}

class Pass {
public:
    Pass(PrintJob& job, const PrintSurface& surface, bool printer)
        : mJob(job),
          mOptions(job.options),
          mSheet(job.doc.SheetSettings),
          mPrinter(printer),
          mPaper(printer ? surface.paper : nullptr),
          mPicture(printer ? nullptr : surface.picture),
          mScreen(surface.screen) {}

    PassResult Run();

private:
    void prepareSurface();
    // Places one label; false ends the record loops (stop, preview page done, device failure).
    bool placeLabel();
    void fail(const QString& description);
    void endPass();

    PrintJob& mJob;
    PrintOptions& mOptions;
    const SheetSettings& mSheet;
    const bool mPrinter;
    QPagedPaintDevice* mPaper;
    QPaintDevice* mPicture;
    RenderState mScreen;

    bool mListBound = false;
    Recordset* mRecords = nullptr;
    RenderState mState;
    BarcodeMisses mMisses;
    PaperPlacement mPlacement;
    std::optional<CellCursor> mCursor;
    FieldReader mFields;
    std::optional<LabelDocument> mShownDoc;  // the design with its missing fields shown
    QPainter mPainter;
    int mPreviewPage = 1;
    // Where the pass stands, for the page starts it reports.
    int mRepetition = 0;
    qint64 mCopy = 0;
    const RecordWalk* mWalk = nullptr;
    PassResult mResult;
};

PassResult Pass::Run() {
    const LabelDocument& doc = mJob.doc;
    mListBound = doc.DataUsed;
    const ListKind kind = doc.ListSourceKind();

    // A sheet whose cells cannot lie on the page (no rows, no size, damaged numbers) prints
    // nothing: its loops and pixel sizes would be meaningless.
    if (const QString problem = mSheet.PrintProblem(); !problem.isEmpty()) {
        fail(UnprintableSheetText(problem));
        return mResult;
    }

    // 1. The fields the design's texts name.
    // A preview asks once for all its pages.
    if (!mJob.fieldsAnswer) mJob.fieldsAnswer = confirmFields(mJob, mListBound);
    if (!*mJob.fieldsAnswer) {
        mResult.outcome = PassOutcome::Declined;
        return mResult;
    }
    // 2. Nothing to print. Record copies come from the records, whatever Copies says.
    const bool recordCopies = mListBound && IsProgramList(kind) && mOptions.UseRecordCopies;
    if (mOptions.Copies < 1 && !recordCopies) {
        if (mJob.clearHint) mJob.clearHint();
        mResult.outcome = PassOutcome::NoCopies;
        return mResult;
    }
    // 3, 4. Render state, surface, offsets and scales.
    if (mPrinter) mOptions.PreviewPage = -1;
    mPreviewPage = std::max<int>(mOptions.PreviewPage, 1);
    prepareSurface();
    if (mListBound && mJob.list) {
        mRecords = mJob.list->ListRecordset();
        if (mRecords && !mRecords->IsOpen()) mRecords = nullptr;
        mFields = kind == kListAvery
                      ? FieldReader::ByPosition(mJob.list, mJob.list->AveryFieldNames)
                      : FieldReader(mJob.list);
        mShownDoc = showMissingFields(doc, missingFields(mJob));
    }
    // One read transaction over the whole pass: the list file is locked and checked once instead
    // of once for every record read.
    Database* database = mRecords ? mJob.list->ListDatabase() : nullptr;
    const bool ownTransaction = database && !database->InTransaction() && !database->BeginTrans();
    // 5. Start cell, serial counter, page (or the page the pass starts at).
    const PageStart* start = mJob.startAt;
    if (start)
        mCursor.emplace(CellCursor::AtPage(mSheet, mOptions.FillDown, start->page));
    else
        mCursor.emplace(mSheet, mOptions.FillDown, mSheet.StartCell);
    mState.StartSerialCount();
    if (start) mState.SerialCounter = start->serial;
    // 6, 7. Copies of the records' own, repetitions.
    if (recordCopies) mOptions.CollateByRecord = true;
    int repetitions = 1;
    if (!mSheet.IsWholeSheet() && mListBound && !mOptions.CollateByRecord)
        repetitions = mOptions.Copies;

    const int countColumn =
        recordCopies && mRecords ? mRecords->FieldIndex(ListFile::kCountColumn) : -1;
    bool going = true;
    // 8. The repetitions of the run.
    for (int repetition = start ? start->repetition : 0; going && repetition < repetitions;
         ++repetition) {
        mRepetition = repetition;
        // The first repetition of a pass started at a page goes on where that page began.
        const bool resuming = start && repetition == start->repetition;
        std::optional<RecordWalk> walk;
        if (mListBound) {
            if (!resuming) mState.StartSerialCount();
            DbError e;
            if (mRecords) walk.emplace(*mRecords, kind, mOptions);
            mWalk = walk ? &*walk : nullptr;
            const bool first =
                walk && (resuming ? walk->Resume(start->recordPosition, start->recordNumber, &e)
                                  : walk->First(&e));
            if (!first) {
                if (e) {
                    fail(e.description);
                } else {
                    mJob.ui.Tell(wlGetText(7032), productName(), Interaction::Icon::Error);
                    mResult.outcome = PassOutcome::NothingToPrint;
                }
                break;
            }
        }
        // Copies of the current record placed before the pass started.
        qint64 copiesBefore = resuming ? start->copy : 0;
        for (;;) {
            // The copies of this record.
            qint64 copies = mOptions.Copies;
            if (recordCopies) {
                DbError e;
                const QVariant v = countColumn >= 0 ? mRecords->Value(countColumn, &e) : QVariant();
                if (e) {
                    fail(e.description);
                    going = false;
                    break;
                }
                copies = ClampRecordCopies(v.toLongLong());
            } else if (mListBound && !mOptions.CollateByRecord) {
                copies = 1;
            }
            for (mCopy = copiesBefore; going && mCopy < copies; ++mCopy) going = placeLabel();
            copiesBefore = 0;
            if (!going) break;
            if (mListBound && mOptions.NewPagePerRepeat && mOptions.CollateByRecord)
                mCursor->ForceNewPage();
            // Without a list the one run of labels is the whole pass.
            if (!mListBound) break;
            DbError e;
            const bool more = walk->Next(&e);
            if (e) {
                fail(e.description);
                going = false;
                break;
            }
            mState.AfterRecordPrinted(true);  // every copy of a record shares its serial
            if (!more) break;
        }
        if (mListBound && mOptions.NewPagePerRepeat && !mOptions.CollateByRecord)
            mCursor->ForceNewPage();
        if (mResult.outcome != PassOutcome::Done) break;
    }
    mWalk = nullptr;
    if (ownTransaction) database->CommitTrans();
    endPass();
    return mResult;
}

void Pass::prepareSurface() {
    const int orientation = mSheet.방향 ? 2 : 1;
    if (mPrinter) {
        if (mPaper) {
            const auto pageOrientation =
                orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
            if (mOptions.KeepPrinterSettings || !mJob.setPrinterOrientation) {
                mPaper->setPageOrientation(pageOrientation);
            } else if (!mJob.setPrinterOrientation(orientation)) {
                // Printing goes on with the printer's own settings.
            }
            mState = RenderState::ForPrinter(*mPaper);
            mPlacement = PaperPlacement::From(mJob.calibration, mSheet.방향,
                                              PaperPlacement::PhysicalOffsetMm(*mPaper));
        } else {
            // A plan: positions as on paper at 1440 dpi; the printer's offsets are unknown.
            mState.Zoom = 1;
            mState.TwipsPerPixelX = mState.TwipsPerPixelY = 1;
            mPlacement = PaperPlacement::From(mJob.calibration, mSheet.방향, {});
        }
        mState.TwipsPerMmX = mState.TwipsPerMmY = kTwipsPerMm;
    } else {
        // The preview: the screen's scale at the chosen zoom, no offsets, no scaling.
        mState = mScreen;
        if (mPicture) mPainter.begin(mPicture);
    }
    mState.PrinterMode = mPrinter;
    mState.MergeMode = true;
    mState.Misses = &mMisses;
    mState.DataView = false;
}

bool Pass::placeLabel() {
    CellCursor& cursor = *mCursor;
    if (mJob.pageBegun && cursor.NextLabelPage() > cursor.Page()) {
        PageStart start;
        start.page = cursor.NextLabelPage();
        start.repetition = mRepetition;
        start.recordPosition = mListBound && mRecords ? mRecords->AbsolutePosition() : -1;
        start.recordNumber = mWalk ? mWalk->Number() : 0;
        start.copy = mCopy;
        start.serial = mState.SerialCounter;
        mJob.pageBegun(start);
    }
    // The preview ends once its page is drawn.
    if (!mPrinter && cursor.NextLabelPage() > mPreviewPage) return false;
    const bool newPage = cursor.BeginLabel();
    const int column = cursor.Column();
    const int row = cursor.Row();

    double xMm, yMm;
    if (mSheet.IsWholeSheet()) {
        xMm = -mPlacement.offsetXMm;
        yMm = -mPlacement.offsetYMm;
    } else {
        xMm = mSheet.LeftMargin - mPlacement.offsetXMm + (mSheet.HPitch + mSheet.Width) * column;
        yMm = mSheet.TopMargin - mPlacement.offsetYMm + (mSheet.VPitch + mSheet.Height) * row;
    }
    const double x = RoundHalfEven(xMm * mState.TwipsPerMmX * mPlacement.scaleX);
    const double y = RoundHalfEven(yMm * mState.TwipsPerMmY * mPlacement.scaleY);

    const bool draw = mPrinter ? mPaper != nullptr : mPicture && cursor.Page() == mPreviewPage;
    if (draw) {
        if (mPrinter) {
            if (!mPainter.isActive()) {
                if (!mPainter.begin(mPaper)) {
                    fail(wlGetText(2336) + kCrLf + kCrLf + wlGetText(2337));
                    return false;
                }
            } else if (newPage && !mPaper->newPage()) {
                fail(wlGetText(2336));
                return false;
            }
        }
        if (!mSheet.IsWholeSheet() && (!mPrinter || mOptions.CutLines))
            DrawCellOutline(mPainter, mSheet, mState, x, y);
        const qint64 missed = mMisses.count;
        PaintLabel(mPainter, mShownDoc ? *mShownDoc : mJob.doc, mState, mFields, -1, x, y, true);
        if (mMisses.count > missed && mResult.labelsWithoutBarcode++ == 0)
            mResult.barcodeReason = mMisses.firstReason;
    }

    PlacedLabel placed;
    placed.page = cursor.Page();
    placed.column = column;
    placed.row = row;
    placed.recordPosition = mListBound && mRecords ? mRecords->AbsolutePosition() : -1;
    placed.serial = mState.SerialCounter;
    placed.xTwips = x;
    placed.yTwips = y;
    placed.labelsSoFar = ++mResult.labels;
    mResult.pages = cursor.Page();

    cursor.EndLabel();
    mState.AfterLabelPrinted(mListBound);
    if (mJob.labelPlaced && !mJob.labelPlaced(placed)) {
        mResult.outcome = PassOutcome::Stopped;
        return false;
    }
    return true;
}

void Pass::fail(const QString& description) {
    mResult.outcome = PassOutcome::Failed;
    mResult.error = description;
    mJob.ui.Tell(description, productName(), Interaction::Icon::Error);
}

void Pass::endPass() {
    // Ends the open page and the document.
    if (mPainter.isActive()) mPainter.end();
    if (mListBound && mRecords && mRecords->RecordCount() > 0) mRecords->MoveFirst();
}

}  // namespace

PassResult RunPrintPass(PrintJob& job, const PrintSurface& surface, bool printer) {
    Pass pass(job, surface, printer);
    return pass.Run();
}

qint64 ClampRecordCopies(qint64 stored) {
    return std::clamp<qint64>(stored, 0, ListFile::kMaxRecordCopies);
}

QString UnprintableSheetText(const QString& column) {
    // "용지 정보" and the engine's out-of-range text naming the value.
    return wlGetText(12401) + QStringLiteral("\r\n\r\n") +
           DbError::make(kWrongValueType, column).description;
}
