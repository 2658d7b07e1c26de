/*
 * Decodes a picked picture, shrinks it if needed and encodes it again, so the result's bytes, name
 * and type come from the new encoding and not from the original file.
 */
#include "features/team_chat/models/team_chat_photo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

namespace oravela {

QString teamChatImageMime(const QString& fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(u".png"))
        return QStringLiteral("image/png");
    if (lower.endsWith(u".webp"))
        return QStringLiteral("image/webp");
    return QStringLiteral("image/jpeg");
}

std::optional<TeamChatPhoto> prepareTeamChatPhoto(const QByteArray& bytes, const QString& fileName)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    // A picture of 3840 × 2160 becomes 1920 × 1080. Smaller ones skip this step and are not
    // enlarged.
    if (image.width() > teamChatPhotoMaxSide || image.height() > teamChatPhotoMaxSide)
        image = image.scaled(teamChatPhotoMaxSide, teamChatPhotoMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool transparent = image.hasAlphaChannel();
    TeamChatPhoto photo;
    QBuffer buffer(&photo.bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, hence PNG for pictures with an alpha channel. Quality -1 means the
    // format's default.
    if (!image.save(&buffer, transparent ? "PNG" : "JPEG", transparent ? -1 : 85))
        return std::nullopt;
    // Drops only the last extension: an opaque "praia.2.webp" becomes "praia.2.jpg". A name such
    // as ".png" leaves nothing and becomes "foto.jpg".
    QString base = QFileInfo(fileName).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("foto");
    photo.fileName = base + (transparent ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    photo.mimeType = teamChatImageMime(photo.fileName);
    return photo;
}

} // namespace oravela
