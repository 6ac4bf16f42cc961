#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace tallyvex {

class TDM;

/// What an import of a shooter list did: how many shooters it added, and the lines it passed
/// over, each with its line number in the file and the reason in the office's language.
struct ShooterImport {
    struct Line {
        int line = 0;
        QString text;
    };
    int added = 0;
    QVector<Line> refused;    ///< lines that could not be read; nothing of them was added
    QVector<Line> duplicates; ///< shooters already in the database or earlier in the file
};

/// Adds the shooters of a CSV file (such as the federation's list) to the shooter database.
/// The file is UTF-8 or Windows-1252, its values separated by commas or semicolons, its header
/// row naming the fields by the column titles of the shooter database in either language or by
/// their field names. A shooter with the same last name, first name and birth date as one
/// already stored (or one further up in the file) is not added again; a line without a last
/// name or with a birth date that is not a full date is refused. With strict set nothing is
/// added as soon as one line is refused. One transaction.
///
/// A header that names no field, or a field twice, refuses the whole file with ConversionError.
ShooterImport importShooters(TDM& tdm, const QByteArray& bytes, bool strict, bool english);

/// The closing line of an import: shooters added, duplicates passed over, lines refused.
QString shooterImportSummary(const ShooterImport& result, bool english);

} // namespace tallyvex
