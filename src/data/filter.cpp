/*
 * Holds row filters as immutable trees of comparisons joined by and, or and not, shared between
 * Filter values through shared_ptr so that combining filters reuses the existing subtrees. A tree
 * comes from the static builders and operators, which store each value as text, or from Parser,
 * which tokenizes the textual form and then builds the same kind of tree by recursive descent. The
 * tree is read in three ways: nodeText writes it back as text, nodeSql turns it into a
 * parameterized SQL condition for one table, and fieldNames and equalityFields walk it to report
 * the fields it compares.
 */
#include "filter.h"

#include "collation.h"
#include "competition_key.h"
#include "errors.h"
#include "sql_text.h"
#include "values.h"

#include <cmath>
#include <vector>

namespace tallyvex {

// A Compare node uses field, op and value and has no children; And and Or use left and right; Not
// uses only left and leaves right null, and the walks below skip null children.
struct Filter::Node {
    enum Kind { Compare, And, Or, Not } kind = Compare;
    QString field;
    CompareOp op = CompareOp::Equal;
    QString value; ///< always kept as text, the way the filter text carries it
    std::shared_ptr<const Node> left, right;
};

namespace {

// Turns a builder's value into text in the form the parser reads. A whole double below 1e15 in
// magnitude is written without a fraction, so 3.0 gives "3"; other doubles use 15 significant
// digits, so 2.5 gives "2.5". A date is written as dd.MM.yyyy.
QString valueText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // The bound keeps the cast to qint64 exact; larger or fractional values take the 'g' form
        // instead.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return v.toString();
    }
}

// NotEqual is always spelled "<>", so a parsed "!=" is written back as "<>".
const char* opText(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "=";
    case CompareOp::NotEqual:
        return "<>";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessOrEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterOrEqual:
        return ">=";
    }
    return "=";
}

