#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <ostream>

namespace tallyvex {

class Filter;

/// The key of a competition (its LFN), which every row of the competition carries as INOREF.
/// A whole number: it is made from whole numbers only, so a key that once travelled as a
/// floating-point value cannot creep back in unnoticed.
class CompetitionKey {
public:
    constexpr CompetitionKey() = default;
    template <std::integral T> constexpr CompetitionKey(T key) : key_(qint64(key)) {}
    template <std::floating_point T> CompetitionKey(T) = delete;

    constexpr qint64 value() const { return key_; }
    /// The key as storage takes it, a whole number; a REAL field stores it as 12.0.
    operator QVariant() const { return QVariant(key_); }
    /// Keys are handed out from 1; 0 stands for no competition.
    constexpr bool isValid() const { return key_ >= 1; }

    friend constexpr bool operator==(CompetitionKey, CompetitionKey) = default;
    friend constexpr auto operator<=>(CompetitionKey, CompetitionKey) = default;
    friend std::ostream& operator<<(std::ostream& out, CompetitionKey key) {
        return out << key.key_;
    }

private:
    qint64 key_ = 0;
};

/// The rows of one competition, as a condition on the field that holds its key.
Filter competitionFilter(CompetitionKey competition,
                         const QString& field = QStringLiteral("INOREF"));

} // namespace tallyvex

// Signals carry the key to windows and pages, also across threads.
Q_DECLARE_METATYPE(tallyvex::CompetitionKey)
