#include "cli_context.h"
#include "listing.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "masterdata/address_export.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_import.h"

#include <QFile>

namespace tallyvex::cli {

namespace {

/// What tells the shooter and the club commands apart.
struct MasterList {
    AddressList list;
    QString keyField;
    const QVector<ListColumn>& (*columns)();
    Cursor& (*prepare)(TDM&);
};

const MasterList kShooters{AddressList::Shooters, QStringLiteral("Autoincrease"),
                           shooterListColumns, prepareShooterList};
const MasterList kClubs{AddressList::Clubs, QStringLiteral("Lfn"), clubListColumns,
                        prepareClubList};

Cursor& openList(Run& run, const MasterList& m) {
    Cursor& c = m.prepare(run.tdm());
    applyOrder(run, c, m.columns());
    return c;
}

int list(Run& run, const MasterList& m) {
    const QVector<ListColumn> columns =
        QVector<ListColumn>{{m.keyField, QStringLiteral("Schlüssel"), QStringLiteral("Key")}} +
        m.columns();
    cursorListing(openList(run, m), columns, run.english()).print(run, run.format());
    return Done;
}

/// Writes FIELD=VALUE words into the row being edited, as typed into the window's fields.
void writeFields(Run& run, Cursor& c, const MasterList& m, const QStringList& words) {
    QStringList editable;
    for (const ListColumn& col : m.columns())
        editable << col.field;
    for (const auto& [field, value] : assignments(words)) {
        if (!editable.contains(field, Qt::CaseInsensitive))
            throw Refusal(run.tr(QStringLiteral("%1 ist kein Feld der Liste. Die Felder: %2."),
                                 QStringLiteral("%1 is no field of the list. The fields: %2."))
                              .arg(field, editable.join(QStringLiteral(", "))));
        const FieldDef& f = *c.table().field(field);
        if (f.name == QLatin1String("Geburtsdatum"))
            c.setValue(f.name, typedBirthDate(value, f.name));
        else
            c.setValue(f.name, value);
    }
    c.post();
}

int add(Run& run, const MasterList& m) {
    Cursor& c = m.prepare(run.tdm());
    c.append();
    writeFields(run, c, m, run.args().words);
    run.notice(run.tr(QStringLiteral("Angelegt mit dem Schlüssel %1."),
                      QStringLiteral("Added with the key %1."))
                   .arg(c.asInt(m.keyField)));
    return Done;
}

int edit(Run& run, const MasterList& m) {
    QStringList words = run.args().words;
    const qint64 key = keyArgument(words.takeFirst(), QStringLiteral("KEY"));
    Cursor& c = m.prepare(run.tdm());
    if (!c.locate(m.keyField, key))
        throw Refusal(run.tr(QStringLiteral("Die Liste hat keine Zeile mit dem Schlüssel %1."),
                             QStringLiteral("The list has no row with the key %1."))
                          .arg(key));
    c.edit();
    writeFields(run, c, m, words);
    run.notice(
        run.tr(QStringLiteral("Gespeichert: Schlüssel %1."), QStringLiteral("Stored: key %1."))
            .arg(key));
    return Done;
}

int exportAddressesCommand(Run& run, const MasterList& m) {
    Cursor& c = openList(run, m);
    const QString path = run.session().dataFile(addressFileDef(m.list).fileName);
    exportAddresses(c, m.list, path);
    run.notice(addressExportMessage(m.list, path, run.english()));
    return Done;
}

int importShootersCommand(Run& run) {
    const QString path = run.args().words.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    const ShooterImport result = importShooters(
        run.tdm(), file.readAll(), run.args().has(QStringLiteral("strict")), run.english());
    const QString lineWord = run.tr(QStringLiteral("Zeile"), QStringLiteral("Line"));
    for (const ShooterImport::Line& l : result.duplicates)
        run.notice(QStringLiteral("%1 %2: %3").arg(lineWord).arg(l.line).arg(l.text));
    for (const ShooterImport::Line& l : result.refused)
        run.complain(QStringLiteral("%1 %2: %3").arg(lineWord).arg(l.line).arg(l.text));
    run.notice(shooterImportSummary(result, run.english()));
    return result.refused.isEmpty() ? Done : Refused;
}

} // namespace

std::vector<CommandDef> masterDataCommands() {
    using N = CommandDef::Needs;
    std::vector<CommandDef> commands;
    for (const auto& [noun, m] : {std::pair{QStringLiteral("shooters"), &kShooters},
                                  std::pair{QStringLiteral("clubs"), &kClubs}}) {
        const MasterList& ml = *m;
        const QString what =
            noun == QLatin1String("shooters") ? QStringLiteral("shooter") : QStringLiteral("club");
        commands.push_back({noun,
                            "list",
                            {},
                            QStringLiteral("list the %1s").arg(what),
                            {"order"},
                            0,
                            0,
                            N::Database,
                            false,
                            [&ml](Run& r) { return list(r, ml); }});
        commands.push_back({noun,
                            "add",
                            "FIELD=VALUE...",
                            QStringLiteral("add a %1").arg(what),
                            {},
                            1,
                            -1,
                            N::Database,
                            true,
                            [&ml](Run& r) { return add(r, ml); }});
        commands.push_back({noun,
                            "edit",
                            "KEY FIELD=VALUE...",
                            QStringLiteral("change a %1").arg(what),
                            {},
                            2,
                            -1,
                            N::Database,
                            true,
                            [&ml](Run& r) { return edit(r, ml); }});
        if (noun == QLatin1String("shooters"))
            commands.push_back({noun,
                                "import",
                                "FILE",
                                "add the shooters of a CSV file (UTF-8 or Windows-1252, comma or "
                                "semicolon, header row of column titles or field names)",
                                {"strict"},
                                1,
                                1,
                                N::Database,
                                true,
                                importShootersCommand});
        commands.push_back({noun,
                            "export-addresses",
                            {},
                            QStringLiteral("append the %1s' addresses to the address file of the "
                                           "data folder")
                                .arg(what),
                            {"order"},
                            0,
                            0,
                            N::Database,
                            false,
                            [&ml](Run& r) { return exportAddressesCommand(r, ml); }});
    }
    return commands;
}

} // namespace tallyvex::cli