// Doubles each quote inside the value, so it's becomes 'it''s', which the tokenizer reads back as
// it's.
QString quoted(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// --- parsing ---------------------------------------------------------------------------------

struct Token {
    // End is appended once after the last real token, so peek during parsing stops there instead
    // of running past the vector.
    enum Kind { Ident, Op, Value, LParen, RParen, End } kind;
    QString text;
};

// The constructor tokenizes the whole text first; parse() then descends with "or" binding loosest,
// then "and", then "not" and parentheses. Any unreadable or misplaced token throws ConversionError
// quoting the whole text.
class Parser {
public:
    explicit Parser(const QString& text) : src_(text) { tokenize(); }

    std::shared_ptr<const Filter::Node> parse() {
        auto n = parseOr();
        // Tokens left after a complete expression, as in "a = 1 b = 2", make the whole text
        // unreadable rather than being ignored.
        if (peek().kind != Token::End)
            error();
        return n;
    }

private:
    [[noreturn]] void error() const {
        throw ConversionError(QStringLiteral("The filter \"%1\" cannot be read.").arg(src_));
    }

    void tokenize() {
        int i = 0;
        const int n = int(src_.size());
        while (i < n) {
            const QChar c = src_[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('(')) {
                toks_.push_back({Token::LParen, {}});
                ++i;
            } else if (c == QLatin1Char(')')) {
                toks_.push_back({Token::RParen, {}});
                ++i;
            } else if (c == QLatin1Char('\'')) {
                QString v;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (src_[i] == QLatin1Char('\'')) {
                        if (i + 1 < n && src_[i + 1] == QLatin1Char('\'')) {
                            v += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    v += src_[i++];
                }
                if (!closed)
                    error();
                toks_.push_back({Token::Value, v});
            } else if (QStringLiteral("=<>!").contains(c)) {
                QString op(c);
                ++i;
                if (i < n && (src_[i] == QLatin1Char('=') ||
                              (c == QLatin1Char('<') && src_[i] == QLatin1Char('>'))))
                    op += src_[i++];
                toks_.push_back({Token::Op, op});
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                QString id;
                while (i < n && (src_[i].isLetterOrNumber() || src_[i] == QLatin1Char('_')))
                    id += src_[i++];
                toks_.push_back({Token::Ident, id});
            } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') ||
                       c == QLatin1Char('.')) {
                QString v(c);
                ++i;
                while (i < n && (src_[i].isDigit() || src_[i] == QLatin1Char('.')))
                    v += src_[i++];
                toks_.push_back({Token::Value, v});
            } else {
                error();
            }
        }
        toks_.push_back({Token::End, {}});
    }

    const Token& peek() const { return toks_[pos_]; }
    Token take() { return toks_[pos_++]; }
    // Case is ignored, so AND, And and and all join terms.
    bool keyword(const char* kw) const {
        return peek().kind == Token::Ident &&
               peek().text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<const Filter::Node> join(Filter::Node::Kind k,
                                             std::shared_ptr<const Filter::Node> l,
                                             std::shared_ptr<const Filter::Node> r) {
        auto n = std::make_shared<Filter::Node>();
        n->kind = k;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // Left-associative: "a or b or c" builds Or(Or(a, b), c).
    std::shared_ptr<const Filter::Node> parseOr() {
        auto l = parseAnd();
        while (keyword("or")) {
            take();
            l = join(Filter::Node::Or, l, parseAnd());
        }
        return l;
    }
    std::shared_ptr<const Filter::Node> parseAnd() {
        auto l = parseTerm();
        while (keyword("and")) {
            take();
            l = join(Filter::Node::And, l, parseTerm());
        }
        return l;
    }
    // A term is "not" followed by a term, a parenthesized expression, or field, operator and
    // value.
    std::shared_ptr<const Filter::Node> parseTerm() {
        if (keyword("not")) {
            take();
            return join(Filter::Node::Not, parseTerm(), nullptr);
        }
        if (peek().kind == Token::LParen) {
            take();
            auto n = parseOr();
            if (take().kind != Token::RParen)
                error();
            return n;
        }
        if (peek().kind != Token::Ident)
            error();
        auto n = std::make_shared<Filter::Node>();
        n->field = take().text;
        const Token op = take();
        if (op.kind != Token::Op)
            error();
        if (op.text == QLatin1String("="))
            n->op = CompareOp::Equal;
        else if (op.text == QLatin1String("<>") || op.text == QLatin1String("!="))
            n->op = CompareOp::NotEqual;
        else if (op.text == QLatin1String("<"))
            n->op = CompareOp::Less;
        else if (op.text == QLatin1String("<="))
            n->op = CompareOp::LessOrEqual;
        else if (op.text == QLatin1String(">"))
            n->op = CompareOp::Greater;
        else if (op.text == QLatin1String(">="))
            n->op = CompareOp::GreaterOrEqual;
        else
            error();
        // Quoted, numeric and bare-word values are all stored as raw text; how that text is read
        // depends on the field type, which is known only when SQL is built.
        const Token v = take();
        if (v.kind == Token::Value)
            n->value = v.text;
        else if (v.kind == Token::Ident) // an unquoted word such as true
            n->value = v.text;
        else
            error();
        return n;
    }

    QString src_;
    std::vector<Token> toks_;
    size_t pos_ = 0;
};

// --- text and SQL ----------------------------------------------------------------------------

QString nodeText(const Filter::Node& n, Filter::Node::Kind parent) {
    // Only an Or beneath an And needs parentheses, since "and" binds tighter; Not always wraps its
    // operand. And(Or(a, b), c) gives "(a = '1' or b = '2') and c = '3'". Values are quoted even
    // when numeric.
    switch (n.kind) {
    case Filter::Node::Compare:
        return n.field + QLatin1Char(' ') + QLatin1String(opText(n.op)) + QLatin1Char(' ') +
               quoted(n.value);
    case Filter::Node::Not:
        return QStringLiteral("not (") + nodeText(*n.left, Filter::Node::Not) + QLatin1Char(')');
    case Filter::Node::And:
        return nodeText(*n.left, Filter::Node::And) + QStringLiteral(" and ") +
               nodeText(*n.right, Filter::Node::And);
    case Filter::Node::Or: {
        QString s = nodeText(*n.left, Filter::Node::Or) + QStringLiteral(" or ") +
                    nodeText(*n.right, Filter::Node::Or);
        return parent == Filter::Node::And ? QLatin1Char('(') + s + QLatin1Char(')') : s;
    }
    }
    return {};
}

// Text fields bind the text unchanged. Booleans are trimmed and lowercased and accept true/t/1/y
// as 1 and false/f/0/n or empty as 0, so " Y " binds 1. Dates try a date first, then a plain
// number; other numeric fields read empty as 0.0. Unmatched text falls through to the
// ConversionError at the end.
QVariant sqlValue(const FieldDef& f, const QString& text) {
    if (f.isText())
        return text;
    if (f.type == FieldType::Boolean) {
        const QString s = text.trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") ||
            s == QLatin1String("y"))
            return qint64(1);
        if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0") ||
            s == QLatin1String("n") || s.isEmpty())
            return qint64(0);
    } else if (f.type == FieldType::Date || f.type == FieldType::DateTime) {
        if (auto d = parseDate(text))
            return dateToDays(*d);
        if (auto n = parseNumber(text))
            return *n;
    } else if (f.type == FieldType::Time) {
        if (auto t = parseTime(text))
            return timeToDayFraction(*t);
    } else {
        if (text.trimmed().isEmpty())
            return 0.0;
        if (auto n = parseNumber(text))
            return *n;
    }
    throw ConversionError(
        QStringLiteral("'%1' is not a valid value for field '%2' in a filter.").arg(text, f.name));
}

// Each comparison appends one value to params and emits one "?", so marks and params stay in step
// as long as the tree is walked left to right. An unknown field name throws StorageError.
QString nodeSql(const Filter::Node& n, const TableDef& t, bool nocase, QVariantList& params) {
    switch (n.kind) {
    case Filter::Node::Compare: {
        const FieldDef* f = t.field(n.field);
        if (!f)
            throw StorageError(
                QStringLiteral("Field '%1' not found in table %2.").arg(n.field, t.name));
        params << sqlValue(*f, n.value);
        QString s = sql::keyExpression(*f, false) + QLatin1Char(' ') + QLatin1String(opText(n.op)) +
                    QStringLiteral(" ?");
        // The collation is added only for text fields, and only when the caller asks for
        // case-insensitive matching.
        if (f->isText() && nocase)
            s += QStringLiteral(" COLLATE ") + QLatin1String(kNoCaseCollation);
        return s;
    }
    case Filter::Node::Not:
        return QStringLiteral("NOT (") + nodeSql(*n.left, t, nocase, params) + QLatin1Char(')');
    case Filter::Node::And:
    case Filter::Node::Or: {
        // The left side first: its values come first in params.
        const QString left = nodeSql(*n.left, t, nocase, params);
        const QString right = nodeSql(*n.right, t, nocase, params);
        // Every And and Or is wrapped in parentheses, so SQL precedence never has to match the
        // tree.
        return QLatin1Char('(') + left +
               (n.kind == Filter::Node::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
               right + QLatin1Char(')');
    }
    }
    return {};
}

} // namespace

Filter Filter::compare(const QString& field, CompareOp op, const QVariant& value) {
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    // Stored as text, the same form a parsed filter holds.
    n->value = valueText(value);
    return Filter(std::move(n));
}

Filter Filter::parse(const QString& text) {
    // Blank or whitespace-only text gives the empty filter without running the parser.
    if (text.trimmed().isEmpty())
        return Filter();
    return Filter(Parser(text).parse());
}

// The empty filter passes every row, so "and" with it returns the other side unchanged; two
// non-empty filters share their trees under a new And node.
Filter Filter::operator&&(const Filter& o) const {
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::And;
    n->left = root_;
    n->right = o.root_;
    return Filter(std::move(n));
}

Filter Filter::operator||(const Filter& o) const {
    // "or" with a filter that passes every row passes every row, so the result is the empty
    // filter.
    if (isEmpty() || o.isEmpty())
        return Filter();
    auto n = std::make_shared<Node>();
    n->kind = Node::Or;
    n->left = root_;
    n->right = o.root_;
    return Filter(std::move(n));
}

Filter Filter::operator!() const {
    if (isEmpty())
        return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Not;
    n->left = root_;
    return Filter(std::move(n));
}

// Depth-first walk over an explicit stack. A field compared twice is listed twice, with its name
// as written in the filter.
QStringList Filter::fieldNames() const {
    QStringList names;
    std::vector<const Node*> open{root_.get()};
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        if (!n)
            continue;
        if (n->kind == Node::Compare)
            names << n->field;
        open.push_back(n->left.get());
        open.push_back(n->right.get());
    }
    return names;
}

