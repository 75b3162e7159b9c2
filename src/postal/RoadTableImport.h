#pragma once
// Loading the post office's road-name postal-code database (five-digit codes) into its own SQLite
// file beside ZIP.MDB.
//
// The source is one text file per province, '|'-separated, UTF-8 or CP949 (found by itself), an
// optional header line, 26 columns: 우편번호, 시도, 시도영문, 시군구, 시군구영문, 읍면, 읍면영문,
// 도로명코드, 도로명, 도로명영문, 지하여부, 건물번호본번, 건물번호부번, 건물관리번호, 다량배달처명,
// 시군구용건물명, 법정동코드, 법정동명, 리명, 행정동명, 산여부, 지번본번, 읍면동일련번호, 지번부번,
// 구우편번호, 우편번호일련번호.
//
// The database is normalised: districts (시도, 시군구, 읍면), roads (code, name, district),
// places (법정동 code, 법정동, 리, district) and buildings (road, number, zip, place, lot), with
// the building names in a table of their own; see RoadSchemaSql().

#include <QString>
#include <QStringList>

#include <functional>

// The SQL that creates the tables (without their lookup indexes, which are made after the rows).
const char* RoadSchemaSql();
// The SQL that creates the lookup indexes.
const char* RoadIndexSql();

struct RoadImportResult {
    bool ok = false;
    bool interrupted = false;  // `stop` said so; nothing was changed
    qint64 rows = 0;
    QString error;  // "FILE, line N: why" where a line is at fault
};

// Reads every file of `sources` (streamed, line by line) and replaces the contents of the
// road-name database `database` with their rows. The new database is built beside its final name
// and moved into place only when every line of every file was read and written, so a refused line,
// a write error or a stop leaves the old database as it was. `progress` receives the number of
// rows read so far, now and then; `stop` is asked as often and ends the import when it says true.
RoadImportResult ImportRoadTable(const QStringList& sources, const QString& database,
                                 const std::function<void(qint64)>& progress = {},
                                 const std::function<bool()>& stop = {});
