#pragma once

#include "features/recording/recording_hand_offs.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace oravela {

class AppClock;
class ClockTimer;
class TranscriptionApi;

// Finished recordings whose AI outputs the service is still producing: asked every 5 s until they are done,
// then queued to be opened again. One poll at a time; a session the service refuses (403, 404) or that keeps
// failing is given up with a message instead of being asked forever.
class RecordingConversions : public QObject
{
    Q_OBJECT

public:
    RecordingConversions(TranscriptionApi& transcriptions, AppClock& clock, QObject* parent = nullptr);
    ~RecordingConversions() override;

    void watch(const QString& patientId, const QString& sessionId);
    bool isConverting() const { return !m_watched.empty(); }
    std::optional<FinishedConversion> takeReopen();
    void clear();
    // Told once per poll (and after a watch starts), and with the text of a conversion given up.
    void setListeners(std::function<void()> changed, std::function<void(QString)> givenUp);

private:
    struct Watched
    {
        QString sessionId;
        QString patientId;
    };

    QCoro::Task<void> poll();
    Watched* find(const QString& sessionId);
    void forget(const QString& sessionId);

    TranscriptionApi& m_transcriptions;
    AppClock& m_clock;
    std::vector<Watched> m_watched;
    std::deque<FinishedConversion> m_reopen;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_polling = false;
    int m_generation = 0;
    std::function<void()> m_changed;
    std::function<void(QString)> m_givenUp;
};

} // namespace oravela
