#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// A link record without a patient is the survey's general link.
bool isGeneralNpsLink(const QJsonObject& link);

QString npsWhatsappMessage(const QJsonObject& link);

// The patient's number in international form (country code, "+55" when missing, then the phone, digits
// only); none without a patient or without a digit in the phone.
std::optional<QString> npsPatientPhoneNumber(const QJsonObject& link);

// The click-to-chat address of the link: to the patient's number when there is one.
QString npsWhatsappAddress(const QJsonObject& link);

} // namespace oravela
