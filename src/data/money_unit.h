#pragma once

#include <QString>

namespace tallyvex {

/// The unit money fields show after the amount: the currency of the settings, handed on
/// wherever the settings are read; "€" until then.
void setMoneyUnit(const QString& unit);
QString moneyUnit();

} // namespace tallyvex
