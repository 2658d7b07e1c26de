// The academy: tracks with the user's progress, a track's lessons, a lesson marked as completed (the
// progress follows the minutes of completed lessons) and the certificate of a completed track.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString tracks = QStringLiteral("academy_tracks");
const QString lessons = QStringLiteral("academy_lessons");

// Works on its own copy, so the certificate stays in the store, where the certificate route reads
// it.
QJsonObject trackAnswer(QJsonObject track)
{
    track.remove(QStringLiteral("certificate"));
    return track;
}

// Ids are compared as text because the one from the path is text. A track without lessons, or an
// unknown one, gives an empty array.
QJsonArray lessonsOf(const DemoStore& store, const QString& trackId)
{
    QJsonArray found;
    for (const QJsonValue& value : store.all(lessons)) {
        if (DemoStore::idText(value.toObject().value(u"track_id")) == trackId)
            found.append(value);
    }
    return found;
}

// Weighted by minutes, so a long track can stand at 99 % with one short lesson left.
int progressOf(const QJsonArray& trackLessons)
{
    qint64 total = 0;
    qint64 done = 0;
    for (const QJsonValue& value : trackLessons) {
        // A lesson with no duration, or with zero, counts as one minute. So the total is above
        // zero whenever there are lessons, and finishing such a lesson still moves the progress.
        const qint64 minutes = std::max<qint64>(value.toObject().value(u"duration_min").toInteger(), 1);
        total += minutes;
        done += value.toObject().value(u"completed").toBool() ? minutes : 0;
    }
    // Integer division rounds down, so 100 is reached only when every lesson is done: 199 of 200
    // minutes gives 99. A track without lessons stands at 0 and is never completed.
    return total == 0 ? 0 : int(done * 100 / total);
}

// Counts again from all the stored lessons instead of adding to the old figure, so completing the
// same lesson twice changes nothing.
void recomputeTrack(DemoStore& store, const QString& trackId)
{
    const auto track = store.find(tracks, trackId);
    if (!track)
        return;
    const int progress = progressOf(lessonsOf(store, trackId));
    QJsonObject changes { { "progress_pct", progress } };
    // The certificate is issued once: a later completion finds it on the track and keeps its
    // number and dates. The number joins the first four characters of the current time's text and
    // the track id in capitals.
    if (progress == 100 && !track->contains(u"certificate")) {
        const QString now = store.clock().nowText();
        changes.insert("completed_at", now);
        changes.insert("certificate",
            QJsonObject { { "certificate_number", QStringLiteral("ORV-%1-%2").arg(now.left(4), trackId.toUpper()) },
                { "issued_at", now } });
    }
    store.update(tracks, trackId, changes);
}

} // namespace

void registerAcademyRoutes(DevContext& context)
{
    // The handlers keep a reference to the store after this function returns, so the store must
    // outlive them.
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/academy/tracks", [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray answer;
        for (const QJsonValue& track : store.all(tracks))
            answer.append(trackAnswer(track.toObject()));
        return FakeAnswer::json(QJsonObject { { "tracks", answer } });
    });
    context.onAuthed("GET", "/v1/academy/tracks/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
        const QString id = request.params.value("id");
        const auto track = store.find(tracks, id);
        // An unknown track is answered with an empty lesson list and no "track", unlike the
        // certificate route, which answers not found.
        if (!track)
            return FakeAnswer::json(QJsonObject { { "lessons", QJsonArray() } });
        return FakeAnswer::json(QJsonObject { { "track", trackAnswer(*track) }, { "lessons", lessonsOf(store, id) } });
    });
    context.onAuthed(
        "GET", "/v1/academy/tracks/{id}/certificate", [&store](const RecordedRequest& request, const QJsonObject&) {
            const auto track = store.find(tracks, request.params.value("id"));
            // A track that was never completed has no certificate object and is answered like an
            // unknown track.
            if (!track || !track->value(u"certificate").isObject())
                return DevContext::notFound();
            return FakeAnswer::json(QJsonObject { { "data", track->value(u"certificate") } });
        });
    context.onAuthed(
        "POST", "/v1/academy/lessons/{id}/complete", [&store](const RecordedRequest& request, const QJsonObject&) {
            // The lesson must be stored before the track is recomputed, because the progress is
            // read back from the store. The answer carries only the lesson, so a client has to
            // read the track again to see its new progress.
            const auto lesson
                = store.update(lessons, request.params.value("id"), QJsonObject { { "completed", true } });
            if (!lesson)
                return DevContext::notFound();
            recomputeTrack(store, DemoStore::idText(lesson->value(u"track_id")));
            return FakeAnswer::json(QJsonObject { { "lesson", *lesson } });
        });
}

} // namespace oravela::dev
