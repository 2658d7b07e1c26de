#pragma once

#include "features/fiscal/models/fiscal_settings.h"

#include <QJsonObject>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// What the emit dialog shows before anything is issued.
struct NfseEmitSetup
{
    // The patient's record; a record that could not be read stands as "Paciente" with its id.
    std::optional<QJsonObject> patient;
    QList<EmissorSummary> emissores;
    // Set when the emitters could not be read: the dialog then issues nothing until they have loaded.
    QString emissoresError;
};

// Both requests start together and are awaited together.
QCoro::Task<NfseEmitSetup> loadNfseEmitSetup(std::optional<QString> patientId);

} // namespace oravela
