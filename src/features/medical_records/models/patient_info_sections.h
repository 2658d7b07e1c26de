#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

struct PatientInfoRow
{
    QString label;
    QString value;
};

// A titled group of the registration details; only groups with a value are listed.
struct PatientInfoSection
{
    QString title;
    QList<PatientInfoRow> rows;
};

// A value of the patient map as stored, trimmed; none when it is empty.
std::optional<QString> patientInfoText(const QJsonObject& patient, QStringView key);
// "dd/MM/yyyy · <age>" for a birth date (never moved by a zone), or the stored text when it is no date.
std::optional<QString> patientBirthInfo(const QJsonObject& patient, const QDate& today);
// Street and number, complement, neighbourhood, city and state, joined with " · ".
std::optional<QString> patientAddress(const QJsonObject& patient);
// Eight digits as "00000-000"; anything else as stored.
std::optional<QString> patientCep(const QJsonObject& patient);
QList<PatientInfoSection> patientInfoSections(const QJsonObject& patient, const QDate& today);

} // namespace oravela
