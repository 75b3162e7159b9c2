/*
 * Turns a postal-code text file into rows of table Zip and writes them to a database. decodeText
 * picks UTF-8 or, failing that, CP949. Each line goes through splitFields and then
 * PostalRowFromFields, which checks it and maps the published seven- or eight-column layout onto
 * the table's six columns. ImportPostalTable parses the whole file into memory before opening the
 * database, then inserts every row with one prepared statement inside a single transaction. A new
 * database is built under a .tmp name and renamed only after the commit.
 */
#include "PostalTableImport.h"

#include "db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sqlite3.h>

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

// A function-local static builds the pattern once. It accepts exactly three digits, a hyphen and
// three digits with nothing around them, so callers trim first.
const QRegularExpression& codePattern() {
    static const QRegularExpression re(QStringLiteral("^\\d{3}-\\d{3}$"));
    return re;
}

// CP949 (Korean Windows) text to Unicode through glibc's converter; nothing when a byte
// sequence is not CP949.
std::optional<QString> decodeCp949(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == iconv_t(-1)) return std::nullopt;
    // The buffer starts at one and a half times the input plus a margin, because a two-byte CP949
    // character becomes three UTF-8 bytes and ASCII stays one byte.
    QByteArray out(bytes.size() * 3 / 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) == size_t(-1)) {
            // When output room runs out, the buffer doubles and conversion resumes after the bytes
            // already written.
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = size_t(out.size() - used);
                continue;
            }
            // Any other iconv error, such as an invalid or truncated sequence, fails the whole
            // decode.
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.truncate(dst - out.data());
    return QString::fromUtf8(out);
}

std::optional<QString> decodeText(QByteArray bytes, QString* error) {
    // The UTF-8 byte-order mark is dropped before either decoder sees it. Strict UTF-8 is tried
    // first, so plain ASCII files take that path, and CP949 is tried only when UTF-8 reports an
    // error.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    if (auto cp949 = decodeCp949(bytes)) return cp949;
    if (error) *error = QStringLiteral("the file is neither UTF-8 nor CP949 text");
    return std::nullopt;
}

// The column widths match kColumnWidths, which PostalRowFromFields checks. z lists only Zip0 to
// Zip4 because Zip5 appears in no index.
db::TableDef zipTableDef() {
    db::TableDef t(QStringLiteral("Zip"));
    t.CreateField(QStringLiteral("Zip0"), db::FieldType::Text, 7);
    t.CreateField(QStringLiteral("Zip1"), db::FieldType::Text, 20);
    t.CreateField(QStringLiteral("Zip2"), db::FieldType::Text, 50);
    t.CreateField(QStringLiteral("Zip3"), db::FieldType::Text, 50);
    t.CreateField(QStringLiteral("Zip4"), db::FieldType::Text, 100);
    t.CreateField(QStringLiteral("Zip5"), db::FieldType::Text, 50);
    const QString z[] = {QStringLiteral("Zip0"), QStringLiteral("Zip1"), QStringLiteral("Zip2"),
                         QStringLiteral("Zip3"), QStringLiteral("Zip4")};
    t.CreateIndex(QStringLiteral("ZIP0"), {z[0]});
    t.CreateIndex(QStringLiteral("ZIP3"), {z[3]});
    t.CreateIndex(QStringLiteral("ZIP4"), {z[4]});
    t.CreateIndex(QStringLiteral("ZIP13"), {z[1], z[3]});
    t.CreateIndex(QStringLiteral("ZIP14"), {z[1], z[4]});
    t.CreateIndex(QStringLiteral("ZIP23"), {z[2], z[3]});
    t.CreateIndex(QStringLiteral("ZIP24"), {z[2], z[4]});
    t.CreateIndex(QStringLiteral("ZIP123"), {z[1], z[2], z[3]});
    return t;
}

// Reports the most recent failure on the connection, so it is called before another sqlite call on
// that handle.
QString sqliteMessage(sqlite3* h) {
    return QString::fromUtf8(sqlite3_errmsg(h));
}

// Fields of one line. Comma-separated fields may be double-quoted (to hold a comma; "" is a quote).
// Nothing when a quoted field is not closed on its line.
std::optional<QStringList> splitFields(const QString& line, QChar separator) {
    // Tab-separated lines are cut at every tab with no quote handling, so any quotes stay in the
    // text.
    if (separator == u'\t') return line.split(separator);
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote yields one quote and a single quote closes the field:
            // "x""y" becomes x"y.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            // This branch runs only while the text so far is blank, so leading spaces are dropped.
            // A quote after other text is kept as it is, so ab"c stays ab"c, and text after a
            // closing quote is appended, so "a"b gives ab.
            field.clear();
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // A line ending inside quotes is rejected rather than joined with the next line. Example:
    // a,"b,c",d gives the three fields a, b,c and d.
    if (quoted) return std::nullopt;
    fields << field;
    return fields;
}

