#pragma once

#include "data/schema.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tallyvex::cli {

// Stored values as scripts read and write them: dates "YYYY-MM-DD", times "hh:mm", date-times
// "YYYY-MM-DD hh:mm", booleans true/false, an empty value null in JSON and an empty cell in CSV.

QJsonValue jsonValue(const FieldDef& field, const QVariant& stored);
QString plainValue(const FieldDef& field, const QVariant& stored);

/// What to hand the storage layer for a value read from JSON or CSV; the storage layer converts
/// and checks it. Raises ConversionError for a value that cannot be meant for the field.
QVariant inputFromJson(const FieldDef& field, const QJsonValue& value);
QVariant inputFromPlain(const FieldDef& field, const QString& text);

/// What a command says when it stored a typed text shortened to its field's width (the field,
/// the width and what was stored); empty when the text fits.
QString cutNotice(const FieldDef& field, const QVariant& typed, bool english);

/// A value as JSON text.
QString jsonText(const QJsonValue& value);
/// A JSON object with its members in the order given (QJsonObject would sort them); the values
/// as JSON texts.
QString jsonObject(const QStringList& keys, const QStringList& valueTexts);

/// True for the fields holding money (shown "#,##.00").
bool isMoney(const FieldDef& field);
/// Money as a JSON number: the amount to the cent with exactly two places ("1322.20"), never
/// a binary fraction such as 1322.1999999999998.
QString jsonMoney(double amount);

} // namespace tallyvex::cli
