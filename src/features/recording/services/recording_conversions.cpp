/*
 * Polls the service about finished recordings until their outputs are done. Watching a session
 * starts one shared timer; each tick asks after the sessions one by one, moves the finished ones
 * to a queue that takeReopen empties from the front, and drops the refused ones with a message.
 * The timer ends when nothing is left to watch. Clearing raises a generation number, which tells a
 * poll still waiting for a reply to end without touching the new state.
 */
#include "features/recording/services/recording_conversions.h"

#include "core/api/request_failure.h"
#include "core/api/transcription/transcription_api.h"
#include "core/time/app_clock.h"
#include "features/recording/services/recording_log.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace oravela {

namespace {

constexpr std::chrono::seconds pollInterval(5);

// One pending or running output keeps the session waiting, so "done, running" is still working. A
// reply without an outputs array, an empty array or a status of another name counts as finished.
bool stillWorking(const QJsonObject& reply)
{
    const QJsonValue outputs = reply.value(u"outputs");
    if (!outputs.isArray())
        return false;
    const QJsonArray list = outputs.toArray();
    return std::ranges::any_of(list, [](const QJsonValue& output) {
        const QString status = output.toObject().value(u"status").toString();
        return status == u"pending" || status == u"running";
    });
}

// An exception_ptr can only be inspected by rethrowing it. A 404 gives true; a 500 or an error of
// another type gives false, so the session stays watched.
bool refused(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure.status() == 403 || failure.status() == 404;
    } catch (...) {
        return false;
    }
}

} // namespace

RecordingConversions::RecordingConversions(TranscriptionApi& transcriptions, AppClock& clock, QObject* parent)
    : QObject(parent)
    , m_transcriptions(transcriptions)
    , m_clock(clock)
{
}

RecordingConversions::~RecordingConversions() = default;

void RecordingConversions::setListeners(std::function<void()> changed, std::function<void(QString)> givenUp)
{
    m_changed = std::move(changed);
    m_givenUp = std::move(givenUp);
}

// The pointer leads into the vector: adding or erasing a session can invalidate it, so use it at
// once and never across a wait.
RecordingConversions::Watched* RecordingConversions::find(const QString& sessionId)
{
    const auto it = std::ranges::find(m_watched, sessionId, &Watched::sessionId);
    return it == m_watched.end() ? nullptr : &*it;
}

void RecordingConversions::forget(const QString& sessionId)
{
    std::erase_if(m_watched, [&](const Watched& watched) { return watched.sessionId == sessionId; });
}

void RecordingConversions::watch(const QString& patientId, const QString& sessionId)
{
    // Watching a known session again updates its patient and adds no second entry, so it cannot be
    // queued twice.
    if (Watched* known = find(sessionId))
        known->patientId = patientId;
    else
        m_watched.push_back(Watched { sessionId, patientId });
    // A running timer is kept, so a new session joins its next tick.
    if (!m_timer)
        m_timer = m_clock.start(pollInterval, TimerRepeat::periodic, [this] { poll(); });
    // Told after the call, so the caller finishes before the indicator redraws.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_changed)
                m_changed();
        },
        Qt::QueuedConnection);
}

std::optional<FinishedConversion> RecordingConversions::takeReopen()
{
    if (m_reopen.empty())
        return std::nullopt;
    FinishedConversion next = m_reopen.front();
    m_reopen.pop_front();
    return next;
}

void RecordingConversions::clear()
{
    // A suspended poll returns at the generation check, before its own reset of m_polling. The
    // flag is therefore lowered here, or later polls would be blocked.
    ++m_generation;
    m_watched.clear();
    m_reopen.clear();
    m_timer.reset();
    m_polling = false;
}

QCoro::Task<void> RecordingConversions::poll()
{
    // A tick that comes while the previous poll still waits does nothing: a session is queued once.
    if (m_polling)
        co_return;
    m_polling = true;
    const QPointer<RecordingConversions> self(this);
    const int generation = m_generation;
    // The loop walks a copy because watch can grow m_watched, and move its elements, during a
    // wait.
    const std::vector<Watched> round = m_watched;
    for (const Watched& session : round) {
        std::exception_ptr failure;
        bool working = false;
        try {
            QCoro::Task<QJsonObject> outputs
                = m_transcriptions.getRecordingOutputs(session.patientId, session.sessionId);
            const QJsonObject answer = co_await std::move(outputs);
            working = stillWorking(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        // self comes first: when the object is gone, m_generation can't be read.
        if (!self || generation != m_generation)
            co_return;
        Watched* watched = find(session.sessionId);
        if (!watched)
            continue;
        if (failure) {
            logRecordingFailure("Consulta da conversão falhou: ", failure);
            // Only a session the service no longer shows is given up: an outage just delays the reopening.
            if (refused(failure)) {
                forget(session.sessionId);
                if (m_givenUp)
                    m_givenUp(QStringLiteral("Não foi possível acompanhar a conversão da gravação. Abra a aba "
                                             "Gravações do prontuário para ver o resultado."));
            }
            continue;
        }
        if (!working) {
            forget(session.sessionId);
            m_reopen.push_back(FinishedConversion { session.patientId, session.sessionId });
        }
    }
    m_polling = false;
    // A session added during the round is in m_watched though not in the copy, and keeps the timer
    // alive.
    if (m_watched.empty())
        m_timer.reset();
    if (m_changed)
        m_changed();
}

} // namespace oravela

#include "moc_recording_conversions.cpp"
