/*
 * Maps engine error numbers to Korean descriptions and builds DbError values from them. texts()
 * holds one table keyed by ErrorNumber, built on first use. ErrorText looks a number up in it.
 * DbError::make turns that text into the final description, putting the caller's detail in place
 * of the "!1" mark or after the text. Callers compare only the number, so the text serves display
 * and diagnosis.
 */
#include "DbError.h"

#include <QHash>

namespace db {

namespace {

// A function-local static, so the table is built once on the first call (thread-safe under C++11
// rules) and every later call returns the same object.
const QHash<int, QString>& texts() {
    static const QHash<int, QString> table = {
        {kInvalidArgument, QStringLiteral("잘못된 인수입니다.")},
        {kUpdateWithoutEdit,
         QStringLiteral("AddNew 또는 Edit 없이 Update 또는 CancelUpdate를 실행했습니다.")},
        {kNoCurrentRecord, QStringLiteral("현재 레코드가 없습니다.")},
        {kDuplicateKey,
         QStringLiteral(
             "인덱스나 기본 키에 중복된 값이 만들어지므로 테이블을 변경할 수 없습니다.")},
        {kFileNotFound, QStringLiteral("'!1' 파일을 찾을 수 없습니다.")},
        {kDiskFull, QStringLiteral("디스크 공간이 부족합니다.")},
        {kReadOnly,
         QStringLiteral("데이터베이스나 개체가 읽기 전용이므로 업데이트할 수 없습니다.")},
        {kTableExists, QStringLiteral("'!1' 테이블이 이미 있습니다.")},
        {kDiskError, QStringLiteral("디스크나 네트워크 오류입니다.")},
        {kCannotOpenFile, QStringLiteral("'!1' 파일을 열 수 없습니다. 다른 사용자가 단독으로 "
                                         "열었거나 파일을 읽을 권한이 없습니다.")},
        {kOperationCancelled, QStringLiteral("작업이 취소되었습니다.")},
        {kUnknownName, QStringLiteral("알 수 없는 이름이 있습니다: !1")},
        {kConditionSyntax, QStringLiteral("조건식 '!1'의 구문 오류입니다.")},
        {kTableNotFound, QStringLiteral("입력 테이블 또는 쿼리 '!1'을(를) 찾을 수 없습니다.")},
        {kInvalidName, QStringLiteral("'!1'은(는) 잘못된 이름입니다.")},
        {kInvalidSql, QStringLiteral("잘못된 SQL 문입니다. !1")},
        {kValueTooLong,
         QStringLiteral("필드가 너무 작아서 입력하려는 데이터를 모두 받아들일 수 없습니다.")},
        {kFieldNotUpdatable, QStringLiteral("'!1' 필드는 업데이트할 수 없습니다.")},
        {kRecordDeleted, QStringLiteral("레코드가 삭제되었습니다.")},
        {kNoInstallableFormat,
         QStringLiteral("'!1' 형식을 읽을 수 있는 드라이버를 찾을 수 없습니다.")},
        {kDuplicateFieldName, QStringLiteral("'!1' 필드를 두 번 이상 정의할 수 없습니다.")},
        {kDatabaseExists, QStringLiteral("'!1' 데이터베이스가 이미 있습니다.")},
        {kLocked, QStringLiteral("다른 사용자가 잠가 두었으므로 업데이트할 수 없습니다.")},
        {kInvalidOperation, QStringLiteral("잘못된 작업입니다.")},
        {kNotSupported, QStringLiteral("이 형식의 개체에서는 이 작업을 지원하지 않습니다.")},
        {kItemNotFound, QStringLiteral("이 컬렉션에서 항목을 찾을 수 없습니다. !1")},
        {kExternalFormat, QStringLiteral("외부 파일이 예상한 형식이 아닙니다.")},
        {kExternalDriver, QStringLiteral("외부 파일을 읽는 중에 드라이버 오류가 발생했습니다. !1")},
        {kPrimaryKeyExists, QStringLiteral("기본 키가 이미 있습니다.")},
        {kIndexExists, QStringLiteral("'!1' 인덱스가 이미 있습니다.")},
        {kNullNotAllowed, QStringLiteral("'!1' 필드에는 Null 값을 사용할 수 없습니다.")},
        {kZeroLengthNotAllowed,
         QStringLiteral("'!1' 필드에는 길이가 0인 문자열을 사용할 수 없습니다.")},
        {kUnrecognisedFormat,
         QStringLiteral("'!1' 파일은 인식할 수 없는 데이터베이스 형식입니다.")},
        {kWrongValueType,
         QStringLiteral("'!1' 필드의 형식에 맞지 않는 값이거나 값이 범위를 벗어났습니다.")},
        {kObjectClosed, QStringLiteral("개체가 닫혔거나 더 이상 유효하지 않습니다.")},
        {kActionCancelled, QStringLiteral("동작이 취소되었습니다.")},
        {kInvalidBookmark, QStringLiteral("잘못된 책갈피입니다.")},
    };
    return table;
}

}  // namespace

// QHash::value gives an empty QString for a number missing from the table. make() relies on that
// empty result to detect unknown numbers.
QString ErrorText(int number) {
    return texts().value(number);
}

// Example: make(kTableExists, "Orders") yields the table-exists text with "Orders" in the quotes.
// make(3999, "x") finds no text, so it uses the numbered fallback "(3999)" and appends " x".
DbError DbError::make(int number, const QString& detail) {
    QString text = ErrorText(number);
    // An unknown number still gets a non-empty description that shows the number, so a failure is
    // never reported with an empty message.
    if (text.isEmpty()) text = QStringLiteral("데이터베이스 오류 (%1)").arg(number);
    // Every "!1" mark is replaced, even by an empty detail. For kNoCurrentRecord, which has no
    // mark, any detail is dropped rather than appended.
    if (text.contains(QLatin1String("!1"))) {
        text.replace(QLatin1String("!1"), detail);
    } else if (!detail.isEmpty() && number != kNoCurrentRecord) {
        // Keep the engine's own detail visible for diagnosis.
        text += QLatin1Char(' ') + detail;
    }
    // trimmed() removes the trailing space left when "!1" closes the text and the detail is empty,
    // as in the kInvalidSql and kItemNotFound texts.
    return DbError{number, text.trimmed()};
}

}  // namespace db
