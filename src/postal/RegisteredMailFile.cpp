/*
 * Builds a fixed-width CP949 text file of registered-mail records from a recordset. Line turns one
 * record into a serial number, postal code, name and detailed address. Each part is encoded by the
 * calling thread's Cp949Encoder, then cut or padded to its byte width by fit, and the line ends in
 * CRLF. Write walks the recordset from the first record, stops past kMaxRecords, and writes
 * through QSaveFile, so the file at path changes only on commit. Records with characters CP949
 * lacks are collected by serial number, and Message turns a Result into the Korean text for the
 * user.
 */
#include "postal/RegisteredMailFile.h"

#include "app/Messages.h"
#include "postal/WideDigits.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// UTF-8 to CP949 with one converter kept open (a list of 10,000 records converts 30,000 values);
// a character without a CP949 form becomes "?".
class Cp949Encoder {
public:
    // iconv_open gives iconv_t(-1) on failure. The destructor and encode both check for it, and
    // encode then falls back to plain ASCII.
    Cp949Encoder() : mCd(iconv_open("CP949", "UTF-8")) {}
    ~Cp949Encoder() {
        if (mCd != iconv_t(-1)) iconv_close(mCd);
    }
    Cp949Encoder(const Cp949Encoder&) = delete;
    Cp949Encoder& operator=(const Cp949Encoder&) = delete;

    QByteArray encode(const QString& text, bool* lossy) {
        const QByteArray in = text.toUtf8();
        QByteArray out;
        if (mCd == iconv_t(-1)) {
            // No converter: ASCII passes, everything else is unwritable.
            for (const QChar c : text) {
                // A character outside the BMP is a surrogate pair. Its high half has already
                // produced one '?', so the low half is skipped.
                if (c.isLowSurrogate()) continue;
                out += c.unicode() < 0x80 ? char(c.unicode()) : '?';
                if (c.unicode() >= 0x80 && lossy) *lossy = true;
            }
            return out;
        }
        // Calling iconv with null buffers resets the converter's shift state, so a call never
        // depends on the text converted before it.
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = size_t(in.size());
        char* dst = out.data();
        size_t dstLeft = size_t(out.size());
        while (srcLeft > 0) {
            // A return other than -1 means all the input was converted.
            if (iconv(mCd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
            if (errno == E2BIG) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
                continue;
            }
            // One character the code page lacks (or a broken sequence): skip its UTF-8 bytes.
            const auto lead = uchar(*src);
            // The lead byte gives the UTF-8 length of the character to skip: 0xED starts three
            // bytes and 0xC3 starts two. A stray continuation byte is skipped alone, and n never
            // exceeds what remains.
            size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            n = std::min(n, srcLeft);
            src += n;
            srcLeft -= n;
            // The '?' needs one byte of room, so a full buffer doubles first.
            if (dstLeft < 1) {
                const qsizetype used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
            }
            *dst++ = '?';
            --dstLeft;
            if (lossy) *lossy = true;
        }
        out.truncate(dst - out.data());
        return out;
    }

private:
    iconv_t mCd;
};

Cp949Encoder& encoder() {
    // thread_local gives each thread its own converter, so no two threads share the state an iconv
    // descriptor carries.
    thread_local Cp949Encoder e;
    return e;
}

// CP949 bytes cut before the character that would cross `width`, then padded with spaces. A
// lead byte of 0x81 or above starts a two-byte character.
QByteArray fit(QByteArray bytes, int width) {
    // Works on bytes and never splits a two-byte character. With width 5, "AB" followed by two
    // two-byte characters stops at 4 bytes, because the next character would reach 6, and then one
    // space is added. For any non-negative width the result is exactly width bytes.
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype step = uchar(bytes.at(i)) >= 0x81 ? 2 : 1;
        if (i + step > width) break;
        i += step;
    }
    bytes.truncate(i);
    if (bytes.size() < width) bytes.append(width - bytes.size(), ' ');
    return bytes;
}

}  // namespace

// Encodes and fits the text the same way as one field of Line, using the calling thread's encoder.
QByteArray PadToWidth(const QString& text, int width, bool* lossy) {
    return fit(encoder().encode(text, lossy), width);
}

namespace RegisteredMail {

QString OneLine(const QString& text) {
    // C0 controls, DEL, C1 controls and the Unicode line and paragraph separators all count as
    // breaks.
    auto breaks = [](char16_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
    };
    qsizetype i = 0;
    while (i < text.size() && !breaks(text.at(i).unicode())) ++i;
    // Text with no break is returned as it is, without building a copy.
    if (i == text.size()) return text;
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!breaks(c)) {
            out += QChar(c);
            continue;
        }
        out += QLatin1Char(' ');
        // Each break becomes one space, but a CR followed by LF becomes a single space. So a, CR,
        // LF, b gives "a b", while a, LF, LF, b gives "a  b".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    }
    return out;
}

QString DetailedAddress(const QString& address1, const QString& address2) {
    const QString a1 = OneLine(address1).trimmed();
    const QString a2 = OneLine(address2).trimmed();
    // Both parts are flattened and trimmed, then joined by one space only when both are non-empty.
    const QString text = a1.isEmpty() ? a2 : a2.isEmpty() ? a1 : a1 + QLatin1Char(' ') + a2;
    // Past the first two words and the spaces after each.
    qsizetype i = 0;
    for (int word = 0; word < 2; ++word) {
        while (i < text.size() && !text.at(i).isSpace()) ++i;
        while (i < text.size() && text.at(i).isSpace()) ++i;
    }
    // Example: "A B C D" gives "C D". When there is no third word, as in "A B", the scan reaches
    // the end and the whole text is kept.
    return i < text.size() ? text.mid(i) : text;
}

