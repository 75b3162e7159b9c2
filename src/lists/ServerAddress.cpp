/*
 * Turns a server address into the text a design stores and back again, and into libpq's connection
 * keywords. ToStored writes a lone service under the service prefix, and anything else as quoted
 * keyword=value pairs built from Keywords. FromStored reverses either form: ParsePairs reads the
 * pairs, and FromStored refuses unknown keys, repeated keys, empty addresses and overlong values.
 * Display and IsEmpty read the same five fields.
 */
#include "lists/ServerAddress.h"

#include <QStringList>

namespace {

const QString kServicePrefix = QStringLiteral("pgservice:");
const QString kKeywordsPrefix = QStringLiteral("postgresql:");
// The longest value, in UTF-16 units, that a stored text may carry for one key; FromStored and
// ParsePairs refuse anything longer.
constexpr int kMaxValue = 255;

// Always adds quotes, and escapes backslashes before quotes so the added escapes are not escaped
// again: a'b becomes 'a\'b', which ParsePairs reads back as a'b.
QString QuoteValue(const QString& v) {
    QString q = v;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    q.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// libpq's keyword=value syntax: values bare or in single quotes with backslash escapes.
std::optional<std::vector<std::pair<QString, QString>>> ParsePairs(const QString& text) {
    std::vector<std::pair<QString, QString>> out;
    int i = 0;
    const int n = int(text.size());
    // Each pass reads one key=value pair. Spaces may surround the equals sign, and a key ends at
    // '=' or whitespace: "host = db port=5433" gives (host, db) and (port, 5433).
    while (true) {
        while (i < n && text[i].isSpace()) ++i;
        if (i >= n) break;
        int eq = i;
        while (eq < n && text[eq] != QLatin1Char('=') && !text[eq].isSpace()) ++eq;
        QString key = text.mid(i, eq - i);
        i = eq;
        while (i < n && text[i].isSpace()) ++i;
        // The whole parse fails for text that ends after a key, a key followed by something other
        // than '=', or an empty key such as text that starts with '='.
        if (i >= n || text[i] != QLatin1Char('=') || key.isEmpty()) return std::nullopt;
        ++i;
        while (i < n && text[i].isSpace()) ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                // Inside quotes a backslash takes the next character literally. A backslash as the
                // last character is kept as text, and the missing closing quote then fails the
                // parse.
                if (text[i] == QLatin1Char('\\') && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('\'')) {
                    closed = true;
                    ++i;
                    break;
                } else {
                    value += text[i++];
                }
                // Checked on every character so that an overlong quoted value stops the scan
                // early; the check after the loop covers bare values.
                if (value.size() > kMaxValue) return std::nullopt;
            }
            if (!closed) return std::nullopt;
        } else {
            while (i < n && !text[i].isSpace()) value += text[i++];
        }
        if (value.size() > kMaxValue) return std::nullopt;
        out.emplace_back(key, value);
        // More than eight pairs fails the parse, even though FromStored accepts only five distinct
        // keys.
        if (out.size() > 8) return std::nullopt;
    }
    return out;
}

}  // namespace

bool ServerAddress::IsEmpty() const {
    return service.isEmpty() && host.isEmpty() && port.isEmpty() && database.isEmpty() &&
           user.isEmpty();
}

std::vector<std::pair<QByteArray, QByteArray>> ServerAddress::Keywords() const {
    std::vector<std::pair<QByteArray, QByteArray>> k;
    auto add = [&](const char* key, const QString& v) {
        if (!v.isEmpty()) k.emplace_back(QByteArray(key), v.toUtf8());
    };
    add("service", service);
    add("host", host);
    add("port", port);
    add("dbname", database);
    add("user", user);
    return k;
}

// A service with nothing else gives "pgservice:main" for service "main". Host "db" with port
// "5433" gives "postgresql:host='db' port='5433'", with keys in Keywords' order.
QString ServerAddress::ToStored() const {
    if (!service.isEmpty() && host.isEmpty() && port.isEmpty() && database.isEmpty() &&
        user.isEmpty())
        return kServicePrefix + service;
    QStringList parts;
    for (const auto& [key, value] : Keywords())
        parts << QString::fromLatin1(key) + QLatin1Char('=') + QuoteValue(QString::fromUtf8(value));
    return kKeywordsPrefix + parts.join(QLatin1Char(' '));
}

std::optional<ServerAddress> ServerAddress::FromStored(const QString& text) {
    ServerAddress a;
    if (text.startsWith(kServicePrefix)) {
        a.service = text.mid(kServicePrefix.size());
        // The service form takes the rest of the text as the name, unquoted, so a name that is
        // empty, too long, or holds whitespace, '=' or a quote is refused.
        if (a.service.isEmpty() || a.service.size() > kMaxValue) return std::nullopt;
        for (QChar c : a.service)
            if (c.isSpace() || c == QLatin1Char('=') || c == QLatin1Char('\'')) return std::nullopt;
        return a;
    }
    if (!text.startsWith(kKeywordsPrefix)) return std::nullopt;
    auto pairs = ParsePairs(text.mid(kKeywordsPrefix.size()));
    if (!pairs) return std::nullopt;
    for (const auto& [key, value] : *pairs) {
        QString* slot = key == QLatin1String("service")  ? &a.service
                        : key == QLatin1String("host")   ? &a.host
                        : key == QLatin1String("port")   ? &a.port
                        : key == QLatin1String("dbname") ? &a.database
                        : key == QLatin1String("user")   ? &a.user
                                                         : nullptr;
        // A key outside the five, or a key whose field already holds a value, refuses the whole
        // text, so an earlier non-empty value is never overwritten.
        if (!slot || !slot->isEmpty()) return std::nullopt;
        *slot = value;
    }
    // A keyword text with no pairs, or with only empty values, is not an address.
    if (a.IsEmpty()) return std::nullopt;
    return a;
}

bool ServerAddress::LooksStored(const QString& text) {
    return text.startsWith(kServicePrefix) || text.startsWith(kKeywordsPrefix);
}

// User "app", no host, port "5433" and database "sales" give app@localhost:5433/sales; a set
// service hides all the other fields.
QString ServerAddress::Display() const {
    if (!service.isEmpty()) return service;
    QString s = user.isEmpty() ? QString() : user + QLatin1Char('@');
    s += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty()) s += QLatin1Char(':') + port;
    return database.isEmpty() ? s : s + QLatin1Char('/') + database;
}
