/*
 * Exposes a patient's timeline events to Qt views as a flat, read-only list. The model keeps the
 * list it is given in the same order and works out the text for each role on request, so filtering
 * and sorting have to happen before setEvents.
 */
#include "features/patient_record/models/patient_timeline_model.h"

#include "core/time/service_instant.h"
#include "features/patient_record/models/patient_timeline_filter.h"

namespace oravela {

void PatientTimelineModel::setEvents(JsonList events)
{
    // The swap must stay between the begin and end calls, which tell views to drop their old
    // indexes.
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

int PatientTimelineModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent must report 0.
    return parent.isValid() ? 0 : int(m_events.size());
}

QVariant PatientTimelineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_events.size())
        return {};
    const QJsonObject& event = m_events.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return event.value(u"title").toString();
    case DescriptionRole:
        return event.value(u"description").toString();
    case CaptionsRole:
        return captionsOf(event);
    case TypeRole:
        return event.value(u"event_type").toString();
    case RecordRole:
        // Hands over the whole event, for uses that need more than the single texts.
        return event;
    default:
        return {};
    }
}

QStringList PatientTimelineModel::captionsOf(const QJsonObject& event)
{
    // Holds zero to two captions, so a lone caption may be the date or the author.
    QStringList captions;
    if (const std::optional<QDateTime> at = serviceClinicTime(event.value(u"created_at")))
        captions.append(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (event.value(u"user").isObject())
        captions.append(QStringLiteral("Por ") + event.value(u"user").toObject().value(u"name").toString());
    return captions;
}

} // namespace oravela

#include "moc_patient_timeline_model.cpp"
