/*
 * Serves a flat list of patients to a Qt view. setPatients works out each row's texts once and
 * stores them beside the patient's JSON, and data then only picks the stored value for the
 * requested role. Because masking is applied at that point, a changed maskCpf takes effect only
 * with another setPatients call.
 */
#include "features/patients/models/patient_result_model.h"

#include "features/patients/utils/patient_options.h"

namespace oravela {

PatientResultModel::PatientResultModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void PatientResultModel::setPatients(JsonList patients, bool maskCpf)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(patients.size());
    for (QJsonObject& patient : patients) {
        Row row;
        row.name = patientName(patient);
        row.subtitle = patientSubtitle(patient, maskCpf).value_or(QString());
        row.photo = patient.value(u"photo_url").toString();
        // Must come last: the texts above are read from patient, which is moved from here.
        row.patient = std::move(patient);
        m_rows.append(std::move(row));
    }
    endResetModel();
}

// A valid parent means a row, and rows have no children in a list model.
int PatientResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant PatientResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case SubtitleRole:
        return row.subtitle;
    case PhotoRole:
        return row.photo;
    case RecordRole:
        return row.patient;
    default:
        return {};
    }
}

QString PatientResultModel::patientName(const QJsonObject& patient)
{
    const QJsonValue name = patient.value(u"full_name");
    // A missing, non-text or empty name becomes "Paciente".
    return name.isString() && !name.toString().isEmpty() ? name.toString() : QStringLiteral("Paciente");
}

} // namespace oravela

#include "moc_patient_result_model.cpp"
