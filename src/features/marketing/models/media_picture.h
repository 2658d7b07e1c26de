#pragma once

#include "features/marketing/models/color_matrix.h"

#include <QByteArray>
#include <QImage>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The longest side a picked picture is decoded at; larger ones are scaled down while reading.
inline constexpr int mediaPictureLongSide = 4096;

// The first frame of encoded picture bytes, turned as its EXIF orientation says, never wider or taller than
// mediaPictureLongSide and refused past the reader's allocation limit; a null image when unreadable.
QImage decodeMediaPicture(const QByteArray& bytes);
// PNG bytes of the picture; empty for a null one.
QByteArray mediaPng(const QImage& image);

// A quarter turn clockwise (the result is as wide as the picture was high), as PNG; nullopt when unreadable.
std::optional<QByteArray> rotateMediaPicture(const QByteArray& bytes);
// The picture with the matrix baked into its pixels, as PNG; nullopt when unreadable.
std::optional<QByteArray> bakeMediaPicture(const QByteArray& bytes, const ColorMatrix& matrix);

// The part of the decoded picture inside `area` (in the decoded picture's pixels), as PNG; nullopt when
// unreadable or when the area misses the picture.
std::optional<QByteArray> cropMediaPicture(const QByteArray& bytes, const QRect& area);

// The same three off the UI thread.
QCoro::Task<std::optional<QByteArray>> cropMediaPictureLater(QByteArray bytes, QRect area);
QCoro::Task<std::optional<QByteArray>> rotateMediaPictureLater(QByteArray bytes);
QCoro::Task<std::optional<QByteArray>> bakeMediaPictureLater(QByteArray bytes, ColorMatrix matrix);

} // namespace oravela
