// Link-execute requests from the local socket: the bytes as a client sends them, cut to the first
// line as the window reads it (a longer line is refused unread) and parsed. "$DIR" in a request
// stands for a private folder holding a data file, designs and a folder named like a design, so
// the fuzzer reaches the paths that name existing files. An accepted request must name them.
#include "FuzzInput.h"

#include "editor/link/LinkRequest.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

QString folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    const uint8_t none = 0;
    for (const char* name : {"memo.db", "\xEB\xAA\x85\xED\x95\xA8.ald", "CARD.ALD", "list.txt"})
        fuzz::WriteInput(QString::fromUtf8(name), &none, 0);
    folder = QFileInfo(fuzz::InputPath(QStringLiteral("memo.db"))).absolutePath();
    QDir(folder).mkdir(QStringLiteral("folder.ald"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0 || end + 1 > kLinkRequestMaxBytes) return 0;
    QString line = QString::fromUtf8(bytes.left(end + 1));
    line.replace(QLatin1String("$DIR"), folder);
    const auto r = ParseLinkRequest(line);
    if (!r) return 0;
    auto names = [](const QString& path) {
        const QFileInfo info(path);
        return info.isAbsolute() && info.isFile();
    };
    const bool known = r->kind == 21 || r->kind == 22 || r->kind == 23 || r->kind == 25;
    const bool design =
        r->design.isEmpty() ||
        (names(r->design) && r->design.endsWith(QLatin1String(".ald"), Qt::CaseInsensitive));
    if (!known || !names(r->source) || !design || r->table.contains(QLatin1Char('\t')))
        std::abort();
    return 0;
}
