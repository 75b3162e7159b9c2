#include "lists/HtmlSource.h"

#include "lists/ExternalSource.h"
#include "lists/TextSource.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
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

// How deep elements may nest. The parser checks its scope rules against every open element, so
// its time grows with the square of the nesting; browsers stop nesting at a few hundred levels.
constexpr int kMaxNesting = 4096;
// A cell spans at most this many rows (as browsers clamp) and columns.
constexpr int kMaxRowSpan = 65534;
constexpr int kMaxColSpan = 1000;

DbError formatError(const QString& file, const QString& reason) {
    DbError e = DbError::make(kExternalFormat, file);
    e.description += QStringLiteral(" (") + reason + QLatin1Char(')');
    return e;
}

bool isOneOf(QByteArrayView name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == QByteArrayView(n)) return true;
    return false;
}

// Elements without content: never open.
bool isVoid(QByteArrayView name) {
    return isOneOf(name,
                   {"area",   "base",  "basefont", "bgsound", "br",     "col",  "embed", "frame",
                    "hr",     "img",   "image",    "input",   "keygen", "link", "meta",  "param",
                    "source", "track", "wbr",      "html",    "head",   "body"});
}

// Elements of running text, which a paragraph or list item that starts closes along with the
// previous one.
bool isPhrasing(QByteArrayView name) {
    return isOneOf(name, {"a",      "abbr",   "b",    "bdi", "bdo",  "big",  "cite",  "code",
                          "data",   "del",    "dfn",  "em",  "font", "i",    "ins",   "kbd",
                          "label",  "mark",   "nobr", "q",   "s",    "samp", "small", "span",
                          "strike", "strong", "sub",  "sup", "time", "tt",   "u",     "var"});
}

