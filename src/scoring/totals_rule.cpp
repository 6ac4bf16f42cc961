#include "totals_rule.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/field_names.h"

namespace tallyvex {

namespace {

namespace f = fields::entry;

const QString& roundField(int i) {
    static const std::array<QString, 8> names = [] {
        std::array<QString, 8> n;
        for (int k = 0; k < 8; ++k)
            n[size_t(k)] = QStringLiteral("R%1").arg(k + 1);
        return n;
    }();
    return names[size_t(i)];
}

} // namespace

Totals totalsOf(const ScoreValues& v) {
    Totals t;
    for (qint64 r : v.rounds)
        t.total += r;
    t.total -= v.penalty;
    t.total2 = v.shootOff > 0 ? t.total + v.shootOff : 0;
    t.total3 = v.final > 0 ? t.total + v.final : 0;
    t.total4 = v.final > 0 && v.finalShootOff > 0 ? t.total3 + v.finalShootOff : 0;
    return t;
}

bool changesTotals(const QString& field) {
    static const QStringList fields = [] {
        QStringList l{f::ABZUG, f::STECHEN, f::FINALE, f::STECHENFINALE};
        for (int i = 0; i < 8; ++i)
            l << roundField(i);
        return l;
    }();
    // The cursor names its fields as the schema writes them: the exact comparison finds them
    // at once, every value typed asks.
    return fields.contains(field) || fields.contains(field, Qt::CaseInsensitive);
}

ScoreValues scoreValuesOf(const Cursor& entries) {
    ScoreValues v;
    for (int i = 0; i < 8; ++i)
        v.rounds[size_t(i)] = entries.asInt(roundField(i));
    v.penalty = entries.asInt(f::ABZUG);
    v.shootOff = entries.asInt(f::STECHEN);
    v.final = entries.asInt(f::FINALE);
    v.finalShootOff = entries.asInt(f::STECHENFINALE);
    return v;
}

void applyTotalsRule(Cursor& entries) {
    const Totals t = totalsOf(scoreValuesOf(entries));
    const std::pair<QLatin1StringView, qint64> totals[] = {
        {f::TOTAL, t.total}, {f::TOTAL2, t.total2}, {f::TOTAL3, t.total3}, {f::TOTAL4, t.total4}};
    for (const auto& [field, value] : totals) {
        const QVariant now = entries.value(field);
        if (now.isNull() || now.toLongLong() != value)
            entries.setValue(field, value);
    }
}

TotalsOnChange::TotalsOnChange(Cursor& entries, QObject* parent)
    : QObject(parent), entries_(entries) {
    connect(&entries, &Cursor::fieldChanged, this, [this](const QString& field) {
        // The totals set by the rule are fields of the row too; they start no second round.
        if (applying_ || !changesTotals(field))
            return;
        applying_ = true;
        // Nothing may leave the cursor's notification: a total the field cannot hold (rounds
        // typed in the billions) is logged and the totals stay as they were.
        try {
            applyTotalsRule(entries_);
        } catch (const std::exception& e) {
            logFailure(e);
        }
        applying_ = false;
    });
}

} // namespace tallyvex
