/*
 * Sends the audio parts of one recording to the service while it goes on, and accounts for them at
 * its end. queue() starts a coroutine per part, which retries with growing waits and works by
 * sequence number, since m_parts may change during any wait. settle() adds the closing part, lets
 * drain() wait for the uploads in flight, retries what is unsaved one part at a time and totals
 * the seconds. Coroutines hold a QPointer to the object and test it after waits, because it may be
 * gone by then.
 */
#include "features/recording/services/recording_part_uploads.h"

#include "core/api/file/file_api.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/time/app_clock.h"
#include "features/recording/services/recording_log.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <array>
#include <coroutine>

namespace oravela {

namespace {

constexpr int partLongestSeconds = 240;
// Waits before the second, third and fourth try of one part.
constexpr std::array<std::chrono::seconds, 3> partRetryWaits { std::chrono::seconds(3), std::chrono::seconds(10),
    std::chrono::seconds(30) };
// Four tries match the three waits above: 3, 10 and 30 seconds between them.
constexpr int partTriesWhileRecording = 4;
constexpr int partTriesAtTheEnd = 2;

// A pause on the session's clock; resumed from the event loop so the timer is not destroyed while it fires.
struct ClockWait
{
    AppClock& clock;
    std::chrono::milliseconds wait;
    std::unique_ptr<ClockTimer> timer;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The timer lives in this awaiter, so it lasts as long as the wait does.
        timer = clock.start(wait, TimerRepeat::once, [handle] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() noexcept { }
};

} // namespace

// Durations outside 0 to 240 are pulled to the nearer end: 300 counts as 240 and -5 as 0.
int partSeconds(int seconds) { return std::clamp(seconds, 0, partLongestSeconds); }

// Both services are held by reference and must outlive this object.
RecordingPartUploads::RecordingPartUploads(FileApi& files, AppClock& clock, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_clock(clock)
{
}

void RecordingPartUploads::queue(RecordedConsultationAudio part, const QString& sessionId)
{
    // Numbers start at 1 and go on rising after clear(), so an upload left over from a cleared
    // part can never match a newer one.
    const int sequence = ++m_nextSequence;
    m_parts.push_back(Part { sequence, std::move(part), std::nullopt, true });
    upload(sequence, sessionId, partTriesWhileRecording);
}

// Coroutines waiting in drain() are woken as m_uploadEnded is destroyed, but resume from the event
// loop, where their QPointer is already null.
RecordingPartUploads::~RecordingPartUploads() { clear(); }

// The pointer is good only until m_parts next changes; look the part up again after every
// co_await.
RecordingPartUploads::Part* RecordingPartUploads::find(int sequence)
{
    const auto it = std::ranges::find(m_parts, sequence, &Part::sequence);
    return it == m_parts.end() ? nullptr : &*it;
}

QCoro::Task<void> RecordingPartUploads::upload(int sequence, QString sessionId, int tries)
{
    const QPointer<RecordingPartUploads> self(this);
    for (int attempt = 0; attempt < tries; ++attempt) {
        Part* part = find(sequence);
        // clear() removed the part during a wait, so there is nothing left to send.
        if (!part)
            co_return;
        try {
            QCoro::Task<QString> sending = uploadStoredFileFromBytes(m_files, part->audio.bytes, part->audio.fileName,
                part->audio.mimeType, QStringLiteral("transcription_audio"), sessionId);
            const QString id = co_await std::move(sending);
            // The old pointer may dangle here: a queue() during the upload can reallocate the
            // vector.
            if (!self || !(part = find(sequence)))
                co_return;
            part->fileId = id;
            part->inFlight = false;
            removeRecordedAudioFile(part->audio);
            // Only the sound is dropped. The entry stays, because settle() still needs its
            // duration and file id.
            part->audio.bytes.clear();
            if (m_onSaved)
                m_onSaved();
            m_uploadEnded.wakeAll();
            co_return;
        } catch (...) {
            logRecordingFailure("Falha ao salvar trecho da gravação: ", std::current_exception());
        }
        if (!self)
            co_return;
        // The pause sits after the handler because co_await is not allowed inside a catch block.
        // No wait follows the last try.
        if (attempt + 1 < tries) {
            ClockWait wait { m_clock, partRetryWaits.at(std::min<size_t>(attempt, partRetryWaits.size() - 1)) };
            co_await std::move(wait);
        }
        if (!self)
            co_return;
    }
    // All tries failed: the part keeps its bytes and no file id, which is how settle() recognises
    // it.
    if (Part* part = find(sequence))
        part->inFlight = false;
    m_uploadEnded.wakeAll();
}

QCoro::Task<void> RecordingPartUploads::drain()
{
    const QPointer<RecordingPartUploads> self(this);
    while (self && std::ranges::any_of(m_parts, &Part::inFlight))
        co_await m_uploadEnded.wait();
}

QCoro::Task<RecordingPartsOutcome> RecordingPartUploads::settle(
    std::optional<RecordedConsultationAudio> lastPart, const QString& sessionId, std::optional<QString> known)
{
    const QPointer<RecordingPartUploads> self(this);
    // Added as not in flight, so drain() does not wait for an upload that has yet to start.
    if (lastPart && !lastPart->bytes.isEmpty())
        m_parts.push_back(Part { ++m_nextSequence, std::move(*lastPart), std::nullopt, false });
    co_await drain();
    if (!self)
        co_return RecordingPartsOutcome {};
    // One more round for every part still unsaved, oldest first and the closing part last, while the user
    // waits.
    std::vector<int> unsaved;
    // Numbers are collected first, as looping over m_parts across a co_await could leave the
    // iterator invalid.
    for (const Part& part : m_parts) {
        if (!part.fileId)
            unsaved.push_back(part.sequence);
    }
    for (const int sequence : unsaved) {
        co_await upload(sequence, sessionId, partTriesAtTheEnd);
        if (!self)
            co_return RecordingPartsOutcome {};
    }
    RecordingPartsOutcome outcome;
    // The earlier file is only a fallback; any part saved here replaces it.
    outcome.lastFileId = std::move(known);
    // Parts are in recording order, so the last saved one wins. With 240 s saved, 240 s lost and
    // 50 s saved, lastFileId is the third part's, savedSeconds 290, lostParts 1 and lostSeconds
    // 240.
    for (const Part& part : m_parts) {
        const int seconds = partSeconds(part.audio.durationSeconds);
        if (part.fileId) {
            outcome.lastFileId = part.fileId;
            outcome.savedSeconds += seconds;
        } else {
            ++outcome.lostParts;
            outcome.lostSeconds += seconds;
        }
    }
    co_return outcome;
}

std::optional<QString> RecordingPartUploads::lastFileId() const
{
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) {
        if (it->fileId)
            return it->fileId;
    }
    return std::nullopt;
}

void RecordingPartUploads::clear()
{
    for (const Part& part : m_parts)
        removeRecordedAudioFile(part.audio);
    m_parts.clear();
}

} // namespace oravela

#include "moc_recording_part_uploads.cpp"
