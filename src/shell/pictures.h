#pragma once

#include <QImage>
#include <QString>

namespace tallyvex {

/// The logo at the head of every printout: a clay target and the program's name.
QImage drawLogo();
/// The stamp on the receipts: "Bestätigt / Confirmed".
QImage drawConfirmation();
/// The product banner at the foot of a back number: the program's name and the maker's web
/// address beside a target in flight, in the foot's own wide shape. Part of the program, not of
/// the data folder.
QImage drawProductBanner(const QString& webAddress);

} // namespace tallyvex
