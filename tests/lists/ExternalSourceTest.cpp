/*
 * Tests the external list sources behind ListBinding::Connect: column naming, text files, dBASE
 * tables and Avery data files. The Bound fixture gives each test a temporary folder, a document
 * and a binding, and reads every bound record back as text. Text tests cover connect strings,
 * encoding detection, quoting, ragged rows and error messages. They also check that a failed
 * connect keeps the earlier binding, and that a design reopens with its filter or finds its file
 * beside a moved design. dBASE tests write tables with shapelib in CP949. They check that values,
 * types and Avery names are read in place, that no other file in the folder is touched, and that
 * names are read afresh on Reopen.
 */
#include "ListFixtures.h"
#include "app/Cp949.h"
#include "app/Messages.h"
#include "document/LabelDocument.h"
#include "lists/DbfSource.h"
#include "lists/ExternalSource.h"
#include "lists/ListBinding.h"
#include "lists/ListCommands.h"
#include "lists/TextSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

using namespace db;

namespace {

// The folder lives as long as the fixture, so every file written through it stays in place while
// the binding reads it.
struct Bound {
    QTemporaryDir dir;
    LabelDocument doc;
    ListBinding binding{doc};

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every record of the bound list as texts, fields in order.
    std::vector<QStringList> rows() const {
        std::vector<QStringList> out;
        // Returns nothing when there is no recordset or it has no records. Otherwise it walks from
        // the first record to Eof, and a null value reads as an empty string through toString.
        Recordset* rs = binding.ListRecordset();
        if (!rs || rs->RecordCount() == 0) return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i) row << rs->Value(i).toString();
            out.push_back(row);
        }
        return out;
    }
};

// The exact string ConnectString gives for comma-separated text with a name row, as the round-trip
// test checks.
const QString kCsvHeader = QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True");

}  // namespace

