/*
 * Declares the form section that holds the governed address block and moves its contents to and
 * from the form values.
 */
#pragma once

#include "features/patients/form/patient_form_section.h"

namespace oravela {

class PatientAddressBlock;
class PatientFieldSettings;
struct PatientFormValues;

// "Endereço": the patient's address, started from the CEP.
class PatientAddressSection : public PatientFormSection
{
    Q_OBJECT

public:
    PatientAddressSection(const PatientFieldSettings* settings, QWidget* parent);

    PatientAddressBlock* block() const { return m_block; }
    void applySettings(const PatientFieldSettings& settings);
    void write(const PatientFormValues& values);
    void read(PatientFormValues& values) const;

private:
    // Created in the constructor with this section as parent, so Qt deletes it and callers of
    // block() must not.
    PatientAddressBlock* m_block;
};

} // namespace oravela
