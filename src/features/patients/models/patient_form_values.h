#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The financial responsible as typed in the form.
struct PatientResponsibleValues
{
    QString name;
    QString relationship;
    QString document;
    QString phone;
    QString email;
    QString cep;
    QString street;
    QString number;
    QString complement;
    QString neighborhood;
    QString city;
    QString state;
};

// Everything the patient form holds, as texts and choices, without widgets: what a loaded record fills
// and what the saved payload is built from.
struct PatientFormValues
{
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString whatsapp;
    QString document;
    QString rg;
    QString birthDate; // as typed, dd/MM/yyyy
    QString motherName;
    QString cep;
    QString street;
    QString number;
    QString complement;
    QString neighborhood;
    QString city;
    QString state;
    QString otherInsuranceName;
    QString insuranceCardNumber;
    QString allergies;
    QString medicationsInUse;
    QString importantNotes;
    QString referralNote;

    std::optional<QString> bloodType;
    std::optional<QString> gender;
    std::optional<QString> howFound;
    QString status = QStringLiteral("Ativo");
    std::optional<QString> selectedInsurance;
    std::optional<QString> referralType;
    std::optional<QString> referralPartnershipId;
    std::optional<QJsonObject> referralPatient;
    std::optional<qint64> responsibleUserId;
    QString phoneCountryCode = QStringLiteral("+55");
    QString whatsappCountryCode = QStringLiteral("+55");
    QStringList tags;

    // The patient's answer on the use of AI; none while neither the record nor the user gave one, and then the
    // switch shows "off" and nothing is sent.
    std::optional<bool> aiAllowed;
    bool hasFinancialResponsible = false;
    bool responsibleSameAddress = true;
    bool hasInsurance = false;
    bool sameWhatsapp = false;
    // A stored responsible the form does not show (it has no name): left out of the payload so the
    // service keeps it.
    bool keepsStoredResponsible = false;
    PatientResponsibleValues responsible;

    QString notes; // stored HTML or plain text as loaded
    std::optional<QString> notesHtml; // what is saved: HTML, none when the editor is empty
    QJsonObject customValues;
    std::optional<QString> storedPhotoUrl;
    QStringList piiHidden;
};

} // namespace oravela
