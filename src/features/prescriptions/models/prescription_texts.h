#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// A stored prescription as plain text: its free text when it has one, else one line per medication
// ("Dipirona: 500mg · 6/6h").
QString recentPrescriptionText(const QJsonObject& prescription);
// "03/05/2024 · Controle especial · Por Dra. Ana", the parts present.
QString recentPrescriptionSubtitle(const QJsonObject& prescription);

// The allergy banner's second line, naming each match (with the allergy it contains when the names differ).
QString allergyHitsText(const JsonList& hits);

// The signed PDF of a signing answer (`signed_pdf_base64`, standard base64); none when it is absent,
// empty or not valid base64.
std::optional<QByteArray> signedPdfOf(const QJsonObject& reply);

// The lines under a dispensation's pharmacy: the pharmacist, when it was dispensed (clinic time,
// "dd/MM/yyyy HH:mm") and the notes, each only when present.
QStringList dispensationDetailLines(const QJsonObject& dispensation, const ClinicClock& clock);

} // namespace oravela
