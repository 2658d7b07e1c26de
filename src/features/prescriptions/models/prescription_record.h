#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

// What the list and its actions read of a prescription as the service returns it.
// Signed: "signed", or it has its counterpart in the outside prescribing service (Memed).
bool isPrescriptionSigned(const QJsonObject& prescription);
// Written in Memed.
bool isFromMemed(const QJsonObject& prescription);
// Written here and authenticated in Memed afterwards.
bool isAuthenticatedInMemed(const QJsonObject& prescription);
bool isControlledPrescription(const QJsonObject& prescription);
std::optional<QString> prescriptionId(const QJsonObject& prescription);

// Its own title; else "Prescrição", the only medication's name, or "Amoxicilina (+2)".
QString prescriptionTitle(const QJsonObject& prescription);
// `prescription_date` as a day; none when missing or not a date.
std::optional<QDate> prescriptionDate(const QJsonObject& prescription);

// The plain text put on the clipboard: "• Name: dosage · frequency · duration" lines, then the
// instructions under "Instruções:" (unless they already start with that word).
QString prescriptionCopyText(const QJsonObject& prescription);

enum class PrescriptionBadgeTone { neutral, info, success, gold, danger };
struct PrescriptionBadge
{
    QString label;
    PrescriptionBadgeTone tone;
    bool operator==(const PrescriptionBadge&) const = default;
};
// The type ("Controlado"/"Simples"), where it was written (Memed), and its signature state.
QList<PrescriptionBadge> prescriptionBadges(const QJsonObject& prescription);

// "dd/MM/yyyy · HH:mm · Por <prescriber> · digitado por <author>", the parts present; the creation time
// on the clinic's clock.
QString prescriptionMetaLine(const QJsonObject& prescription, const ClinicClock& clock);
QStringList prescriptionTagNames(const QJsonObject& prescription);

// The texts of a medication map among name, dosage, frequency and duration (values that are not texts
// skipped).
QString medicationLineText(const QJsonObject& medication, QStringView key);

} // namespace oravela
