/*
 * Turns the JSON of tracks, lessons and certificates into the short texts and badge tones the
 * academy screens show. The functions keep no state, and the percent is read in one place,
 * academyProgress, which the track badge also uses.
 */
#include "features/academy/models/academy_labels.h"

#include "core/time/service_instant.h"

namespace oravela {

int academyProgress(const QJsonObject& track)
{
    // Clamped as a 64-bit value before narrowing to int, so 140 gives 100, -5 gives 0 and a huge
    // number cannot wrap.
    return int(std::clamp<qint64>(readInt(track, u"progress_pct"), 0, 100));
}

AcademyBadge academyTrackBadge(const QJsonObject& track)
{
    const QJsonValue completed = track.value(u"completed_at");
    // Tested before the percent: a track with a completion value and 40 % still reads as
    // completed.
    if (!completed.isUndefined() && !completed.isNull())
        return { QStringLiteral("Concluída"), BadgeTone::success };
    const int progress = academyProgress(track);
    if (progress < 1)
        return { QStringLiteral("Não iniciada"), BadgeTone::neutral };
    return { QStringLiteral("%1%").arg(progress), BadgeTone::gold };
}

QString academyLessonCountText(qint64 count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("aula") : QStringLiteral("aulas"));
}

QString academyCompletedText(const JsonList& lessons)
{
    qsizetype done = 0;
    for (const QJsonObject& lesson : lessons)
        done += lesson.value(u"completed") == QJsonValue(true) ? 1 : 0;
    return QStringLiteral("%1 de %2 aulas concluídas").arg(done).arg(lessons.size());
}

QString academyIssuedText(const QJsonObject& certificate)
{
    const std::optional<QDate> day = serviceClinicDay(certificate.value(u"issued_at"));
    return day ? QStringLiteral("Emitido em ") + day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace oravela
