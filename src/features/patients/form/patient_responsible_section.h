#pragma once

#include "features/patients/form/patient_form_section.h"

class QCheckBox;
class QLineEdit;

namespace oravela {

class PatientAddressBlock;
class PatientTextField;
class PatientYesNoQuestion;
struct PatientFormValues;

// "Responsável financeiro": who pays for the patient, with an address of their own unless it is the
// patient's. Not governed by the clinic's field settings.
class PatientResponsibleSection : public PatientFormSection
{
    Q_OBJECT

public:
    explicit PatientResponsibleSection(QWidget* parent);

    void write(const PatientFormValues& values);
    void read(PatientFormValues& values) const;
    QList<QObject*> textFields() const;

    QLineEdit* name() const;

private:
    void updateShownFields();

    PatientYesNoQuestion* m_question;
    QWidget* m_details;
    PatientTextField* m_name;
    PatientTextField* m_relationship;
    PatientTextField* m_document;
    PatientTextField* m_phone;
    PatientTextField* m_email;
    QCheckBox* m_sameAddress;
    PatientAddressBlock* m_address;
};

} // namespace oravela