// How deep the page's elements nest, counted on its tags before the parser sees them, stopping
// as soon as it passes `limit`. It follows the parser where pages leave end tags out: an end tag
// closes what it names and everything opened inside it, a cell or row that starts closes what
// was open in its table, a paragraph or list item the previous one. Linear in the page: each
// element is opened and closed once, and a start looks back a bounded number of elements.
int nestingDepth(const QByteArray& text, int limit) {
    // Tag names match in any case.
    const QByteArray lower = text.toLower();
    const QByteArrayView page(lower);
    const char* p = page.data();
    const qsizetype n = page.size();
    std::vector<QByteArray> open;
    std::vector<size_t> tableBase;  // the open elements at each open table's start
    QHash<QByteArray, int> openCount;
    int deepest = 0;
    auto pop = [&]() {
        if (open.back() == "table") tableBase.pop_back();
        --openCount[open.back()];
        open.pop_back();
    };
    // Closes the nearest open element of `names` when no more than a few elements of running
    // text (or `alsoPassed`) lie above it.
    auto closePrevious = [&](std::initializer_list<const char*> names,
                             std::initializer_list<const char*> alsoPassed) {
        constexpr size_t kLookBack = 32;
        for (size_t k = 0; k < std::min(open.size(), kLookBack); ++k) {
            const QByteArray& at = open[open.size() - 1 - k];
            if (isOneOf(at, names)) {
                for (size_t j = 0; j <= k; ++j) pop();
                return;
            }
            if (!isPhrasing(at) && !isOneOf(at, alsoPassed)) return;
        }
    };
    auto findFrom = [&](qsizetype from, QByteArrayView what) {
        const qsizetype at = page.indexOf(what, from);
        return at < 0 ? n : at;
    };
    qsizetype i = 0;
    while (i < n) {
        if (p[i] != '<') {
            const qsizetype next = page.indexOf('<', i);
            if (next < 0) break;
            i = next;
            continue;
        }
        if (page.sliced(i).startsWith("<!--")) {
            i = findFrom(i + 4, "-->") + 3;
            continue;
        }
        const bool end = i + 1 < n && p[i + 1] == '/';
        qsizetype k = i + (end ? 2 : 1);
        const qsizetype nameStart = k;
        while (k < n &&
               (std::isalnum(static_cast<unsigned char>(p[k])) || p[k] == '-' || p[k] == ':'))
            ++k;
        if (k == nameStart || !std::isalpha(static_cast<unsigned char>(p[nameStart]))) {
            i = end || (i + 1 < n && (p[i + 1] == '!' || p[i + 1] == '?')) ? findFrom(i, ">") + 1
                                                                           : i + 1;
            continue;
        }
        const QByteArray name(p + nameStart, k - nameStart);
        // The rest of the tag, attribute values quoted or not.
        char quote = 0;
        bool selfClosing = false;
        for (; k < n; ++k) {
            if (quote) {
                if (p[k] == quote) quote = 0;
            } else if (p[k] == '"' || p[k] == '\'') {
                quote = p[k];
            } else if (p[k] == '>') {
                selfClosing = p[k - 1] == '/';
                break;
            }
        }
        i = k + 1;
        if (end) {
            if (openCount.value(name) > 0) {
                while (!open.empty()) {
                    const bool found = open.back() == name;
                    pop();
                    if (found) break;
                }
            }
            continue;
        }
        if (isOneOf(name, {"script", "style", "textarea", "title", "xmp", "noembed", "noframes",
                           "iframe", "plaintext"})) {
            // Text up to the element's end tag holds no tags.
            i = name == "plaintext" ? n : findFrom(i, QByteArray(QByteArray("</") + name));
            continue;
        }
        if (isVoid(name)) continue;
        // "<x/>" closes itself only inside SVG and MathML; elsewhere the slash means nothing.
        if (selfClosing && (openCount.value("svg") > 0 || openCount.value("math") > 0)) continue;
        if (isOneOf(name, {"td", "th", "tr", "tbody", "thead", "tfoot", "caption", "colgroup"})) {
            if (tableBase.empty()) continue;  // outside a table the parser drops them
            while (open.size() > tableBase.back()) pop();
        } else if (name == "p") {
            closePrevious({"p"}, {});
        } else if (name == "li") {
            closePrevious({"li"}, {"p", "div", "address"});
        } else if (name == "dt" || name == "dd") {
            closePrevious({"dt", "dd"}, {"p", "div", "address"});
        } else if (name == "option") {
            closePrevious({"option"}, {});
        } else if (name == "optgroup") {
            closePrevious({"option", "optgroup"}, {});
        } else if (isOneOf(name, {"rb", "rt", "rp", "rtc"})) {
            closePrevious({"rb", "rt", "rp", "rtc"}, {});
        }
        open.push_back(name);
        ++openCount[name];
        if (name == "table") tableBase.push_back(open.size());
        deepest = std::max(deepest, int(open.size()));
        if (deepest > limit) break;
    }
    return deepest;
}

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
    if (nestingDepth(parsed.utf8, kMaxNesting) > kMaxNesting)
        return formatError(file,
                           QStringLiteral("elements nested more than %1 deep").arg(kMaxNesting));
    parsed.output = gumbo_parse_with_options(&kGumboDefaultOptions, parsed.utf8.constData(),
                                             size_t(parsed.utf8.size()));
    if (!parsed.output) return DbError::make(kExternalFormat, file);
    return {};
}

const GumboVector* childrenOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    return nullptr;
}

// Walks the tree below `root` in document order without recursion. `visit` returns whether to
// enter the node's children; `leave` runs after them.
template <typename Visit, typename Leave>
void walk(const GumboNode* root, Visit&& visit, Leave&& leave) {
    struct Frame {
        const GumboNode* node;
        unsigned next;
    };
    std::vector<Frame> stack;
    if (visit(root)) stack.push_back({root, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const GumboVector* children = childrenOf(top.node);
        if (!children || top.next >= children->length) {
            const GumboNode* done = top.node;
            stack.pop_back();
            leave(done);
            continue;
        }
        const GumboNode* c = static_cast<const GumboNode*>(children->data[top.next++]);
        if (visit(c)) stack.push_back({c, 0});
    }
}

// Every <table> element in document order (nested tables after their parent's start).
void collectTables(const GumboNode* root, std::vector<const GumboNode*>& out) {
    walk(
        root,
        [&](const GumboNode* node) {
            if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_TABLE)
                out.push_back(node);
            return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_DOCUMENT ||
                   node->type == GUMBO_NODE_TEMPLATE;
        },
        [](const GumboNode*) {});
}

