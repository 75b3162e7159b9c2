#include "lists/HtmlSource.h"

#include "lists/ExternalSource.h"
#include "lists/TextSource.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gumbo.h>

#include <memory>
#include <vector>

using namespace db;

namespace HtmlSource {

namespace {

const QString kPrefix = QStringLiteral("HTML Import;TABLE=");
constexpr int kMaxColumns = 255;

struct Parsed {
    GumboOutput* output = nullptr;
    QByteArray utf8;
    ~Parsed() {
        if (output) gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

DbError parse(const QString& file, Parsed& parsed) {
    const QFileInfo info(file);
    if (!info.exists()) return DbError::make(kFileNotFound, file);
    QFile f(file);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) return DbError::make(kCannotOpenFile, file);
    if (f.size() > kMaxFileBytes) return DbError::make(kExternalFormat, file);
    const QByteArray raw = f.readAll();
    auto utf8 = TextSource::ToUtf8(raw);
    if (!utf8) return DbError::make(kExternalFormat, file);
    parsed.utf8 = std::move(*utf8);
    parsed.output = gumbo_parse_with_options(&kGumboDefaultOptions, parsed.utf8.constData(),
                                             size_t(parsed.utf8.size()));
    if (!parsed.output) return DbError::make(kExternalFormat, file);
    return {};
}

// Every <table> element in document order (nested tables after their parent's start).
void collectTables(const GumboNode* node, std::vector<const GumboNode*>& out) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_TABLE)
        out.push_back(node);
    for (unsigned i = 0; i < children.length; ++i)
        collectTables(static_cast<const GumboNode*>(children.data[i]), out);
}

// The text of a node as shown: runs of white space become one space, <br> a line break.
void appendText(const GumboNode* node, QString& out) {
    switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            out += QString::fromUtf8(node->v.text.text);
            return;
        case GUMBO_NODE_ELEMENT: {
            const GumboTag tag = node->v.element.tag;
            if (tag == GUMBO_TAG_BR) {
                out += QChar(0x2028);  // kept through the white-space pass below
                return;
            }
            if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) return;
            const GumboVector& children = node->v.element.children;
            for (unsigned i = 0; i < children.length; ++i)
                appendText(static_cast<const GumboNode*>(children.data[i]), out);
            if (tag == GUMBO_TAG_P || tag == GUMBO_TAG_DIV || tag == GUMBO_TAG_LI)
                out += QLatin1Char(' ');
            return;
        }
        default:
            return;
    }
}

QString shownText(const GumboNode* node) {
    QString raw;
    appendText(node, raw);
    static const QRegularExpression space(QStringLiteral("[ \\t\\r\\n\\f\\x{00A0}]+"));
    QString text = raw.replace(space, QStringLiteral(" "));
    QStringList lines = text.split(QChar(0x2028));
    for (QString& l : lines) l = l.trimmed();
    return lines.join(QStringLiteral("\r\n")).trimmed();
}

const GumboNode* child(const GumboNode* node, unsigned i) {
    return static_cast<const GumboNode*>(node->v.element.children.data[i]);
}

