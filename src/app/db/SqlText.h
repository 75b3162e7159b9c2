#pragma once
// Small helpers for SQL text: quoting names and literals, and a tokenizer that finds the parts of
// the simple single-table SELECT statements the program builds.

#include <QString>
#include <QStringList>

#include <vector>

namespace db {

// "[name]". Names holding "[" or "]" are not valid names (see IsValidName); one holding "]" is
// still quoted as one identifier ("na]me").
QString QuoteIdentifier(const QString& name);
// 'text' with inner quotes doubled.
QString QuoteString(const QString& text);
// A table, field or index name the engine accepts: non-empty, at most 64 characters, no leading
// space, no control characters and none of . ! ` [ ].
bool IsValidName(const QString& name);

struct SqlToken {
    enum Kind { Word, Identifier, String, Number, Punct, LParen, RParen };
    Kind kind;
    QString text;   // as written
    QString value;  // Word upper-cased; Identifier unquoted; String unquoted
    int begin;      // offset in the statement
    int end;
    int depth;  // parenthesis depth at the token
};

// Splits SQL into tokens; comments and white space are dropped. Returns false on an unterminated
// quote or comment.
bool Tokenize(const QString& sql, std::vector<SqlToken>& out);

// The parts of "SELECT [DISTINCT] list FROM source [WHERE ...] [ORDER BY ...]".
struct SelectParts {
    bool isSelect = false;
    bool simple = false;  // one table, no join, grouping, aggregate, DISTINCT or compound
    QString selectList;   // text between SELECT and FROM
    QString table;        // unquoted base table name
    QString source;       // table and optional alias as written
    QString tail;         // everything after the source (WHERE/ORDER BY/LIMIT)
    QString whereClause;  // the WHERE condition alone, empty when none
};
SelectParts AnalyzeSelect(const QString& sql);

// True when sql starts with SELECT (or WITH/VALUES), i.e. is a query rather than a table name.
bool LooksLikeQuery(const QString& source);

}  // namespace db
