/*
 * Reads a patient's tags, builds the choices for editing them and switches one tag on or off. The
 * functions share no state: each returns a new list, and the caller keeps the selection.
 */
#include "features/patients/models/patient_tags.h"

#include <QJsonArray>

namespace oravela::PatientTags {

QStringList of(const QJsonObject& patient)
{
    QStringList tags;
    for (const QJsonValue& tag : patient.value(u"tags").toArray()) {
        if (tag.isString())
            tags.append(tag.toString());
    }
    return tags;
}

QStringList candidates(const QStringList& available, const QStringList& own)
{
    QStringList all { QStringLiteral("VIP"), QStringLiteral("Retorno Agendado"),
        QStringLiteral("Tratamento em Andamento"), QStringLiteral("Inadimplente") };
    for (const QStringList* source : { &available, &own }) {
        for (const QString& tag : *source) {
            // The comparison is case-sensitive, so "vip" is listed beside "VIP".
            if (!tag.isEmpty() && !all.contains(tag))
                all.append(tag);
        }
    }
    return all;
}

QStringList toggled(QStringList selection, const QString& tag)
{
    if (selection.contains(tag))
        selection.removeAll(tag);
    else
        selection.append(tag);
    return selection;
}

} // namespace oravela::PatientTags
