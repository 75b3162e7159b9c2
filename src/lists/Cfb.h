#pragma once
// A read-only reader of the compound file container that holds Excel 5.0 to 97/2000 workbooks:
// sectors chained through the allocation table (FAT, extended by the DIFAT), small streams kept in
// the mini stream with their own table, and a directory tree naming the streams. The whole file
// is in memory; every chain is bounded by the table's size and checked for cycles, and every
// count and offset is checked against the file's size before it is used, so a damaged file ends
// in a reason, never in a read outside the file or an unbounded loop.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace cfb {

class Container {
public:
    // Parses the header, the allocation tables and the directory of `file`. Nothing, with the
    // reason in `reason`, when the bytes are no compound file or the container is damaged.
    static std::optional<Container> Open(QByteArray file, QString* reason);

    // The names of the streams directly under the root storage, in directory order.
    QStringList StreamNames() const;
    // The whole of root stream `name` (compared without letter case, as the container does).
    // Nothing, with the reason, when there is no such stream or its chain is damaged.
    std::optional<QByteArray> Stream(const QString& name, QString* reason) const;

private:
    struct Entry {
        QString name;
        int type = 0;  // 1 storage, 2 stream, 5 root
        uint32_t left = 0, right = 0, child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    // The sectors of the chain from `start` in `table`; nothing on a cycle, a sector outside the
    // file (of `limit` sectors) or a free entry in the chain.
    static std::optional<std::vector<uint32_t>> chain(const std::vector<uint32_t>& table,
                                                      uint32_t start, uint32_t limit,
                                                      QString* reason);
    std::optional<QByteArray> regularStream(uint32_t start, uint64_t size, QString* reason) const;

    QByteArray mFile;
    uint32_t mSectorSize = 512;
    uint32_t mSectorCount = 0;
    uint32_t mMiniCutoff = 4096;
    std::vector<uint32_t> mFat;
    std::vector<uint32_t> mMiniFat;
    QByteArray mMiniStream;
    std::vector<Entry> mEntries;
    std::vector<uint32_t> mRootChildren;  // entry indexes of the root storage's members
};

}  // namespace cfb
