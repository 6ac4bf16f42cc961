#pragma once

#include "data/open_competition.h"
#include "reports/primitives.h"
#include "reports/report_context.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace tallyvex {

class TDM;

/// A printout that cannot be made as asked: nothing to print, or a choice the office has to make
/// first. The message is the one a window shows in its box.
class PrintoutRefused : public std::runtime_error {
public:
    explicit PrintoutRefused(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

/// An option of a printout that is missing or cannot be read (no number, out of its range).
class PrintoutOptionError : public PrintoutRefused {
public:
    using PrintoutRefused::PrintoutRefused;
};

/// The choices a printout is made with, by option name without dashes: typed on the command
/// line, or filled by a window from what it shows (the chosen class, day, team …).
class PrintoutOptions {
public:
    PrintoutOptions() = default;
    explicit PrintoutOptions(QMultiHash<QString, QString> values) : values_(std::move(values)) {}

    bool has(const QString& name) const { return values_.contains(name); }
    QString value(const QString& name) const { return values_.value(name); }
    /// The values of a repeated option, in the order given.
    QStringList values(const QString& name) const;
    /// Sets an option (a switch with an empty value).
    void set(const QString& name, const QString& value = {}) { values_.replace(name, value); }
    QStringList names() const { return values_.uniqueKeys(); }

    /// A whole number within limits; PrintoutOptionError when it is missing or no such number.
    int number(const QString& name, int low, int high) const;
    /// A key given as a whole number of 0 or more; PrintoutOptionError when it is none.
    qint64 key(const QString& name) const;

private:
    QMultiHash<QString, QString> values_;
};

/// What a printout is made from: the database, the open competition (none for the printouts
/// that do without one), the options and the report context of the run.
struct PrintoutRequest {
    explicit PrintoutRequest(TDM& database) : tdm(database) {}

    TDM& tdm;
    /// The open competition, taken before the printout is made; none when the printout does
    /// without one or there is none.
    const OpenCompetition* competition = nullptr;
    /// Takes the open competition when a printout finds it needs one only by its options (a
    /// scoresheet of a timetable cell), refusing as the caller refuses when there is none.
    std::function<const OpenCompetition&()> takeCompetition;
    PrintoutOptions options;
    ReportContext context;
    /// The address of the range-scoring page, printed as a code on the scoresheets.
    QString rangeAddress;
    /// What the office should know about the printout (overfull squads, cells that could not be
    /// read): the command line writes it to its error output, a window shows it in a box.
    std::function<void(const QString&)> warn = [](const QString&) {};

    /// The open competition: the one taken, else the one takeCompetition takes.
    const OpenCompetition& open();

    bool english() const { return context.english(); }
    QString tr(const QString& german, const QString& english) const {
        return context.tr(german, english);
    }

    /// Hands the printout the rows a window holds (its ranking, its cursor with the window's
    /// filter, order and selection, a history it has read): the printout is laid out from them
    /// as they stand instead of preparing its own, which would prepare the shared cursor anew
    /// under the open window. The command line holds none.
    template <class Rows> void holdRows(Rows& rows) { held_ = &rows; }
    /// The rows held, or none when the printout prepares its own. Rows of another kind are a
    /// fault of the window that handed them and raise std::logic_error.
    template <class Rows> Rows* heldRows() const {
        if (!held_.has_value())
            return nullptr;
        if (Rows* const* rows = std::any_cast<Rows*>(&held_))
            return *rows;
        // Rows a printout only reads may have been handed as rows the window can change.
        if constexpr (std::is_const_v<Rows>)
            if (auto* const* rows = std::any_cast<std::remove_const_t<Rows>*>(&held_))
                return *rows;
        throw std::logic_error("a printout was handed rows of another kind");
    }

private:
    std::any held_;
};

/// One printout of the office, all in one place: the name the command line knows it by, what it
/// is, the options it takes, whether it needs the open competition, and how it is made (its rows
/// prepared from the request, then laid out).
struct PrintoutEntry {
    enum class Competition {
        Needed,  ///< made for the open competition; refused when there is none
        IfAny,   ///< takes the open competition's name when there is one
        NotUsed, ///< made from the database alone
    };
    QString name;
    QString summary;
    QStringList options; ///< the options it reads, by name without dashes
    Competition competition = Competition::Needed;
    std::function<RenderedReport(PrintoutRequest&)> render;

    /// Of the options given, those this printout does not take.
    QStringList optionsNotTaken(const QStringList& given) const;
};

using PrintoutEntries = std::vector<PrintoutEntry>;

/// The printout of that name among the entries; none when there is no such printout.
const PrintoutEntry* findPrintout(const PrintoutEntries& entries, const QString& name);
/// The same for a name the program itself uses; a name no entry has is a fault of the program
/// and raises std::logic_error.
const PrintoutEntry& printoutNamed(const PrintoutEntries& entries, const QString& name);

} // namespace tallyvex
