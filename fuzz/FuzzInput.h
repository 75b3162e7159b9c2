#pragma once
// Shared pieces of the fuzz targets: the fuzzer's bytes as a file for the readers that take a
// path, the Qt application the readers expect, and a walk over a database table so that every
// value a reader stored is read back once.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace db {
class Database;
}

namespace fuzz {

// Starts the Qt application (offscreen) once per process; call from LLVMFuzzerInitialize.
void StartApplication();

// Writes `data` to a file named `name` in a private folder of this process and returns its path.
// The same name gives the same path on every call, so a run writes over one file.
QString WriteInput(const QString& name, const uint8_t* data, size_t size);

// The path of `name` in the private folder (no file is written).
QString InputPath(const QString& name);

// Reads every value of `table` (or of each of the database's tables when `table` is empty).
void ReadAll(db::Database& database, const QString& table = {});

}  // namespace fuzz
