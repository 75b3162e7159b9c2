#pragma once
// Engine error numbers and their Korean descriptions. Callers tell failures apart by number.

#include <QString>

namespace db {

// Error numbers of the engine. The values are the classic engine numbers that the list and
// design code compare against; each has one Korean description.
enum ErrorNumber : int {
    kOk = 0,
    kInvalidArgument = 3001,
    kUpdateWithoutEdit = 3020,
    kNoCurrentRecord = 3021,
    kDuplicateKey = 3022,
    kFileNotFound = 3024,
    kDiskFull = 3026,
    kReadOnly = 3027,
    kTableExists = 3010,
    kDiskError = 3043,
    kCannotOpenFile = 3051,
    kOperationCancelled = 3059,
    kUnknownName = 3061,
    kConditionSyntax = 3075,
    kTableNotFound = 3078,
    kInvalidName = 3125,
    kInvalidSql = 3129,
    kValueTooLong = 3163,
    kFieldNotUpdatable = 3164,
    kRecordDeleted = 3167,
    kNoInstallableFormat = 3170,
    kDuplicateFieldName = 3191,
    kDatabaseExists = 3204,
    kLocked = 3218,
    kInvalidOperation = 3219,
    kNotSupported = 3251,
    kItemNotFound = 3265,
    kExternalFormat = 3274,
    kExternalDriver = 3275,
    kPrimaryKeyExists = 3283,
    kIndexExists = 3284,
    kNullNotAllowed = 3314,
    kZeroLengthNotAllowed = 3315,
    kUnrecognisedFormat = 3343,
    kWrongValueType = 3349,
    kObjectClosed = 3420,
    kActionCancelled = 3426,
    kInvalidBookmark = 3159,
};

// The outcome of an engine operation: number 0 is success.
struct DbError {
    int number = 0;
    QString description;

    bool ok() const { return number == 0; }
    explicit operator bool() const { return number != 0; }

    // An error with the standard description of its number; "!1" in it becomes detail.
    static DbError make(int number, const QString& detail = {});
};

// The Korean description of an error number ("!1" left in place), empty for unknown numbers.
QString ErrorText(int number);

}  // namespace db
