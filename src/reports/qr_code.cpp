/*
 * Encodes a text as UTF-8 bytes with libqrencode, letting it choose the symbol size, and paints
 * the modules into a one-bit image. The white border's width and the error correction depend on
 * the medium.
 */
#include "qr_code.h"

#include <memory>
#include <qrencode.h>

namespace tallyvex {

QImage qrCodeImage(const QString& text, int scale, QrMedium medium) {
    const QByteArray utf8 = text.toUtf8();
    const bool paper = medium == QrMedium::Paper;
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(utf8.constData(), 0, paper ? QR_ECLEVEL_L : QR_ECLEVEL_M, QR_MODE_8, 1),
        QRcode_free);
    if (!code)
        return {};
    const int quiet = paper ? 2 : 4; // the white border readers need around the modules
    // Example: a 21-module code on paper at scale 6 is (21 + 2·2) · 6 = 150 pixels square.
    const int size = (code->width + 2 * quiet) * scale;
    QImage image(size, size, QImage::Format_Mono);
    image.fill(1);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, 0);
    return image;
}

} // namespace tallyvex
