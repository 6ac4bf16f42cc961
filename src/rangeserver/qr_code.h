#pragma once

#include <QImage>
#include <QString>

namespace tallyvex {

/// The QR code of a text (the address a device opens), black on white with a quiet zone,
/// `scale` pixels per module. A null image when the text cannot be encoded.
QImage qrCodeImage(const QString& text, int scale = 6);

} // namespace tallyvex