QByteArray Line(int number, const QString& zip, const QString& name, const QString& address1,
                const QString& address2, bool* lossy) {
    Cp949Encoder& e = encoder();
    // rightJustified pads on the left and does not truncate here, so the serial number is never
    // cut. The fields are separated by two spaces.
    QByteArray line = QByteArray::number(number).rightJustified(kNumberWidth, ' ');
    line += "  ";
    // lossy is only ever set, never cleared. After the three encodes it tells whether any field of
    // this line lost a character.
    line += fit(e.encode(OneLine(FromWideDigits(zip)).trimmed(), lossy), kZipWidth);
    line += "  ";
    line += fit(e.encode(OneLine(name).trimmed(), lossy), kNameWidth);
    line += "  ";
    line += fit(e.encode(DetailedAddress(address1, address2), lossy), kAddressWidth);
    line += "\r\n";
    return line;
}

Result Write(db::Recordset& rs, const Fields& fields, const QString& path,
             const std::function<void(qint64)>& progress) {
    Result result;
    // An empty recordset has both Bof and Eof true. RecordCount is then not read, the loop never
    // runs, and an empty file is committed.
    const bool empty = rs.Bof() && rs.Eof();
    const qint64 count = empty ? 0 : rs.RecordCount();
    // An oversized list is refused before the output file is opened, so nothing at path is
    // touched.
    if (count > kMaxRecords) {
        result.status = Result::Status::TooManyRecords;
        result.records = count;
        return result;
    }
    // QSaveFile writes to a temporary file. After cancelWriting or a failed commit, any file
    // already at path is left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.status = Result::Status::WriteFailed;
        result.error = file.errorString();
        return result;
    }
    auto value = [&rs](const QString& field) {
        // A field that cannot be read gives an empty value for this record only.
        return field.trimmed().isEmpty() ? QString() : rs.Value(field).toString();
    };
    if (!empty) {
        if (db::DbError e = rs.MoveFirst()) {
            file.cancelWriting();
            result.status = Result::Status::ReadFailed;
            result.error = e.description;
            return result;
        }
    }
    qint64 n = 0;
    bool writeFailed = false;
    while (!empty && !rs.Eof()) {
        // The count read at the start may be short when records arrive during the run.
        if (n >= kMaxRecords) {
            file.cancelWriting();
            result.status = Result::Status::TooManyRecords;
            // The record that would exceed the limit is counted, so Message reports a number above
            // the limit.
            result.records = n + 1;
            return result;
        }
        ++n;
        bool lossy = false;
        // Serial numbers start at 1 and follow the recordset's order.
        const QByteArray line = Line(int(n), value(fields.zip), value(fields.name),
                                     value(fields.address1), value(fields.address2), &lossy);
        if (lossy) result.lossyRecords << n;
        if (file.write(line) != line.size()) {
            writeFailed = true;
            break;
        }
        if (progress) progress(n);
        if (db::DbError e = rs.MoveNext()) {
            file.cancelWriting();
            result.status = Result::Status::ReadFailed;
            result.error = e.description;
            return result;
        }
    }
    result.records = n;
    // Success needs no short write, no pending file error and a successful commit, and it is the
    // commit that replaces the file at path.
    if (!writeFailed && file.error() == QFileDevice::NoError && file.commit()) return result;
    // Qt reports a full disk as a resource error only when its own buffer hits it; a write that
    // came back short says "Unknown error". The folder's free space decides then: it is less than
    // the file needs (the save file is gone by now, so what it took is free again).
    const QFileDevice::FileError code = file.error();
    result.error = file.errorString();
    file.cancelWriting();
    // The space needed is the larger of the starting count and the records read, times kLineBytes
    // for each line.
    const qint64 needed = std::max(count, n) * qint64(kLineBytes);
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    const bool full =
        code == QFileDevice::ResourceError ||
        (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < needed);
    result.status = full ? Result::Status::DiskFull : Result::Status::WriteFailed;
    return result;
}

QString Message(const Result& result) {
    switch (result.status) {
        case Result::Status::TooManyRecords:
            return QStringLiteral(
                       "다량 등기 접수 파일의 일련번호는 네 자리여서 %1개까지만 기록할 수 "
                       "있습니다. 이 목록에는 %2개의 레코드가 있습니다. 레코드 선택으로 "
                       "%1개 이하씩 나누어 만드십시오.")
                .arg(QStringLiteral("9,999"), QString::number(result.records));
        case Result::Status::ReadFailed:
            return QStringLiteral("목록을 읽지 못해 파일을 만들지 않았습니다. (%1)")
                .arg(result.error);
        case Result::Status::WriteFailed:
            return QStringLiteral("파일을 만들지 못했습니다. (%1)").arg(result.error);
        case Result::Status::DiskFull:
            return QStringLiteral("파일을 만들지 못했습니다. (%1)").arg(wlGetText(4300));
        case Result::Status::Written:
            break;
    }
    // A written list with no lossy records gives empty text, meaning there is nothing to report.
    if (result.lossyRecords.isEmpty()) return {};
    QStringList numbers;
    // At most 20 numbers are listed and the rest only counted. With 25 lossy records, 20 numbers
    // are shown, followed by " 외 5개".
    for (qsizetype i = 0; i < result.lossyRecords.size() && i < 20; ++i)
        numbers << QString::number(result.lossyRecords[i]);
    QString text = QStringLiteral(
                       "한글 코드(CP949)로 쓸 수 없는 글자를 \"?\"로 바꾸어 기록했습니다. "
                       "레코드 번호: ") +
                   numbers.join(QStringLiteral(", "));
    if (result.lossyRecords.size() > 20)
        text += QStringLiteral(" 외 %1개").arg(result.lossyRecords.size() - 20);
    return text;
}

}  // namespace RegisteredMail
