/*
 * Decodes picked pictures at a bounded size, edits them and encodes the result as PNG. The three
 * edits share one path: decodeMediaPicture, the change itself, then mediaPng, with a failed decode
 * or encode ending in nullopt. Their Later forms run the same functions on the global thread pool
 * through runOffThread.
 */
#include "features/marketing/models/media_picture.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPromise>
#include <QRect>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

#include <functional>
#include <memory>

namespace oravela {

namespace {

// Enough for a 4096 × 4096 picture at four bytes a pixel, with room to spare.
constexpr int allocationLimitMegabytes = 128;

QCoro::Task<std::optional<QByteArray>> runOffThread(std::function<std::optional<QByteArray>()> work)
{
    // QPromise can be moved but not copied; the shared pointer lets the pool's closure hold it by
    // copy and keeps it alive until the work has finished.
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    QFuture<std::optional<QByteArray>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work] {
        promise->addResult(work());
        promise->finish();
    });
    // The result is added before finish(), so it is there once the wait is over.
    co_await future;
    co_return future.result();
}

} // namespace

QImage decodeMediaPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QSize size = reader.size();
    // The scaled size must be set before read(). A picture of 8000 × 6000 is read as 4096 × 3072.
    // The box is square, so a quarter turn from the EXIF orientation stays within it as well.
    if (size.isValid() && std::max(size.width(), size.height()) > mediaPictureLongSide)
        reader.setScaledSize(size.scaled(mediaPictureLongSide, mediaPictureLongSide, Qt::KeepAspectRatio));
    return reader.read();
}

QByteArray mediaPng(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

std::optional<QByteArray> rotateMediaPicture(const QByteArray& bytes)
{
    const QImage image = decodeMediaPicture(bytes);
    if (image.isNull())
        return std::nullopt;
    // Width and height change places; the alpha format and the transparent fill keep see-through
    // areas of the picture see-through.
    QImage turned(image.height(), image.width(), QImage::Format_ARGB32);
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    // Turning by 90 degrees about the origin sends the picture to negative x, so the origin is
    // first moved right by its height. For a picture 200 wide and 100 high, the top left corner
    // lands at (100, 0) and the bottom left one at (0, 0).
    painter.translate(image.height(), 0);
    painter.rotate(90);
    painter.drawImage(0, 0, image);
    // Painting has to be over before the image is encoded.
    painter.end();
    QByteArray png = mediaPng(turned);
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

std::optional<QByteArray> bakeMediaPicture(const QByteArray& bytes, const ColorMatrix& matrix)
{
    const QImage image = decodeMediaPicture(bytes);
    if (image.isNull())
        return std::nullopt;
    QByteArray png = mediaPng(applyColorMatrix(image, matrix));
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

std::optional<QByteArray> cropMediaPicture(const QByteArray& bytes, const QRect& area)
{
    const QImage image = decodeMediaPicture(bytes);
    // QImage::copy would pad an area reaching past the edge with blank pixels, so only the overlap
    // is cut: 20 columns from x = 90 of a picture 100 wide give 10.
    const QRect inside = area.intersected(image.rect());
    if (image.isNull() || inside.isEmpty())
        return std::nullopt;
    QByteArray png = mediaPng(image.copy(inside));
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

QCoro::Task<std::optional<QByteArray>> cropMediaPictureLater(QByteArray bytes, QRect area)
{
    // Bytes and area are captured by copy, so the pool thread reads its own values and not the
    // coroutine's parameters.
    std::function<std::optional<QByteArray>()> work = [bytes, area] { return cropMediaPicture(bytes, area); };
    QCoro::Task<std::optional<QByteArray>> task = runOffThread(std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QByteArray>> rotateMediaPictureLater(QByteArray bytes)
{
    std::function<std::optional<QByteArray>()> work = [bytes] { return rotateMediaPicture(bytes); };
    QCoro::Task<std::optional<QByteArray>> task = runOffThread(std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<QByteArray>> bakeMediaPictureLater(QByteArray bytes, ColorMatrix matrix)
{
    std::function<std::optional<QByteArray>()> work = [bytes, matrix] { return bakeMediaPicture(bytes, matrix); };
    QCoro::Task<std::optional<QByteArray>> task = runOffThread(std::move(work));
    co_return co_await std::move(task);
}

} // namespace oravela
