#pragma once

#include <QByteArray>
#include <QString>

namespace oravela {

// One finished take. `path` is its file, kept until the owner calls removeRecordedAudioFile (after the
// upload was confirmed, or once the bytes were used): a failed upload can then be sent again.
struct RecordedConsultationAudio
{
    QByteArray bytes;
    int durationSeconds = 0;
    QString fileName;
    QString mimeType;
    QString path;
};

void removeRecordedAudioFile(const RecordedConsultationAudio& audio);

} // namespace oravela
