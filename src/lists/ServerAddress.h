#pragma once
// Where a server list lives: a libpq service (from ~/.pg_service.conf or PGSERVICEFILE) or host,
// port, database and user. Passwords never pass through here: libpq takes them from ~/.pgpass
// (PGPASSFILE) or the service file. A design bound to a server list keeps this address as text in
// the place a list file's path goes.

#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct ServerAddress {
    QString service;
    QString host;  // a host name, an address or a socket folder
    QString port;
    QString database;
    QString user;

    bool IsEmpty() const;
    // The address as libpq keywords and values (only the keys above that are set).
    std::vector<std::pair<QByteArray, QByteArray>> Keywords() const;

    // The text a design stores: "pgservice:NAME" for a service, else
    // "postgresql:host=... port=... dbname=... user=..." with libpq's quoting.
    QString ToStored() const;
    // Reads a stored text back; nothing for a text that is not an address, names a key outside
    // the five above (a password, a key file) or has a value over 255 characters.
    static std::optional<ServerAddress> FromStored(const QString& text);
    // True for a stored text that names a server (its prefix), readable or not.
    static bool LooksStored(const QString& text);
    // For messages: the service name, or user@host:port/database.
    QString Display() const;
};
