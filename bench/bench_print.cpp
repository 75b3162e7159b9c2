// The print benchmark. "build DIR N" writes DIR/list.adb, a list of N generated address records
// (Korean name, two address lines, postal code, product code; fixed seed), and DIR/design.ald, a
// 3 × 8 A4 design bound to it with three text frames, a Code 128 barcode of the product code and a
// postal barcode ("build DIR N rich": also a flat-colour logo and an EAN-13 of a serial number).
// "measure TAVLO_PRINT DIR" prints the whole list to DIR/out.pdf with tavlo-print in a child
// process and reports its wall time, labels per second, peak memory and PDF size.

#include "app/db/Database.h"
#include "document/DesignFile.h"
#include "document/LabelDocument.h"
#include "document/Picture.h"
#include "lists/ListFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

float mm(double v) {
    return float(v * 1440.0 / 25.4);
}

// A flat-colour logo (red and blue blocks with a white band), the kind of picture that must come
// back from the PDF without colour fringes.
Picture logo() {
    QImage image(240, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x < 100 && y < 80) image.setPixel(x, y, qRgb(220, 20, 30));
            if (x >= 120 && y >= 16) image.setPixel(x, y, qRgb(20, 40, 200));
        }
    return Picture::FromImage(image);
}

int build(const QString& dir, int count, bool rich) {
    QDir().mkpath(dir);
    const QString listPath = QDir(dir).filePath(QStringLiteral("list.adb"));
    const QString designPath = QDir(dir).filePath(QStringLiteral("design.ald"));
    QFile::remove(listPath);
    QFile::remove(designPath);

    const QStringList fields{u("이름"), u("주소1"), u("주소2"), u("우편번호"), u("상품코드")};
    std::vector<ListFile::FieldDefinition> definitions;
    for (const QString& f : fields) definitions.push_back({f, db::FieldType::Text});
    if (db::DbError e = ListFile::Create(listPath, definitions)) {
        std::fprintf(stderr, "cannot create the list: %s\n", qPrintable(e.description));
        return 1;
    }
    auto database = db::Database::Open(listPath);
    const QStringList family =
        u("김 이 박 최 정 강 조 윤 장 임 한 오 서 신 권 황 안 송 류 홍").split(' ');
    const QStringList given =
        u("민준 서연 도윤 지우 하은 시우 지아 현우 수아 예준 하준 지호 서윤 준서 유진 건우 채원 "
          "도현 소율 은우")
            .split(' ');
    const QStringList cities =
        u("서울특별시 강남구,서울특별시 종로구,부산광역시 해운대구,대구광역시 중구,인천광역시 "
          "남동구,광주광역시 서구,대전광역시 유성구,경기도 수원시 장안구,경기도 고양시 일산동구,"
          "강원도 동해시")
            .split(',');
    const QStringList streets = u("테헤란로 세종대로 중앙대로 구월로 상무대로 대학로 정조로 "
                                  "중앙로 동해대로 번영로")
                                    .split(' ');
    std::mt19937 rng(20240611);
    auto pick = [&](const QStringList& l) { return l[int(rng() % unsigned(l.size()))]; };

    database->BeginTrans();
    const QString sql = QStringLiteral(
        "INSERT INTO DATA1 (wlPrnSel, wlPrnCount, [이름], [주소1], [주소2], [우편번호], "
        "[상품코드]) "
        "VALUES (1, 1, ?, ?, ?, ?, ?)");
    for (int i = 0; i < count; ++i) {
        const QString name = pick(family) + pick(given);
        const QString line1 = pick(cities) + QLatin1Char(' ') + pick(streets) + QLatin1Char(' ') +
                              QString::number(1 + rng() % 400);
        const QString line2 = u("가나빌딩 ") + QString::number(1 + rng() % 20) + u("층 ") +
                              QString::number(100 + rng() % 900) + u("호");
        const QString zip = QStringLiteral("%1-%2")
                                .arg(100 + rng() % 700, 3, 10, QLatin1Char('0'))
                                .arg(rng() % 1000, 3, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("TV%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        if (db::DbError e = database->Execute(sql, {name, line1, line2, zip, code})) {
            std::fprintf(stderr, "cannot write the list: %s\n", qPrintable(e.description));
            return 1;
        }
    }
    database->CommitTrans();
    database->Close();

    LabelDocument doc;
    SheetSettings& s = doc.SheetSettings;
    s.이름 = QStringLiteral("BENCH-3x8");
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
    auto frame = [](qint16 type, double top, double left, double width, double height,
                    const QString& cont) {
        FrameRecord f;
        f.Type = type;
        f.Top = mm(top);
        f.Left = mm(left);
        f.Width = mm(width);
        f.Height = mm(height);
        f.Cont = cont;
        f.Tag2 = type == kFrameText ? -1 : 0;
        return f;
    };
    doc.Frames = {
        frame(kFrameText, 3, 4, 62, 10, u("0{&돋움,9,bius,0}{#주소1}\n0{&돋움,9,bius,0}{#주소2}")),
        frame(kFrameText, 13.5, 4, 62, 6, u("2{&돋움,12,Bius,0}{#이름}{&돋움,9,bius,0} 귀하")),
        frame(kFrameText, 20, 4, 30, 4, u("0{&돋움,8,bius,0}{#우편번호}")),
        frame(kFramePostCode, 32, 0, 70, 4, u("{#우편번호")),
    };
    FrameRecord barcode = frame(kFrameBarcode, 20, 36, 30, 10, u("굴림,7,{#상품코드}"));
    barcode.Tag = 22;  // Code 128 B
    barcode.Tag2 = 1;  // with its text
    doc.Frames.insert(doc.Frames.begin() + 3, barcode);
    if (rich) {
        // The product variant: a logo in the corner and an EAN-13 whose number counts up.
        FrameRecord picture = frame(kFramePicture, 25, 4, 14, 5.6, QString());
        picture.Tag = 0;  // stretched to the frame
        picture.Pic = logo();
        doc.Frames.push_back(picture);
        FrameRecord ean = frame(kFrameBarcode, 24.5, 36, 32, 7.5, u("굴림,7,{$2,880,1,,1,9}"));
        ean.Tag = 11;  // EAN-13
        ean.Tag2 = 1;
        doc.Frames.push_back(ean);
        // The Code 128 moves up to share the right half with them.
        doc.Frames[3].Height = mm(4.5);
    }
    doc.DataUsed = true;
    doc.DataDBPath = QStringLiteral("list.adb");
    doc.DataTblName = ListFile::kTable;
    doc.DBType = 0;
    if (db::DbError e = DesignFile::Write(doc, designPath)) {
        std::fprintf(stderr, "cannot write the design: %s\n", qPrintable(e.description));
        return 1;
    }
    std::fprintf(stderr, "wrote %s (%d records) and %s\n", qPrintable(listPath), count,
                 qPrintable(designPath));
    return 0;
}

int measure(const QString& tool, const QString& dir) {
    const QString design = QDir(dir).filePath(QStringLiteral("design.ald"));
    const QString pdf = QDir(dir).filePath(QStringLiteral("out.pdf"));
    const QString report = QDir(dir).filePath(QStringLiteral("out.txt"));
    QFile::remove(pdf);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const QByteArray out = report.toLocal8Bit();
        if (!std::freopen(out.constData(), "w", stdout)) _exit(126);
        const QByteArray t = tool.toLocal8Bit(), d = design.toLocal8Bit(), o = pdf.toLocal8Bit();
        execl(t.constData(), t.constData(), "--quiet", "--output", o.constData(), d.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tavlo-print failed (status %d)\n", status);
        return 1;
    }

    // The tool's summary line: "N labels on P pages to FILE".
    QFile summary(report);
    summary.open(QIODevice::ReadOnly);
    const auto m = QRegularExpression(QStringLiteral("(\\d+) labels? on (\\d+) pages?"))
                       .match(QString::fromUtf8(summary.readAll()));
    const qint64 labels = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    const qint64 pages = m.hasMatch() ? m.captured(2).toLongLong() : 0;
    const qint64 bytes = QFileInfo(pdf).size();
    // CPU time of the child (user + system): unlike wall time it does not grow when other work
    // shares the machine.
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    std::printf(
        "labels=%lld wall_s=%.2f cpu_s=%.2f labels_per_s=%.0f peak_mb=%.1f pdf_bytes=%lld "
        "pages=%lld\n",
        static_cast<long long>(labels), wall, cpu, labels / wall, usage.ru_maxrss / 1024.0,
        static_cast<long long>(bytes), static_cast<long long>(pages));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("build"))
        return build(args[2], args[3].toInt(),
                     args.size() == 5 && args[4] == QLatin1String("rich"));
    if (args.size() == 4 && args[1] == QLatin1String("measure")) return measure(args[2], args[3]);
    std::fprintf(stderr, "usage: bench_print build DIR N [rich] | measure TAVLO_PRINT DIR\n");
    return 2;
}
