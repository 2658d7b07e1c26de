#pragma once

#include "core/audio/recorded_consultation_audio.h"
#include "features/recording/services/wake_up_list.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace oravela {

class AppClock;
class FileApi;

// Seconds one part counts for: a part never claims more than its rotation allows.
int partSeconds(int seconds);

// What a session's parts came to once every upload settled.
struct RecordingPartsOutcome
{
    // The stored file of the newest part saved (by its place in the recording, not by when it finished).
    std::optional<QString> lastFileId;
    int savedSeconds = 0;
    int lostParts = 0;
    int lostSeconds = 0;
};

// The audio parts of one recording on their way to the service. A part that keeps failing stays on disk
// and is tried again when the recording ends, so nothing is given up while the consultation goes on.
class RecordingPartUploads : public QObject
{
    Q_OBJECT

public:
    RecordingPartUploads(FileApi& files, AppClock& clock, QObject* parent = nullptr);
    // Parts left unsaved go with it: nothing reads them back from disk.
    ~RecordingPartUploads() override;

    // Starts the session's upload of `part`, which comes after every part queued before it.
    void queue(RecordedConsultationAudio part, const QString& sessionId);
    // Waits for the uploads in flight, tries the failed parts once more (`lastPart` last of all) and answers
    // what was saved. `known` is a part saved before this run (a restored session).
    QCoro::Task<RecordingPartsOutcome> settle(
        std::optional<RecordedConsultationAudio> lastPart, const QString& sessionId, std::optional<QString> known);
    // Forgets every part; their files are removed.
    void clear();

    std::optional<QString> lastFileId() const;
    void setSavedHandler(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }

private:
    struct Part
    {
        int sequence = 0;
        RecordedConsultationAudio audio;
        std::optional<QString> fileId;
        bool inFlight = false;
    };

    QCoro::Task<void> upload(int sequence, QString sessionId, int tries);
    QCoro::Task<void> drain();
    Part* find(int sequence);

    FileApi& m_files;
    AppClock& m_clock;
    std::vector<Part> m_parts;
    int m_nextSequence = 0;
    std::function<void()> m_onSaved;
    WakeUpList m_uploadEnded;
};

} // namespace oravela