// The widths of columns Zip0 to Zip5, in characters.
constexpr int kColumnWidths[6] = {7, 20, 50, 50, 100, 50};

}  // namespace

// A trailing 동 is dropped only from a text wrapped whole in parentheses, so "(12동)" gives "12"
// while "12동" is kept. In any other text every parenthesis is removed wherever it stands.
QString NormalizePostalRange(const QString& bunji) {
    QString s = bunji.trimmed();
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        s = s.mid(1, s.size() - 2).trimmed();
        if (s.endsWith(QStringLiteral("동"))) s.chop(1);  // apartment building numbers
        return s;
    }
    s.remove(QLatin1Char('('));
    s.remove(QLatin1Char(')'));
    return s;
}

std::optional<PostalRow> PostalRowFromFields(const QStringList& fields, QString* error) {
    // fail stores the reason only when the caller passed an error pointer, and it always returns
    // nothing.
    auto fail = [&](const QString& why) -> std::optional<PostalRow> {
        if (error) *error = why;
        return std::nullopt;
    };
    QStringList f;
    for (const QString& x : fields) {
        // Control characters, tab and carriage return among them, reject the row. The check runs
        // before trimming, so leading or trailing ones count too.
        for (QChar c : x)
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                return fail(QStringLiteral("a field holds a control character (U+%1)")
                                .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        f << x.trimmed();
    }
    PostalRow row;
    if (f.size() == 6) {
        // Six fields are taken as Zip0 to Zip5 in order, with no reshaping.
        for (int i = 0; i < 6; ++i) row[size_t(i)] = f[i];
    } else if (f.size() == 7 || f.size() == 8) {
        // ZIPCODE SIDO GUGUN DONG RI BLDG BUNJI [SEQ]
        row[0] = f[0];
        row[1] = f[1];
        row[2] = f[2];
        row[3] = f[3];
        // RI and BLDG become Zip4, joined by one space with empty parts left out. RI empty and
        // BLDG B gives B, while RI R and BLDG B gives R B. An eighth field is accepted but not
        // stored.
        QStringList place;
        if (!f[4].isEmpty()) place << f[4];
        if (!f[5].isEmpty()) place << f[5];
        row[4] = place.join(QLatin1Char(' '));
        row[5] = NormalizePostalRange(f[6]);
    } else {
        return fail(QStringLiteral("expected 6, 7 or 8 columns, found %1").arg(f.size()));
    }
    // The checks run on the built row in order: code form, then non-empty Zip1 and Zip3, then
    // widths. Only the first problem is reported.
    if (!codePattern().match(row[0]).hasMatch())
        return fail(QStringLiteral("\"%1\" is not a postal code of the form 123-456").arg(row[0]));
    if (row[1].isEmpty() || row[3].isEmpty())
        return fail(QStringLiteral("the province or the dong is empty"));
    // Widths count UTF-16 units of the QString, not bytes, so a Hangul syllable counts as one.
    for (int c = 0; c < 6; ++c)
        if (row[size_t(c)].size() > kColumnWidths[c])
            return fail(
                QStringLiteral("Zip%1 is longer than %2 characters").arg(c).arg(kColumnWidths[c]));
    return row;
}

PostalImportResult ImportPostalTable(const QString& source, const QString& database, bool append,
                                     const std::function<void(qint64)>& progress) {
    PostalImportResult result;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
        return result;
    }
    // decodeText writes its own reason into result.error, so an undecodable file returns with ok
    // still false.
    auto text = decodeText(in.readAll(), &result.error);
    if (!text) return result;

    // Parse everything first: a bad line stops the import before the database is touched.
    std::vector<PostalRow> rows;
    // Lines are split on LF and a trailing CR is cut, so both LF and CRLF files work. The loop
    // index plus one is the line number in the file, blank lines included.
    const QStringList lines = text->split(QLatin1Char('\n'));
    bool first = true;
    QChar separator = u'\t';
    int layout = 0;  // 6: the table's own columns; 7: the published list (7 or 8 columns)
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // Blank lines are skipped before first is cleared, so the separator choice and the header
        // test both apply to the first non-blank line.
        if (line.trimmed().isEmpty()) continue;
        // Comma is chosen only when that first line holds no tab, and every later line uses the
        // same separator.
        if (first && !line.contains(u'\t')) separator = u',';
        const auto split = splitFields(line, separator);
        if (!split) {
            result.error =
                QStringLiteral("%1, line %2: a quoted field is not closed").arg(source).arg(i + 1);
            return result;
        }
        const QStringList& fields = *split;
        if (first) {
            first = false;
            // Only the first non-blank line can be a header. If its first field is a postal code,
            // it is data and falls through.
            if (!codePattern().match(fields[0].trimmed()).hasMatch()) continue;  // a header line
        }
        // Every line keeps the layout of the first row.
        const int lineLayout = fields.size() == 6                         ? 6
                               : fields.size() == 7 || fields.size() == 8 ? 7
                                                                          : 0;
        // The first data line fixes the layout. A line with an unsupported column count gets
        // lineLayout 0, passes the next test, and is rejected by PostalRowFromFields with the
        // count in its message.
        if (layout == 0) layout = lineLayout;
        // Example: after a first line of 6 fields, an 8-field line has lineLayout 7, which differs
        // from 6, so the import stops with that line's number.
        if (lineLayout != 0 && lineLayout != layout) {
            result.error = QStringLiteral("%1, line %2: %3 columns where the file has %4")
                               .arg(source)
                               .arg(i + 1)
                               .arg(fields.size())
                               .arg(layout == 6 ? QStringLiteral("6") : QStringLiteral("7 or 8"));
            return result;
        }
        QString why;
        auto row = PostalRowFromFields(fields, &why);
        if (!row) {
            result.error = QStringLiteral("%1, line %2: %3").arg(source).arg(i + 1).arg(why);
            return result;
        }
        rows.push_back(*row);
        // Progress is reported every 10,000 parsed rows. The call after the inserts reports the
        // rows actually written.
        if (progress && rows.size() % 10000 == 0) progress(qint64(rows.size()));
    }
    // A file holding only blank lines or only a header ends here, before any database is created.
    if (rows.empty()) {
        result.error = QStringLiteral("%1 holds no postal rows").arg(source);
        return result;
    }

    // A new database is built beside its final name and moved into place.
    const bool fresh = !QFileInfo::exists(database);
    const QString target = fresh ? database + QStringLiteral(".tmp") : database;
    if (fresh) QFile::remove(target);
    db::DbError e;
    std::unique_ptr<db::Database> out = fresh
                                            ? db::Database::Create(target, db::kLangGeneral, 0, &e)
                                            : db::Database::Open(target, false, false, {}, &e);
    if (!out) {
        result.error = QStringLiteral("cannot open %1: %2").arg(database, e.description);
        return result;
    }
    // abandon rolls back an open transaction, closes the database, and deletes the file only when
    // it was created here. It returns a copy of result carrying the reason.
    auto abandon = [&](const QString& why) {
        if (out->InTransaction()) out->Rollback();
        out->Close();
        if (fresh) QFile::remove(target);
        result.error = why;
        return result;
    };
    if (db::DbError b = out->BeginTrans()) return abandon(b.description);
    // A missing Zip table is added with its indexes, while an existing one is emptied unless
    // append is set. Both steps run inside the transaction, so a later failure undoes them.
    if (!out->HasTable(QStringLiteral("Zip"))) {
        if (db::DbError c = out->AppendTableDef(zipTableDef())) return abandon(c.description);
    } else if (!append) {
        if (db::DbError d = out->Execute(QStringLiteral("DELETE FROM [Zip]")))
            return abandon(d.description);
    }

    sqlite3* h = out->handle();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO [Zip] ([Zip0], [Zip1], [Zip2], [Zip3], [Zip4], [Zip5]) "
                           "VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
        return abandon(sqliteMessage(h));
    for (const PostalRow& row : rows) {
        // One statement serves every row. The reset clears the previous step, and all six
        // parameters are bound again each time, so no value carries over from the last row.
        sqlite3_reset(st);
        for (int c = 0; c < 6; ++c) {
            const QByteArray v = row[size_t(c)].toUtf8();
            // An empty text is stored as NULL. SQLITE_TRANSIENT makes sqlite copy the bytes,
            // because v is released after each column.
            if (v.isEmpty())
                sqlite3_bind_null(st, c + 1);
            else
                sqlite3_bind_text(st, c + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            // The message is read before the statement is finalized. abandon then rolls back every
            // row inserted so far.
            const QString why = sqliteMessage(h);
            sqlite3_finalize(st);
            return abandon(why);
        }
        ++result.rows;
    }
    sqlite3_finalize(st);
    if (db::DbError c = out->CommitTrans()) return abandon(c.description);
    // The connection is closed and released before the rename, so the file is no longer open when
    // it moves.
    out->Close();
    out.reset();
    // If the rename fails, the built file is deleted and rows goes back to 0, because nothing
    // reached the final name.
    if (fresh && !QFile::rename(target, database)) {
        QFile::remove(target);
        result.error = QStringLiteral("cannot move %1 into place").arg(database);
        result.rows = 0;
        return result;
    }
    if (progress) progress(result.rows);
    result.ok = true;
    return result;
}
