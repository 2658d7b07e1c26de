#pragma once

#include <QByteArray>
#include <QString>

namespace oravela {

// A photo as the execution sends it: at most 2000 px wide and re-encoded as a JPEG of quality 85 when it was
// a JPEG or had to be shrunk; a file that is no readable image, or a small one of another format, as chosen.
struct ExecutionPhotoFile
{
    QByteArray bytes;
    QString fileName;
};

ExecutionPhotoFile executionPhotoForUpload(const QByteArray& bytes, const QString& fileName);

} // namespace oravela
