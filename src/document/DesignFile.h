#pragma once
// The design file (".ald"): a database with the tables LabelSetting (one row: sheet, list binding,
// lock), LabelDesign (one row per frame) and, for sheets with shapes, LabelFrame. Columns are
// addressed by position, so their order is the format.

#include "LabelDocument.h"
#include "db/Database.h"

namespace DesignFile {

inline constexpr int kPictureChunk = 32768;
inline constexpr int kSettingColumns = 24;  // files with 23 (no DesignLock) stay valid

db::TableDef LabelSettingTable();
db::TableDef LabelDesignTable();
db::TableDef LabelFrameTable();

// Writes the design so that the file on disk is always either the old design or the new one,
// intact: an existing design file is rewritten in one transaction, a new file is built beside
// its final name and moved into place. An existing file that is not a design is replaced.
db::DbError Write(const LabelDocument& doc, const QString& path);

// Reads a design into `out` (sheet, shapes, frames, lock, background picture, and unless
// designOnly the list binding). Errors of the first steps end the read: 3265 when a settings
// column is missing, or the engine's error for the file; later failures are skipped.
db::DbError Read(const QString& path, bool designOnly, LabelDocument& out);

// Appends the picture's bytes to a long-binary field in pieces of 32768 bytes; returns the
// number of pieces written (0 for no picture).
int StorePictureInField(db::Recordset& rs, int field, const Picture& picture,
                        db::DbError* error = nullptr);
// The picture held by a long-binary field, or no picture when the field is empty.
Picture LoadPictureFromField(const db::Recordset& rs, int field);

}  // namespace DesignFile
