#pragma once

#include <QString>
#include <QVector>

namespace tallyvex {

/// A column of a list as the office sees it: the field, its German and English titles, the
/// named order a click on its title chooses (empty: the title does not sort), its width in the
/// window and whether the window hides it. The windows build their grids from these, and the
/// command-line program its listings.
struct ListColumn {
    QString field;
    QString german;
    QString english;
    QString order{};
    int width = 0;
    bool hidden = false;

    const QString& title(bool inEnglish) const { return inEnglish ? english : german; }
};

/// The order a click on the title of the column showing that field chooses (field names ignore
/// case); empty when the column does not sort or there is no such column.
inline QString orderOfColumn(const QVector<ListColumn>& columns, const QString& field) {
    for (const ListColumn& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.order;
    return {};
}

} // namespace tallyvex
