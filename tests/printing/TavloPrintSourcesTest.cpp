// tavlo-print on designs bound to lists of other formats: a CP949 text file, an Avery data file and
// another program's database made from the sample product list, read the same way as in the
// window.

#include "PrintFixtures.h"
#include "TestPaths.h"
#include "app/Cp949.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "lists/ListExport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <shapefil.h>

namespace {

struct Products {
    QTemporaryDir dir;
    QString design = dir.filePath(U("바코드-상품.ald"));
    QString list = dir.filePath(U("바코드.adb"));

    Products() {
        EXPECT_TRUE(QFile::copy(DistPath(U("Template/바코드-상품.ald")), design));
        EXPECT_TRUE(QFile::copy(DistPath(U("Template/바코드.adb")), list));
    }
    // Binds the design to another source and saves it.
    // A database source is named by its file, a single-file source by its folder.
    void bind(int type, const QString& table, const QString& connect,
              const QString& path = {}) const {
        LabelDocument doc;
        ASSERT_TRUE(DesignFile::Read(design, false, doc).ok());
        doc.DataUsed = true;
        doc.DBType = qint16(type);
        doc.DataDBPath = path.isEmpty() ? dir.path() : path;
        doc.DataTblName = table;
        doc.DBConnectStr = connect;
        doc.DataFilter.clear();
        ASSERT_TRUE(DesignFile::Write(doc, design).ok());
    }
    // The words of the PDF tavlo-print writes, without spaces.
    QString print() const {
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QProcess p;
        p.start(QStringLiteral(TAVLO_PRINT_EXE), {QStringLiteral("-o"), pdf, design});
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput())
            .remove(QLatin1Char(' '))
            .remove(QChar(1));
    }
};

}  // namespace

TEST(TavloPrintSources, DesignBoundToACsvFilePrints) {
    Products p;
    auto db = db::Database::Open(p.list);
    ASSERT_TRUE(db);
    const auto out = ListExport::Write(*db, QStringLiteral("SELECT * FROM [DATA1]"), 0,
                                       ListExport::Target::Text, p.dir.filePath(U("상품.csv")), {});
    ASSERT_TRUE(out.error.ok());
    db->Close();
    p.bind(17, U("상품.csv"), QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True"));
    ASSERT_TRUE(QFile::remove(p.list));
    const QString words = p.print();
    EXPECT_TRUE(words.contains(U("유기농현미"))) << words.toStdString();
    EXPECT_TRUE(words.contains(U("제주감귤주스")));
}

TEST(TavloPrintSources, AListThatCannotBeOpenedIsNamedByItsFile) {
    Products p;
    p.bind(17, U("없음.csv"), QStringLiteral("Text;Format = CSVDelimited;ColNameHeader =True"));
    QProcess run;
    run.start(QStringLiteral(TAVLO_PRINT_EXE),
              {QStringLiteral("-o"), p.dir.filePath(QStringLiteral("out.pdf")), p.design});
    run.waitForFinished(120000);
    EXPECT_NE(run.exitCode(), 0);
    const QString said = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("list ") + p.dir.filePath(U("없음.csv")) +
                              QStringLiteral(" cannot be opened")))
        << said.toStdString();
}

TEST(TavloPrintSources, DesignBoundToAnAveryFilePrintsItsMarkedRecords) {
    Products p;
    auto db = db::Database::Open(p.list);
    ASSERT_TRUE(db);
    const QStringList fields = {U("상품명"), U("규격"), U("바코드"), U("가격"), U("품번")};
    DBFHandle h =
        DBFCreateEx(QFile::encodeName(p.dir.filePath("made.dbf")).constData(), "LDID/121");
    ASSERT_TRUE(h);
    DBFAddField(h, "PRCNT", FTLogical, 1, 0);
    for (int i = 0; i < fields.size(); ++i)
        DBFAddField(h, QStringLiteral("FLD%1").arg(i + 1).toLatin1().constData(), FTString, 60, 0);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM [DATA1] ORDER BY wlIndex"),
                                db::dbOpenForwardOnly);
    int row = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++row) {
        // The first product is not marked for printing.
        DBFWriteLogicalAttribute(h, row, 0, row == 0 ? 'F' : 'T');
        for (int i = 0; i < fields.size(); ++i)
            DBFWriteStringAttribute(h, row, i + 1,
                                    EncodeCp949(rs->Value(fields[i]).toString())->constData());
    }
    DBFClose(h);
    rs.reset();
    db->Close();
    ASSERT_TRUE(QFile::rename(p.dir.filePath("made.dbf"), p.dir.filePath("products.avd")));
    {
        QFile axd(p.dir.filePath("products.axd"));
        ASSERT_TRUE(axd.open(QIODevice::WriteOnly));
        axd.write("Avery LabelPro For Windows  " + *EncodeCp949(fields.join(QChar(0))));
    }
    p.bind(1, QStringLiteral("products.avd"), QStringLiteral("dBASE IV;"));
    const QString words = p.print();
    EXPECT_TRUE(words.contains(U("제주감귤주스"))) << words.toStdString();
    EXPECT_FALSE(words.contains(U("유기농현미")));
    // Read in place: no dBASE copy beside it.
    EXPECT_FALSE(QFileInfo::exists(p.dir.filePath("products.dbf")));
}

TEST(TavloPrintSources, DesignBoundToACompanyDatabasePrintsEveryRecord) {
    Products p;
    // Another program's database: an SQLite file with a table of its own name.
    const QString company = p.dir.filePath(U("회사.db"));
    ASSERT_TRUE(QFile::rename(p.list, company));
    {
        auto db = db::Database::Open(company);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->RenameTable(QStringLiteral("DATA1"), U("상품목록")).ok());
        // Print marks belong to the program's own lists: this one has none to go by.
        ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE [상품목록] SET wlPrnSel = 0")).ok());
        db->Close();
    }
    p.bind(kListCompanyInfo, U("상품목록"), QStringLiteral(";"), company);
    const QString words = p.print();
    EXPECT_TRUE(words.contains(U("유기농현미"))) << words.toStdString();
    EXPECT_TRUE(words.contains(U("제주감귤주스")));
}
