/*
 * Deletes a finished take's file; a take without a path is left alone.
 */
#include "core/audio/recorded_consultation_audio.h"

#include <QFile>

namespace oravela {

void removeRecordedAudioFile(const RecordedConsultationAudio& audio)
{
    if (!audio.path.isEmpty())
        QFile::remove(audio.path);
}

} // namespace oravela
