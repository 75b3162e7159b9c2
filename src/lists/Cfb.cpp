/*
 * Opens a compound file held whole in memory and hands out its root streams. Open checks the
 * header, collects the allocation table's sector ids from the header and the DIFAT chain, and
 * reads that table. It then reads the directory, walks the root's member tree into mRootChildren,
 * and loads the mini stream with its own table. chain walks every sector chain for the directory,
 * the mini table and the streams. Stream then picks regularStream or the mini stream by the
 * header's size cutoff.
 */
#include "lists/Cfb.h"

#include <cstring>

namespace cfb {

namespace {

// Table values above kMaxRegularSector are markers, not sector ids; kNoStream marks an absent
// sibling or child in the directory.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kMiniSectorSize = 64;
constexpr int kHeaderDifatEntries = 109;

// Little-endian read. The caller keeps at+1 (at+3 for u32) inside b, which the fixed header,
// zero-padded sectors and whole 128-byte entries all provide.
uint16_t u16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t u32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool fail(QString* reason, const char* text) {
    if (reason) *reason = QString::fromLatin1(text);
    return false;
}

}  // namespace

std::optional<std::vector<uint32_t>> Container::chain(const std::vector<uint32_t>& table,
                                                      uint32_t start, uint32_t limit,
                                                      QString* reason) {
    std::vector<uint32_t> sectors;
    // A chain that starts at end-of-chain is empty rather than damaged; callers decide whether
    // empty is allowed.
    if (start == kEndOfChain) return sectors;
    std::vector<bool> seen(table.size(), false);
    uint32_t at = start;
    // Each step visits a new entry of the table, so the walk ends within table.size() steps.
    while (at != kEndOfChain) {
        // limit is the number of sectors the file or mini stream actually holds, while table may
        // list more entries, so both bounds are checked.
        if (at >= table.size() || at >= limit) {
            fail(reason, "chain leaves the file");
            return std::nullopt;
        }
        if (seen[at]) {
            fail(reason, "chain loops");
            return std::nullopt;
        }
        seen[at] = true;
        sectors.push_back(at);
        at = table[at];
        // Each link must be a sector id or end-of-chain; any other marker in mid-chain stops the
        // walk.
        if (at > kMaxRegularSector && at != kEndOfChain) {
            fail(reason, "chain holds a free sector");
            return std::nullopt;
        }
    }
    return sectors;
}

std::optional<Container> Container::Open(QByteArray file, QString* reason) {
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // The header is a fixed 512 bytes. Every header read below, up to the last DIFAT entry ending
    // at 0x200, stays within it.
    if (file.size() < 512 || std::memcmp(file.constData(), kSignature, 8) != 0) {
        fail(reason, "no compound file");
        return std::nullopt;
    }
    Container c;
    const uint16_t sectorShift = u16(file, 0x1E);
    // Sector shift must be 9 or 12 (512 or 4096-byte sectors), mini sector shift 6 (64 bytes), and
    // the byte-order mark must match.
    if ((sectorShift != 9 && sectorShift != 12) || u16(file, 0x20) != 6 ||
        u16(file, 0x1C) != 0xFFFE) {
        fail(reason, "unknown sector size");
        return std::nullopt;
    }
    c.mSectorSize = 1u << sectorShift;
    const qsizetype size = file.size();
    if (size <= qsizetype(c.mSectorSize)) {
        fail(reason, "no sectors");
        return std::nullopt;
    }
    // A last sector cut short is read as far as it goes (the rest as zeros).
    const qint64 sectors = (size - c.mSectorSize + c.mSectorSize - 1) / c.mSectorSize;
    // The count covers the sectors after the header, rounded up. A 1,500-byte file with 512-byte
    // sectors gives (1500 - 512 + 511) / 512 = 2, the second ending early at byte 1,500. The count
    // stays below the marker values.
    if (sectors >= qint64(kMaxRegularSector)) {
        fail(reason, "too many sectors");
        return std::nullopt;
    }
    c.mSectorCount = uint32_t(sectors);
    c.mMiniCutoff = u32(file, 0x38);
    c.mFile = std::move(file);

    auto sector = [&c](uint32_t id) {
        // Sector n starts after the header, at (n + 1) * sector size. Zero padding keeps
        // fixed-offset reads inside the copy.
        const qsizetype at = qsizetype(id + 1) * c.mSectorSize;
        QByteArray bytes = c.mFile.mid(at, c.mSectorSize);
        bytes.resize(c.mSectorSize, '\0');
        return bytes;
    };

    // The allocation table's sectors: 109 in the header, the rest in the DIFAT chain.
    const uint32_t fatSectors = u32(c.mFile, 0x2C);
    // This check also bounds the reserve below.
    if (fatSectors > c.mSectorCount) {
        fail(reason, "allocation table larger than the file");
        return std::nullopt;
    }
    std::vector<uint32_t> fatIds;
    fatIds.reserve(fatSectors);
    for (int i = 0; i < kHeaderDifatEntries && fatIds.size() < fatSectors; ++i)
        fatIds.push_back(u32(c.mFile, 0x4C + 4 * i));
    // The last four bytes of a DIFAT sector link to the next: 512-byte sectors carry 127 ids, with
    // the link at byte 508.
    const uint32_t perDifat = c.mSectorSize / 4 - 1;
    uint32_t difat = u32(c.mFile, 0x44);
    std::vector<bool> seenDifat(c.mSectorCount, false);
    while (fatIds.size() < fatSectors) {
        // seenDifat stops a looping chain. The loop ends as soon as fatSectors ids are gathered,
        // whatever the last link holds.
        if (difat >= c.mSectorCount || seenDifat[difat]) {
            fail(reason, "damaged DIFAT chain");
            return std::nullopt;
        }
        seenDifat[difat] = true;
        const QByteArray d = sector(difat);
        for (uint32_t i = 0; i < perDifat && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(u32(d, 4 * i));
        difat = u32(d, 4 * perDifat);
    }
    c.mFat.reserve(size_t(fatSectors) * (c.mSectorSize / 4));
    for (uint32_t id : fatIds) {
        if (id >= c.mSectorCount) {
            fail(reason, "allocation table outside the file");
            return std::nullopt;
        }
        const QByteArray s = sector(id);
        for (uint32_t i = 0; i < c.mSectorSize / 4; ++i) c.mFat.push_back(u32(s, 4 * i));
    }

    // The directory: 128-byte entries in a chain of sectors.
    const auto dirChain = chain(c.mFat, u32(c.mFile, 0x30), c.mSectorCount, reason);
    // chain has already set the reason when it failed; only an empty chain needs one here.
    if (!dirChain || dirChain->empty()) {
        if (dirChain) fail(reason, "no directory");
        return std::nullopt;
    }
    QByteArray dir;
    for (uint32_t id : *dirChain) dir += sector(id);
    const bool version4 = sectorShift == 12;
    for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
        Entry e;
        // The stored length counts bytes. Capping it at 64 keeps the read inside the entry's
        // 32-character name field.
        const int nameBytes = std::min<int>(u16(dir, at + 0x40), 64);
        for (int i = 0; i + 1 < nameBytes; i += 2) {
            const char16_t ch = u16(dir, at + i);
            if (!ch) break;
            e.name += QChar(ch);
        }
        e.type = static_cast<unsigned char>(dir[at + 0x42]);
        e.left = u32(dir, at + 0x44);
        e.right = u32(dir, at + 0x48);
        e.child = u32(dir, at + 0x4C);
        e.start = u32(dir, at + 0x74);
        // Version 3 files may hold garbage in the size's high half.
        e.size = version4 ? (uint64_t(u32(dir, at + 0x7C)) << 32) | u32(dir, at + 0x78)
                          : u32(dir, at + 0x78);
        c.mEntries.push_back(e);
    }
    if (c.mEntries.empty() || c.mEntries[0].type != 5) {
        fail(reason, "no root entry");
        return std::nullopt;
    }

    // The root's members: the tree under its child, walked with a stack, each entry once.
    std::vector<bool> seen(c.mEntries.size(), false);
    std::vector<uint32_t> stack;
    // seen[0] is set first, so a link back to the root counts as damage.
    if (c.mEntries[0].child != kNoStream) stack.push_back(c.mEntries[0].child);
    seen[0] = true;
    while (!stack.empty()) {
        const uint32_t id = stack.back();
        stack.pop_back();
        // A shared or cyclic link fails the whole open rather than being skipped.
        if (id >= c.mEntries.size() || seen[id]) {
            fail(reason, "damaged directory tree");
            return std::nullopt;
        }
        seen[id] = true;
        c.mRootChildren.push_back(id);
        if (c.mEntries[id].right != kNoStream) stack.push_back(c.mEntries[id].right);
        if (c.mEntries[id].left != kNoStream) stack.push_back(c.mEntries[id].left);
    }

    // The mini stream (the root entry's stream) and its allocation table; read only when
    // there is something in it.
    const Entry& root = c.mEntries[0];
    // The mini stream is an ordinary chain of full sectors; its table's chain starts at header
    // offset 0x3C.
    if (root.size > 0 && root.start != kEndOfChain) {
        const auto mini = c.regularStream(root.start, root.size, reason);
        if (!mini) return std::nullopt;
        c.mMiniStream = *mini;
        const auto miniFatChain = chain(c.mFat, u32(c.mFile, 0x3C), c.mSectorCount, reason);
        if (!miniFatChain) return std::nullopt;
        for (uint32_t id : *miniFatChain) {
            const QByteArray s = sector(id);
            for (uint32_t i = 0; i < c.mSectorSize / 4; ++i) c.mMiniFat.push_back(u32(s, 4 * i));
        }
    }
    return c;
}

QStringList Container::StreamNames() const {
    QStringList names;
    for (uint32_t id : mRootChildren)
        if (mEntries[id].type == 2) names << mEntries[id].name;
    return names;
}

std::optional<QByteArray> Container::regularStream(uint32_t start, uint64_t size,
                                                   QString* reason) const {
    const auto sectors = chain(mFat, start, mSectorCount, reason);
    if (!sectors) return std::nullopt;
    if (size > uint64_t(sectors->size()) * mSectorSize) {
        fail(reason, "stream longer than its chain");
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(qsizetype(size));
    for (uint32_t id : *sectors) {
        // Only the sectors the size needs are copied: 1,000 bytes on a 3-sector chain of 512 reads
        // 2, then truncates to 1,000.
        if (uint64_t(out.size()) >= size) break;
        const qsizetype at = qsizetype(id + 1) * mSectorSize;
        QByteArray bytes = mFile.mid(at, mSectorSize);
        bytes.resize(mSectorSize, '\0');
        out += bytes;
    }
    out.truncate(qsizetype(size));
    return out;
}

std::optional<QByteArray> Container::Stream(const QString& name, QString* reason) const {
    const Entry* entry = nullptr;
    for (uint32_t id : mRootChildren)
        if (mEntries[id].type == 2 && mEntries[id].name.compare(name, Qt::CaseInsensitive) == 0)
            entry = &mEntries[id];
    // The loop does not stop at a match. When names differ only by case, the last one in
    // mRootChildren wins.
    if (!entry) {
        fail(reason, "no such stream");
        return std::nullopt;
    }
    if (entry->size >= mMiniCutoff) return regularStream(entry->start, entry->size, reason);

    // A small stream lives in 64-byte sectors of the mini stream.
    const uint32_t miniSectors = uint32_t(mMiniStream.size() / kMiniSectorSize);
    // Only whole 64-byte mini sectors count toward the limit, so a chain reaching a partial tail
    // of the mini stream fails.
    const auto sectors = chain(mMiniFat, entry->start, miniSectors, reason);
    if (!sectors) return std::nullopt;
    if (entry->size > uint64_t(sectors->size()) * kMiniSectorSize) {
        fail(reason, "stream longer than its chain");
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(qsizetype(entry->size));
    // Every id is below miniSectors, so each mid yields a full 64 bytes.
    for (uint32_t id : *sectors)
        out += mMiniStream.mid(qsizetype(id) * kMiniSectorSize, kMiniSectorSize);
    out.truncate(qsizetype(entry->size));
    return out;
}

}  // namespace cfb
