#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>

namespace oravela {

// The timeline events shown, one row each: the title, the description, the captions under them (when, on
// the clinic clock, and by whom) and the event's type.
class PatientTimelineModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        DescriptionRole = Qt::UserRole + 1,
        // QStringList.
        CaptionsRole,
        TypeRole,
        // The whole event (QJsonObject).
        RecordRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setEvents(JsonList events);
    const QJsonObject& event(int row) const { return m_events.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QStringList captionsOf(const QJsonObject& event);

private:
    JsonList m_events;
};

} // namespace oravela
