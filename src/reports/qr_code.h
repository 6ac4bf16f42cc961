#pragma once

#include <QImage>
#include <QString>

namespace tallyvex {

/// Where a QR code is read from.
enum class QrMedium {
    Screen, ///< a window: medium error correction and the full white border of four modules
    Paper,  ///< a printout with white space around the code: low error correction and a border
            ///< of two modules, so that a small printed code has modules as large as can be
};

/// The QR code of a text (the address a device opens), black on white with its white border,
/// `scale` pixels per module. A null image when the text cannot be encoded.
QImage qrCodeImage(const QString& text, int scale = 6, QrMedium medium = QrMedium::Screen);

} // namespace tallyvex
