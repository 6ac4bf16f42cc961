/*
 * Registers the master-data printouts: address labels of the shooters or the clubs, and one
 * shooter's history. Each entry holds a name, a help text, its options and a render function. A
 * render function prints the rows a window holds when the request carries them. Otherwise it reads
 * the rows afresh from the database and applies the command-line options. A bad option raises
 * PrintoutOptionError, and a shooter key with nothing behind it raises PrintoutRefused.
 */
#include "masterdata_printouts.h"

#include "address_labels.h"
#include "data/column_order.h"
#include "data/cursor_guards.h"
#include "data/tdm.h"
#include "masterdata_lists.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "shooter_history.h"

namespace tallyvex {

namespace {

/// The labels of the list as its window shows it, in the order of the title chosen with
/// --order FIELD; the window prints its rows as they stand, in its own order and filter.
RenderedReport addressLabels(PrintoutRequest& request, AddressList list) {
    auto layout = addressLabelLayout(list);
    // Rows held by a window take precedence, so --order is not applied to them.
    if (Cursor* shown = request.heldRows<Cursor>()) {
        CursorRows rows(*shown);
        const ControlsHeld held(*shown);
        return renderReport(*layout, &rows, request.context);
    }
    const bool shooters = list == AddressList::Shooters;
    // Otherwise the list's cursor is reopened in its window's first order and read afresh before
    // any --order is applied.
    Cursor& c = shooters ? prepareShooterList(request.tdm) : prepareClubList(request.tdm);
    const QVector<ListColumn>& columns = shooters ? shooterListColumns() : clubListColumns();
    if (request.options.has(QStringLiteral("order"))) {
        const QString field = request.options.value(QStringLiteral("order"));
        // A field the list does not have raises an error that lists the list's fields.
        if (!orderByColumnTitle(c, columns, field))
            throw PrintoutOptionError(
                QStringLiteral("--order takes a field of the list (%1), not \"%2\".")
                    .arg(shownFields(columns).join(QStringLiteral(", ")), field));
    }
    CursorRows rows(c);
    return renderReport(*layout, &rows, request.context);
}

/// The history of the shooter with the key of --shooter KEY.
RenderedReport shooterHistory(PrintoutRequest& request) {
    // The history window prints the history it has read and shows.
    if (const ShooterHistory* shown = request.heldRows<const ShooterHistory>())
        return renderShooterHistory(*shown, request.context);
    // The shooter key is required only when no history is held.
    if (!request.options.has(QStringLiteral("shooter")))
        throw PrintoutOptionError(QStringLiteral("print shooter-history needs --shooter KEY."));
    const qint64 key = request.options.key(QStringLiteral("shooter"));
    const ShooterHistory history = readShooterHistory(request.tdm.db(), key);
    // The printout is refused only when there is neither a shooter row nor any entry. A deleted
    // shooter whose entries remain still prints.
    if (!history.shooterFound && history.lines.isEmpty())
        throw PrintoutRefused(request
                                  .tr(QStringLiteral("Es gibt keinen Schützen %1 und keine "
                                                     "Meldung mit diesem Schlüssel."),
                                      QStringLiteral("There is no shooter %1 and no entry "
                                                     "with that key."))
                                  .arg(key));
    return renderShooterHistory(history, request.context);
}

} // namespace

const PrintoutEntries& masterDataPrintouts() {
    using C = PrintoutEntry::Competition;
    // The table is built once on first call. Its names are what addressLabelPrintout looks up.
    static const PrintoutEntries entries{
        {"shooter-labels",
         "address labels of the shooter database (--order FIELD)",
         {"order"},
         C::NotUsed,
         [](PrintoutRequest& r) { return addressLabels(r, AddressList::Shooters); }},
        {"club-labels",
         "address labels of the clubs (--order FIELD)",
         {"order"},
         C::NotUsed,
         [](PrintoutRequest& r) { return addressLabels(r, AddressList::Clubs); }},
        {"shooter-history",
         "a shooter's results over every competition (--shooter KEY)",
         {"shooter"},
         C::NotUsed,
         shooterHistory},
    };
    return entries;
}

const PrintoutEntry& addressLabelPrintout(AddressList list) {
    // Any list other than Shooters selects the club labels.
    return printoutNamed(masterDataPrintouts(), list == AddressList::Shooters
                                                    ? QStringLiteral("shooter-labels")
                                                    : QStringLiteral("club-labels"));
}

} // namespace tallyvex
