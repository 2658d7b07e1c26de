#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace oravela {

// The type a photo is sent with, told by its file name: ".png" and ".webp" by their own, anything else
// (no extension included) as JPEG.
QString teamChatImageMime(const QString& fileName);

struct TeamChatPhoto
{
    QByteArray bytes;
    QString fileName;
    QString mimeType;
};

// A picked picture fitted inside 1920 × 1920 and written again (PNG when it has transparency, else JPEG at
// quality 85), named for what was written so its type is that of the bytes sent; none when the bytes are
// not a picture.
std::optional<TeamChatPhoto> prepareTeamChatPhoto(const QByteArray& bytes, const QString& fileName);

inline constexpr int teamChatPhotoMaxSide = 1920;

} // namespace oravela