bool isElement(const GumboNode* node, GumboTag tag) {
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// The rows of a table (its own, not those of tables nested in its cells), each as cell texts;
// a cell spanning columns is followed by empty cells.
std::vector<QStringList> tableRows(const GumboNode* table) {
    std::vector<const GumboNode*> rows;
    for (unsigned i = 0; i < table->v.element.children.length; ++i) {
        const GumboNode* part = child(table, i);
        if (isElement(part, GUMBO_TAG_TR)) rows.push_back(part);
        if (isElement(part, GUMBO_TAG_THEAD) || isElement(part, GUMBO_TAG_TBODY) ||
            isElement(part, GUMBO_TAG_TFOOT))
            for (unsigned k = 0; k < part->v.element.children.length; ++k)
                if (isElement(child(part, k), GUMBO_TAG_TR)) rows.push_back(child(part, k));
    }
    std::vector<QStringList> out;
    for (const GumboNode* tr : rows) {
        QStringList cells;
        for (unsigned i = 0; i < tr->v.element.children.length; ++i) {
            const GumboNode* cell = child(tr, i);
            if (!isElement(cell, GUMBO_TAG_TD) && !isElement(cell, GUMBO_TAG_TH)) continue;
            cells << shownText(cell);
            const GumboAttribute* span =
                gumbo_get_attribute(&cell->v.element.attributes, "colspan");
            const int extra = span ? std::clamp(QByteArray(span->value).toInt(), 1, 1000) - 1 : 0;
            for (int k = 0; k < extra && cells.size() < kMaxColumns + 1; ++k) cells << QString();
        }
        out.push_back(cells);
    }
    return out;
}

QString tableName(const GumboNode* table, int index) {
    for (unsigned i = 0; i < table->v.element.children.length; ++i)
        if (isElement(child(table, i), GUMBO_TAG_CAPTION)) {
            const QString caption = shownText(child(table, i)).simplified();
            if (!caption.isEmpty()) return caption;
        }
    return QStringLiteral("Table") + QString::number(index + 1);
}

}  // namespace

QString ConnectString(int index) {
    return index <= 0 ? QString() : kPrefix + QString::number(index + 1);
}

std::optional<int> TableIndex(const QString& connect) {
    if (connect.isEmpty()) return 0;
    if (!connect.startsWith(kPrefix)) return std::nullopt;
    bool ok = false;
    const int n = connect.mid(kPrefix.size()).toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n - 1;
}

QStringList TableNames(const QString& file, DbError* error) {
    Parsed parsed;
    QStringList names;
    DbError e = parse(file, parsed);
    if (!e) {
        std::vector<const GumboNode*> tables;
        collectTables(parsed.output->document, tables);
        QStringList raw;
        for (size_t i = 0; i < tables.size(); ++i) raw << tableName(tables[i], int(i));
        names = ExternalSource::MakeColumnNames(raw);
    }
    if (error) *error = e;
    return names;
}

DbError Read(const QString& file, const QString& connect, Database& target, const QString& table) {
    const auto index = TableIndex(connect);
    if (!index) return DbError::make(kExternalFormat, connect);
    Parsed parsed;
    if (DbError e = parse(file, parsed)) return e;
    std::vector<const GumboNode*> tables;
    collectTables(parsed.output->document, tables);
    if (*index >= int(tables.size())) return DbError::make(kTableNotFound, table);
    const std::vector<QStringList> rows = tableRows(tables[size_t(*index)]);

    int columns = 1;
    for (const QStringList& r : rows) columns = std::max(columns, int(r.size()));
    if (columns > kMaxColumns) return DbError::make(kExternalFormat, file);
    QStringList raw = rows.empty() ? QStringList() : rows.front();
    while (raw.size() < columns) raw << QString();
    std::vector<FieldDef> defs;
    for (const QString& name : ExternalSource::MakeColumnNames(raw))
        defs.push_back(FieldDef::make(name, FieldType::Text, kDefaultTextSize));
    DbError e;
    ExternalSource::TableWriter writer(target, table, defs, &e);
    if (e) return e;
    std::vector<QByteArray> values(static_cast<size_t>(columns));
    for (size_t r = 1; r < rows.size(); ++r) {
        bool any = false;
        for (int c = 0; c < columns; ++c) {
            const QString v = rows[r].value(c);
            any = any || !v.isEmpty();
            values[size_t(c)] = c < rows[r].size() ? v.toUtf8() : QByteArray();
            if (c < rows[r].size() && values[size_t(c)].isNull()) values[size_t(c)] = "";
        }
        if (!any) continue;
        if ((e = writer.AddTextRow(values, true))) return e;
    }
    return writer.Finish();
}

}  // namespace HtmlSource
