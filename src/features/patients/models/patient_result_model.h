#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>

namespace oravela {

// The patients a picker lists, one row each: the name, the subtitle (CPF masked unless allowed) and the
// photo address read once when the list is set.
class PatientResultModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        PhotoRole,
        // The whole patient map (QJsonObject).
        RecordRole,
    };

    explicit PatientResultModel(QObject* parent = nullptr);

    void setPatients(JsonList patients, bool maskCpf);
    const QJsonObject& patient(int row) const { return m_rows.at(row).patient; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The name a row shows for a patient map.
    static QString patientName(const QJsonObject& patient);

private:
    struct Row
    {
        QJsonObject patient;
        QString name;
        QString subtitle;
        QString photo;
    };

    QList<Row> m_rows;
};

} // namespace oravela