// Descends only through And nodes: a field compared with "=" under an Or or a Not need not hold
// that value in every passing row. For "a = '1' and (b = '2' or c = '3')" only a is returned.
QStringList Filter::equalityFields() const {
    QStringList names;
    std::vector<const Node*> open{root_.get()};
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        if (!n)
            continue;
        if (n->kind == Node::Compare && n->op == CompareOp::Equal)
            names << n->field;
        if (n->kind == Node::And) {
            open.push_back(n->left.get());
            open.push_back(n->right.get());
        }
    }
    return names;
}

QString Filter::toText() const {
    // Passing Or as the parent keeps a top-level "or" unparenthesized.
    return root_ ? nodeText(*root_, Node::Or) : QString();
}

QString Filter::toSql(const TableDef& table, bool textIgnoresCase, QVariantList& params) const {
    // The empty filter becomes "1", which every row meets, and adds nothing to params.
    return root_ ? nodeSql(*root_, table, textIgnoresCase, params) : QStringLiteral("1");
}

Filter competitionFilter(CompetitionKey competition, const QString& field) {
    // The key goes in as number text; for a numeric field sqlValue binds it as a number.
    return Filter::equals(field, QString::number(competition.value()));
}

// Starts from the empty filter; each non-empty text adds one equality through &&, which just
// returns the new condition while the filter is still empty.
Filter typedTextsFilter(std::initializer_list<std::pair<QString, QString>> typed) {
    Filter filter;
    for (const auto& [field, text] : typed) {
        if (!text.isEmpty())
            filter = filter && Filter::equals(field, text);
    }
    return filter;
}

} // namespace tallyvex