TEST(ExternalSource, ColumnNamesAreMadeValidAndUnique) {
    struct Case {
        QStringList raw;
        QStringList expected;
    };
    // Traces: an empty name becomes F plus its position from one (F1, F3). The characters . [ ] !
    // ` become _ and outer spaces are trimmed. A second 이름 becomes 이름_2, so the raw 이름_2 that
    // follows becomes 이름_2_2. NAME and name collide regardless of case, giving name_2. A
    // 70-character name is cut to 64, and a duplicate of 64 characters is cut to 62 so that "_2"
    // keeps it at 64.
    const Case cases[] = {
        {{"", "이름", ""}, {"F1", "이름", "F3"}},
        {{"a.b", "[x]", "c!d`e", "  pad  "}, {"a_b", "_x_", "c_d_e", "pad"}},
        {{"이름", "이름", "이름_2", "NAME", "name"},
         {"이름", "이름_2", "이름_2_2", "NAME", "name_2"}},
        {{QString(70, 'x')}, {QString(64, 'x')}},
        {{QString(64, 'y'), QString(64, 'y')}, {QString(64, 'y'), QString(62, 'y') + "_2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ExternalSource::MakeColumnNames(c.raw), c.expected);
}

TEST(TextSource, ConnectStringsRoundTripAndRefuseBadSeparators) {
    using TextSource::Format;
    // Each format must survive ConnectString then ParseConnectString with its kind, separator and
    // name-row flag. This includes ")" even though the separator sits inside Delimited(...).
    for (const Format& f : {Format{Format::Tab, {}, false}, Format{Format::Comma, {}, true},
                            Format{Format::User, ";", true}, Format{Format::User, ")", false},
                            Format{Format::User, "|", true}}) {
        const auto back = TextSource::ParseConnectString(TextSource::ConnectString(f));
        ASSERT_TRUE(back) << TextSource::ConnectString(f).toStdString();
        EXPECT_EQ(back->kind, f.kind);
        EXPECT_EQ(back->separator(), f.separator());
        EXPECT_EQ(back->firstRowNames, f.firstRowNames);
    }
    EXPECT_EQ(TextSource::ConnectString(Format{Format::Comma, {}, true}), kCsvHeader);
    // Rejected: a two-character separator, an empty one, a double quote, and the fixed-length
    // format.
    for (const char* bad : {"Text;Format = Delimited(ab);ColNameHeader =True",
                            "Text;Format = Delimited();ColNameHeader =True",
                            "Text;Format = Delimited(\");ColNameHeader =True",
                            "Text;Format = FixedLength;ColNameHeader =True"})
        EXPECT_FALSE(TextSource::ParseConnectString(QString::fromUtf8(bad))) << bad;
}

TEST(TextSource, EncodingIsDetected) {
    using E = TextSource::Encoding;
    // Leading-zero zip codes and Korean names in one sample, used by every case.
    const QString korean = QStringLiteral("이름,우편번호\r\n홍길동,06236\r\n똠방각하,01234\r\n");
    struct Case {
        QByteArray bytes;
        std::optional<E> expected;
    };
    // The first three cases decode to the same text and differ only in the encoding that is
    // reported.
    const Case cases[] = {
        {korean.toUtf8(), E::Utf8},
        {"\xEF\xBB\xBF" + korean.toUtf8(), E::Utf8Bom},
        {*EncodeCp949(korean), E::Cp949},
        // Neither UTF-8 nor CP949 (0xFF never starts a CP949 character).
        {QByteArray("a,b\r\n\xFF\xFF,c\r\n"), std::nullopt},
        // A BOM with broken UTF-8 after it is not guessed at.
        {QByteArray("\xEF\xBB\xBF\xC0\x80"), std::nullopt},
    };
    for (const Case& c : cases) {
        // found is compared only when decoding succeeds; on failure the test checks just that
        // nothing came back.
        E found{};
        const auto utf8 = TextSource::ToUtf8(c.bytes, &found);
        ASSERT_EQ(utf8.has_value(), c.expected.has_value());
        if (!utf8) continue;
        EXPECT_EQ(found, *c.expected);
        EXPECT_EQ(QString::fromUtf8(*utf8), korean);
    }
}

TEST(TextSource, CsvInEveryEncodingBindsWithKoreanTextAndLeadingZeros) {
    const QString text =
        QStringLiteral("이름,우편번호,주소\r\n홍길동,06236,서울\r\n똠방각하,01234,부산\r\n");
    const std::vector<QStringList> expected = {{"홍길동", "06236", "서울"},
                                               {"똠방각하", "01234", "부산"}};
    // The same CSV as UTF-8, UTF-8 with a BOM and CP949 must bind to the same rows and names.
    for (const QByteArray& bytes : std::vector<QByteArray>{
             text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(), *EncodeCp949(text)}) {
        Bound t;
        t.write(QStringLiteral("주소록.csv"), bytes);
        ASSERT_TRUE(t.binding.Connect(t.path(QStringLiteral("주소록.csv")), 17, kCsvHeader).ok());
        EXPECT_EQ(t.rows(), expected);
        EXPECT_EQ(t.binding.FieldNames(false), (QStringList{"이름", "우편번호", "주소"}));
        // A successful connect records the type, the connect string, the folder as DataDBPath and
        // the bare file name as the table.
        EXPECT_EQ(t.doc.DBType, 17);
        EXPECT_EQ(t.doc.DBConnectStr, kCsvHeader);
        EXPECT_EQ(QDir(t.doc.DataDBPath), QDir(t.dir.path()));
        EXPECT_EQ(t.doc.DataTblName, QStringLiteral("주소록.csv"));
        // Every column is text: a zip code is not a number.
        auto def = t.binding.ListDatabase()->GetTableDef(t.doc.DataTblName);
        ASSERT_TRUE(def);
        for (const FieldDef& f : def->fields)
            EXPECT_EQ(f.type, FieldType::Text) << f.name.toStdString();
    }
}

TEST(TextSource, QuotingSeparatorsAndRaggedRows) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString connect;
        std::vector<QStringList> expected;
        QStringList fields;
    };
    // Traces: a quoted comma, a quoted CRLF and a doubled quote stay inside their fields, and a
    // trailing comma gives an empty field. Without a name row, columns are F1 and F2 and blank
    // lines are skipped. The final line needs no line end. A wider row adds columns F2 and F4 to
    // the made names, and a shorter row is padded with empty strings.
    const Case cases[] = {
        {"RFC 4180 quoting",
         "name,memo\r\n\"a,b\",\"line1\r\nline2\"\r\n\"say \"\"hi\"\"\",\r\n",
         kCsvHeader,
         {{"a,b", "line1\r\nline2"}, {"say \"hi\"", ""}},
         {"name", "memo"}},
        {"tabs without names, LF endings, blank lines skipped",
         "a\tb\n\nc\td\n",
         QStringLiteral("Text;Format = TabDelimited;ColNameHeader =False"),
         {{"a", "b"}, {"c", "d"}},
         {"F1", "F2"}},
        {"user separator ';' and a last line without its end",
         "x;y\r\n1;2",
         QStringLiteral("Text;Format = Delimited(;);ColNameHeader =True"),
         {{"1", "2"}},
         {"x", "y"}},
        {"header names made valid, longer rows get columns",
         "a.b,,a.b\r\n1,2,3,4\r\n5\r\n",
         kCsvHeader,
         {{"1", "2", "3", "4"}, {"5", "", "", ""}},
         {"a_b", "F2", "a_b_2", "F4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bound t;
        t.write(QStringLiteral("list.txt"), c.bytes);
        ASSERT_TRUE(t.binding.Connect(t.path(QStringLiteral("list.txt")), 17, c.connect).ok());
        EXPECT_EQ(t.rows(), c.expected);
        EXPECT_EQ(t.binding.FieldNames(true), c.fields);
    }
}

TEST(TextSource, BadFilesFailWithTheirErrorAndKeepTheBinding) {
    Bound t;
    // A one-record list bound first, so each failed text connect can be shown to leave 김 bound and
    // DBType at 0.
    WriteList(t.path(QStringLiteral("목록.adb")), {QStringLiteral("이름")},
              {{QStringLiteral("김")}});
    ASSERT_TRUE(t.binding.Connect(t.path(QStringLiteral("목록.adb")), 0).ok());
    t.write(QStringLiteral("open.csv"), "a,b\r\n\"never closed,1\r\n2,3\r\n");
    // mid(0, 5) keeps only the "a,b\r\n" line, and two 0xFF bytes follow it.
    t.write(QStringLiteral("binary.csv"),
            QByteArray("a,b\r\n\xFF\xFE\xFF,c\r\n").mid(0, 5) + "\xFF\xFF");
    struct Case {
        QString file;
        int error;
    };
    for (const Case& c : {Case{"open.csv", kExternalFormat}, Case{"binary.csv", kExternalFormat},
                          Case{"missing.csv", kFileNotFound}}) {
        const DbError e = t.binding.Connect(t.path(c.file), 17, kCsvHeader);
        EXPECT_EQ(e.number, c.error) << c.file.toStdString();
        EXPECT_EQ(t.doc.DBType, 0);
        EXPECT_EQ(t.binding.FieldValue(QStringLiteral("이름")).value_or(QVariant()).toString(),
                  QStringLiteral("김"));
    }
    // The open quote is named by the line it opened on.
    EXPECT_TRUE(t.binding.Connect(t.path("open.csv"), 17, kCsvHeader).description.contains("(2)"));
}

TEST(TextSource, AStrayByteIsNamedWithItsFileAndLine) {
    // One byte that is neither UTF-8 nor CP949 in a file of either: nothing is read in its place,
    // and the message says where it is.
    const struct {
        const char* name;
        QByteArray bytes;
        int line;
    } cases[] = {
        {"utf8.csv", "이름,주소\r\n홍길동,서울\r\n김\xFF,부산\r\n", 3},
        {"cp949.csv",
         EncodeCp949(QStringLiteral("이름,주소\r\n홍길동,서울\r\n")).value() + "\x80\r\n", 3},
        {"lone.csv", "a\n\n\n\n\xC3\n", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bound t;
        const QString path = t.path(QString::fromUtf8(c.name));
        t.write(QString::fromUtf8(c.name), c.bytes);
        const DbError e = t.binding.Connect(path, 17, kCsvHeader);
        EXPECT_EQ(e.number, kExternalFormat);
        // The expected text is built from message 4101 with the path and line. The failure text
        // shown to the user must contain it too.
        const QString said = wlGetText(4101, path, QString::number(c.line));
        EXPECT_EQ(e.description, said);
        EXPECT_TRUE(ListCommands::ConnectFailure(e).text.contains(said));
    }
}

TEST(TextSource, DesignBoundToATextFileReopensWithItsFormatAndCondition) {
    Bound t;
    t.write(QStringLiteral("list.txt"), "이름|구분\r\n가|1\r\n나|2\r\n다|1\r\n");
    // A user separator "|", stored in the connect string so Reopen parses the file the same way.
    const QString connect = QStringLiteral("Text;Format = Delimited(|);ColNameHeader =True");
    ASSERT_TRUE(t.binding.Connect(t.path(QStringLiteral("list.txt")), 17, connect).ok());
    // Set after connecting, the filter takes effect on Reopen and keeps only the 가 and 다 rows.
    t.doc.DataFilter = QStringLiteral("[구분] = '1'");
    t.binding.Close();
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(t.rows(), (std::vector<QStringList>{{"가", "1"}, {"다", "1"}}));

    // Moved with its design into another folder, the file is found beside the design.
    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(t.path("list.txt"), other.filePath("list.txt")));
    // The design's file name only needs to point into the other folder; no design file is written
    // there.
    t.doc.FileName = other.filePath(QStringLiteral("d.ald"));
    // The stored folder does not exist, so Reopen must look beside the design and then rewrites
    // DataDBPath to that folder.
    t.doc.DataDBPath = QStringLiteral("/nowhere/at/all");
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(QDir(t.doc.DataDBPath), QDir(other.path()));
    EXPECT_EQ(t.rows().size(), 2u);
}

namespace {

// A dBASE table written with shapelib in CP949 (language byte 121): C name, C zip, N amount,
// L mark; `prefix` names the fields "FLD1".. with the mark "PRCNT" first (an Avery data file).
void WriteDbf(const QString& path, bool avery) {
    // ASSERT_TRUE returns from this void helper only, so the calling test goes on and fails later
    // if the file is missing.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/121");
    ASSERT_TRUE(h);
    if (avery) {
        DBFAddField(h, "PRCNT", FTLogical, 1, 0);
        DBFAddField(h, "FLD1", FTString, 40, 0);
        DBFAddField(h, "FLD2", FTString, 10, 0);
    } else {
        // The field name is written as CP949 bytes through the native 'C' type, so reading it back
        // as 이름 tests the decoding of names as well as values.
        DBFAddNativeFieldType(h, EncodeCp949(QStringLiteral("이름"))->constData(), 'C', 40, 0);
        DBFAddField(h, "ZIP", FTString, 10, 0);
        DBFAddField(h, "AMOUNT", FTDouble, 12, 2);
        DBFAddField(h, "MARK", FTLogical, 1, 0);
    }
    const std::vector<std::pair<QString, QString>> people = {{"홍길동", "06236"},
                                                             {"똠방각하", "01234"}};
    for (int r = 0; r < int(people.size()); ++r) {
        int i = 0;
        // In the Avery layout, PRCNT is true for the first person and false for the second.
        if (avery) DBFWriteLogicalAttribute(h, r, i++, r == 0 ? 'T' : 'F');
        DBFWriteStringAttribute(h, r, i++, EncodeCp949(people[size_t(r)].first)->constData());
        DBFWriteStringAttribute(h, r, i++, people[size_t(r)].second.toLatin1().constData());
        if (!avery) {
            // Amounts are 1234.5 and 2469.0.
            DBFWriteDoubleAttribute(h, r, i++, 1234.5 * (r + 1));
            DBFWriteLogicalAttribute(h, r, i++, 'T');
        }
    }
    DBFClose(h);
}

// A fixed signature text followed by the names in CP949, each separated by a NUL.
void WriteAxd(const QString& path, const QStringList& names) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Avery LabelPro For Windows  ");
    f.write(*EncodeCp949(names.join(QChar(0))));
}

}  // namespace

TEST(DbfSource, Cp949TableKeepsKoreanTextZerosAndTypes) {
    Bound t;
    WriteDbf(t.path(QStringLiteral("고객.dbf")), false);
    // Type 8 binds a dBASE table and stores the connect string "dBASE IV;".
    ASSERT_TRUE(t.binding.Connect(t.path(QStringLiteral("고객.dbf")), 8).ok());
    EXPECT_EQ(t.doc.DBConnectStr, QStringLiteral("dBASE IV;"));
    EXPECT_EQ(t.binding.FieldNames(true), (QStringList{"이름", "ZIP", "AMOUNT", "MARK"}));
    // The amount prints as 1234.5 and 2469, without padded decimals, and the logical field reads
    // as "true".
    EXPECT_EQ(t.rows(), (std::vector<QStringList>{{"홍길동", "06236", "1234.5", "true"},
                                                  {"똠방각하", "01234", "2469", "true"}}));
    auto def = t.binding.ListDatabase()->GetTableDef(t.doc.DataTblName);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->fields[2].type, FieldType::Double);
    EXPECT_EQ(def->fields[3].type, FieldType::Boolean);
    // Not a dBASE table at all.
    t.write(QStringLiteral("가짜.dbf"), "this is no table");
    EXPECT_EQ(t.binding.Connect(t.path(QStringLiteral("가짜.dbf")), 8).number, kExternalFormat);
}

TEST(DbfSource, AveryFileIsReadInPlaceEveryTime) {
    Bound t;
    // A dBASE table given the .avd name, with its names in list.axd beside it.
    const QString avd = t.path(QStringLiteral("list.avd"));
    WriteDbf(t.path(QStringLiteral("made.dbf")), true);
    ASSERT_TRUE(QFile::rename(t.path(QStringLiteral("made.dbf")), avd));
    WriteAxd(t.path(QStringLiteral("list.axd")), {"이름", "주소", "우편번호"});
    // A dBASE file of the same base name beside it is neither in the way nor touched.
    t.write(QStringLiteral("list.dbf"), "someone else's file");

    // Connecting twice must give the same names and rows both times.
    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(t.binding.Connect(avd, 1).ok()) << "open " << open;
        // wlPrnSel comes first, then the three names from the .axd file. The list holds 16 entries
        // though the file gives only three names.
        EXPECT_EQ(t.binding.AveryFieldNames.mid(0, 4),
                  (QStringList{"wlPrnSel", "이름", "주소", "우편번호"}));
        EXPECT_EQ(t.binding.AveryFieldNames.size(), 16);
        // The .axd names replace FLD1 and FLD2 as the visible field names.
        EXPECT_EQ(t.binding.FieldNames(false).mid(0, 3), (QStringList{"이름", "주소", "우편번호"}));
        EXPECT_EQ(t.rows(), (std::vector<QStringList>{{"true", "홍길동", "06236"},
                                                      {"false", "똠방각하", "01234"}}));
        EXPECT_EQ(t.doc.DataTblName, QStringLiteral("list.avd"));
    }
    QFile other(t.path(QStringLiteral("list.dbf")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("someone else's file"));
    // Exactly three files remain (the .avd, the .axd and the .dbf), so connecting left no file of
    // its own in the folder.
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::Files).size(), 3);

    // A failed open keeps the names of the list still bound.
    t.write(QStringLiteral("broken.avd"), "no table");
    WriteAxd(t.path(QStringLiteral("broken.axd")), {"다른이름"});
    // The broken open fails, and index 1 still holds 이름 from the list bound before.
    EXPECT_EQ(t.binding.Connect(t.path(QStringLiteral("broken.avd")), 1).number, kExternalFormat);
    EXPECT_EQ(t.binding.AveryFieldNames.value(1), QStringLiteral("이름"));
    ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("broken.avd"))));
    ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("broken.axd"))));

    // Names are read afresh: a design reopened after the name file went has none.
    ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("list.axd"))));
    // Reopen still succeeds without list.axd. The names error is kFileNotFound, the names are
    // blank and both records still read.
    ASSERT_TRUE(t.binding.Reopen().ok());
    EXPECT_EQ(t.binding.AveryNamesError().number, kFileNotFound);
    EXPECT_EQ(t.binding.AveryFieldNames.value(1), QString());
    EXPECT_EQ(t.rows().size(), 2u);
}
