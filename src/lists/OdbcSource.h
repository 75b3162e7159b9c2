#pragma once
// ODBC data sources read through unixODBC: the data sources the driver manager knows are offered
// by name, their tables are listed, and the chosen table is read into the private copy with its
// columns' types. The design keeps only the data source's name ("ODBC;DSN=name"): a user name and
// password come from the data source's own settings and are never written into a design.

#include "app/db/Database.h"

#include <QString>
#include <QStringList>

namespace OdbcSource {

// The names of the data sources (user and system) in the driver manager's order.
QStringList DataSources(db::DbError* error);

// "ODBC;DSN=" + name, and back (nothing when the connect string names no data source).
QString ConnectString(const QString& dataSource);
QString DataSourceOf(const QString& connect);

// The tables of a data source (not the "MSys" ones). Error 3151 when it cannot be connected.
QStringList TableNames(const QString& dataSource, db::DbError* error);

// Reads `table` of the data source into `table` of `target`. Error 3078 when the data source has
// no such table.
db::DbError Read(const QString& dataSource, const QString& table, db::Database& target);

}  // namespace OdbcSource
