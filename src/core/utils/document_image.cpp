/*
 * Turns picture bytes into a bounded PNG data URI. The size limit on the file is checked before
 * decoding, the limit on the PNG after encoding, and the picture is scaled in between.
 */
#include "core/utils/document_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace oravela {

namespace {

QImage documentImageDecoded(const QByteArray& bytes, bool boundHeight)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // When the format does not tell its size beforehand, the picture is read unscaled. The scaled
    // size has to be set before read().
    if (size.isValid()) {
        const bool larger = boundHeight ? size.height() > kDocumentImageMaxSide : size.width() > kDocumentImageMaxSide;
        if (larger) {
            // A thin strip keeps at least one pixel across: a size of 0 makes the reader give nothing.
            const QSize scaled = boundHeight ? size.scaled(QSize(INT_MAX, kDocumentImageMaxSide), Qt::KeepAspectRatio)
                                             : size.scaled(QSize(kDocumentImageMaxSide, INT_MAX), Qt::KeepAspectRatio);
            reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
        }
    }
    return reader.read();
}

} // namespace

QString documentImageDataUri(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kDocumentImageMaxFileBytes)
        throw DocumentImageError(QStringLiteral("Escolha uma imagem de até 5 MB."));
    // The first pass bounds the width, and the second runs only if the height is still too large:
    // 3000 × 6000 becomes 1200 × 2400, then 600 × 1200. The second decodes the original bytes
    // again, so the pixels are not scaled twice. A null image has height 0 and goes straight to
    // the check below.
    QImage image = documentImageDecoded(bytes, false);
    if (image.height() > kDocumentImageMaxSide)
        image = documentImageDecoded(bytes, true);
    if (image.isNull())
        throw std::runtime_error("not a picture");
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    // The limit counts PNG bytes; the base64 text is about a third longer.
    if (!image.save(&out, "PNG") || png.isEmpty() || png.size() > kDocumentImageMaxPngBytes)
        throw DocumentImageError(QStringLiteral("A imagem ficou muito grande. Escolha uma versão menor."));
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace oravela
