#include "postal/RoadBatchFill.h"

#include "postal/RoadFinder.h"
#include "postal/WideDigits.h"

namespace {

// The address and, failing that, the address without its last words: a list's address often
// ends with a floor, a unit or a name after the building number ("세종대로 110 3층").
RoadFinder::Result lookUp(const RoadFinder& finder, const QString& address) {
    QStringList words = address.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    RoadFinder::Result r;
    for (int dropped = 0; dropped <= 3 && !words.isEmpty(); ++dropped) {
        bool ambiguous = false;
        r = finder.FindOne(words.join(QLatin1Char(' ')), &ambiguous);
        if (!r.ok || !r.addresses.empty() || ambiguous) return r;
        words.removeLast();
    }
    return r;
}

}  // namespace

RoadFillResult RoadBatchFill(const RoadFinder& finder, db::Recordset& records,
                             const RoadFillOptions& options,
                             const std::function<bool(qint64)>& passed) {
    RoadFillResult result;
    if (records.Bof() && records.Eof()) return result;
    result.ran = true;
    records.MoveFirst();
    const bool inListTransaction = records.InTransaction();
    finder.BeginBatch();
    // The fields by position, found once rather than by name for every record; a name the list
    // does not hold goes on by name, so that its error is the one a name gives.
    struct Field {
        const QString& name;
        int index;
    };
    auto field = [&](const QString& name) { return Field{name, records.FieldIndex(name)}; };
    const Field zipField = field(options.zipField), addressField = field(options.addressField),
                address2Field = field(options.address2Field), roadField = field(options.roadField);
    auto value = [&](const Field& f) {
        return (f.index >= 0 ? records.Value(f.index) : records.Value(f.name)).toString();
    };
    auto setValue = [&](const Field& f, const QString& v) {
        return f.index >= 0 ? records.SetValue(f.index, v) : records.SetValue(f.name, v);
    };
    qint64 count = 0;
    while (!records.Eof()) {
        const QString existing = value(zipField);
        if (options.replace || existing.isEmpty()) {
            QString address = value(addressField).trimmed();
            if (!options.address2Field.isEmpty())
                address += QLatin1Char(' ') + value(address2Field).trimmed();
            address = address.trimmed();
            if (!address.isEmpty()) {
                const RoadFinder::Result r = lookUp(finder, address);
                if (!r.ok) {
                    result.error = db::DbError{db::kDiskError, r.error};
                    break;
                }
                const bool found = !r.addresses.empty();
                db::DbError written;
                if (found || !(options.keep && !existing.isEmpty())) {
                    const QString code = found ? r.addresses[0].zip : options.notFound;
                    written = records.Edit();
                    if (!written)
                        written = setValue(zipField, options.wide ? ToWideDigits(code) : code);
                    if (!written && found && !options.roadField.isEmpty())
                        written = setValue(roadField, r.addresses[0].road);
                    if (!written) written = records.Update();
                    if (written) records.CancelUpdate();
                }
                if (found && !written)
                    ++result.found;
                else
                    ++result.failed;
                // An error that ends the list's transaction (a full disk, an I/O error) ends the
                // run; a value one field refuses fails its record only.
                if (written &&
                    (written.number == db::kDiskFull || written.number == db::kDiskError ||
                     written.number == db::kUnrecognisedFormat ||
                     (inListTransaction && !records.InTransaction()))) {
                    result.error = written;
                    break;
                }
            }
        }
        ++count;
        if (passed && !passed(count)) {
            result.stopped = !records.Eof();
            break;
        }
        if (records.MoveNext()) break;
    }
    finder.EndBatch();
    return result;
}