// The text of a node as shown: runs of white space become one space, <br> a line break.
QString shownText(const GumboNode* root) {
    QString raw;
    walk(
        root,
        [&](const GumboNode* node) {
            switch (node->type) {
                case GUMBO_NODE_TEXT:
                case GUMBO_NODE_WHITESPACE:
                case GUMBO_NODE_CDATA:
                    raw += QString::fromUtf8(node->v.text.text);
                    return false;
                case GUMBO_NODE_ELEMENT: {
                    const GumboTag tag = node->v.element.tag;
                    if (tag == GUMBO_TAG_BR) {
                        raw += QChar(0x2028);  // kept through the white-space pass below
                        return false;
                    }
                    return tag != GUMBO_TAG_SCRIPT && tag != GUMBO_TAG_STYLE;
                }
                default:
                    return false;
            }
        },
        [&](const GumboNode* node) {
            if (node->type != GUMBO_NODE_ELEMENT) return;
            const GumboTag tag = node->v.element.tag;
            if (tag == GUMBO_TAG_P || tag == GUMBO_TAG_DIV || tag == GUMBO_TAG_LI)
                raw += QLatin1Char(' ');
        });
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

int spanOf(const GumboNode* cell, const char* attribute, int none, int most) {
    const GumboAttribute* a = gumbo_get_attribute(&cell->v.element.attributes, attribute);
    if (!a) return 1;
    bool ok = false;
    const qlonglong v = QByteArray(a->value).trimmed().toLongLong(&ok);
    if (!ok || v < 0) return 1;
    if (v == 0) return none;
    return int(std::min<qlonglong>(v, most));
}

// The rows of a table (its own, not those of tables nested in its cells), each as cell texts, as
// a browser lays them out: a cell spanning rows or columns fills every place it covers (a row
// span ends with its row group; rowspan="0" reaches the group's end). Rows are never longer
// than kMaxColumns + 1, so the caller sees a table too wide.
std::vector<QStringList> tableRows(const GumboNode* table) {
    // Rows with the row group each belongs to.
    std::vector<std::pair<const GumboNode*, int>> rows;
    int group = 0;
    for (unsigned i = 0; i < table->v.element.children.length; ++i) {
        const GumboNode* part = child(table, i);
        if (isElement(part, GUMBO_TAG_TR)) rows.emplace_back(part, group);
        if (isElement(part, GUMBO_TAG_THEAD) || isElement(part, GUMBO_TAG_TBODY) ||
            isElement(part, GUMBO_TAG_TFOOT)) {
            ++group;
            for (unsigned k = 0; k < part->v.element.children.length; ++k)
                if (isElement(child(part, k), GUMBO_TAG_TR))
                    rows.emplace_back(child(part, k), group);
            ++group;
        }
    }
    struct Pending {
        int rows = 0;  // rows below still covered
        QString text;
    };
    std::vector<Pending> pending;  // by column
    constexpr int kWidest = kMaxColumns + 1;
    std::vector<QStringList> out;
    int lastGroup = -1;
    for (const auto& [tr, rowGroup] : rows) {
        if (rowGroup != lastGroup) pending.clear();
        lastGroup = rowGroup;
        QStringList cells;
        auto fillCovered = [&]() {
            while (int(cells.size()) < kWidest && size_t(cells.size()) < pending.size() &&
                   pending[size_t(cells.size())].rows > 0) {
                Pending& p = pending[size_t(cells.size())];
                --p.rows;
                cells << p.text;
            }
        };
        for (unsigned i = 0; i < tr->v.element.children.length; ++i) {
            const GumboNode* cell = child(tr, i);
            if (!isElement(cell, GUMBO_TAG_TD) && !isElement(cell, GUMBO_TAG_TH)) continue;
            fillCovered();
            if (cells.size() >= kWidest) break;
            const QString text = shownText(cell);
            const int colspan = spanOf(cell, "colspan", 1, kMaxColSpan);
            const int rowspan = spanOf(cell, "rowspan", kMaxRowSpan, kMaxRowSpan);
            for (int k = 0; k < colspan && cells.size() < kWidest; ++k) {
                const size_t column = size_t(cells.size());
                if (rowspan > 1) {
                    if (pending.size() <= column) pending.resize(column + 1);
                    pending[column] = {rowspan - 1, text};
                }
                cells << text;
            }
        }
        fillCovered();
        // Places covered from above beyond the row's own cells.
        size_t covered = 0;
        for (size_t c = 0; c < pending.size(); ++c)
            if (pending[c].rows > 0) covered = c + 1;
        for (size_t c = size_t(cells.size()); c < covered && cells.size() < kWidest; ++c) {
            if (pending[c].rows > 0) {
                --pending[c].rows;
                cells << pending[c].text;
            } else {
                cells << QString();
            }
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
