/*
 * Declares the part of the patient form that loads from and saves to a shared PatientFormValues:
 * write() puts the values into the inputs and read() fills the caller's struct from them. The
 * widgets stay private, and callers reach a chosen few through accessors.
 */
#pragma once

#include "core/json/json_read.h"
#include "features/patients/form/patient_form_section.h"

class QCheckBox;
class QLineEdit;

namespace oravela {

class AppSelectField;
class PatientCountryCodeSelect;
class PatientDocumentField;
class PatientFieldSettings;
class PatientPhotoPicker;
class PatientTextField;
struct PatientFormValues;

// "Dados pessoais": who the patient is and how to reach them, plus the doctor who follows them.
class PatientPersonalSection : public PatientFormSection
{
    Q_OBJECT

public:
    PatientPersonalSection(bool newPatient, const PatientFieldSettings* settings, QWidget* parent);

    void applySettings(const PatientFieldSettings& settings);
    void setMembers(const JsonList& members);
    void write(const PatientFormValues& values);
    void read(PatientFormValues& values) const;
    // The text inputs in the order the unsaved-changes guard watches them.
    QList<QObject*> nameAndContactFields() const;

    QLineEdit* firstName() const;
    QLineEdit* lastName() const;
    QLineEdit* rg() const;
    QLineEdit* birthDate() const;
    // Returns null until m_document has been assigned, since the pointer starts as null.
    PatientDocumentField* document() const { return m_document; }
    PatientPhotoPicker* photoPicker() const { return m_photo; }

private:
    void buildNames();
    void buildContact();
    void setSameWhatsapp(bool on);

    PatientPhotoPicker* m_photo = nullptr;
    PatientTextField* m_firstName = nullptr;
    PatientTextField* m_lastName = nullptr;
    PatientDocumentField* m_document = nullptr;
    PatientTextField* m_rg = nullptr;
    PatientTextField* m_birthDate = nullptr;
    AppSelectField* m_gender = nullptr;
    PatientTextField* m_motherName = nullptr;
    PatientTextField* m_phone = nullptr;
    PatientCountryCodeSelect* m_phoneCode = nullptr;
    PatientTextField* m_whatsapp = nullptr;
    PatientCountryCodeSelect* m_whatsappCode = nullptr;
    QWidget* m_whatsappBlock = nullptr;
    QCheckBox* m_sameWhatsapp = nullptr;
    PatientTextField* m_email = nullptr;
    QWidget* m_emailBlock = nullptr;
    AppSelectField* m_responsible = nullptr;
    // Unlike the widget pointers it has no default, so the constructor must set it before anything
    // reads it. The settings can't be changed through it.
    const PatientFieldSettings* m_settings;
    // Being optional, it can tell no code at all from an empty string.
    std::optional<QString> m_genderCode;
    // Starts as +55, so it holds a usable code even before any values are written.
    QString m_storedWhatsappCode = QStringLiteral("+55");
};

} // namespace oravela
