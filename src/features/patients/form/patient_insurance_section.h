#pragma once

#include "features/patients/form/patient_form_section.h"

#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class AppSelectField;
class PatientFieldSettings;
class PatientTextField;
class PatientYesNoQuestion;
struct PatientFormValues;

// "Convênio": whether the patient has a plan, the insurer (a free name under "Outros") and the card.
class PatientInsuranceSection : public PatientFormSection
{
    Q_OBJECT

public:
    PatientInsuranceSection(const PatientFieldSettings* settings, QWidget* parent);

    void applySettings(const PatientFieldSettings& settings);
    void setOptions(const QStringList& options);
    // The entry that opens the clinic's lists; disabled without the right.
    void setManage(std::function<void()> onManage, bool enabled);
    void write(const PatientFormValues& values);
    void read(PatientFormValues& values) const;

    QLineEdit* otherName() const;
    QLineEdit* cardNumber() const;

private:
    void updateShownFields();

    PatientYesNoQuestion* m_question;
    QWidget* m_insurerBlock;
    AppSelectField* m_insurer;
    PatientTextField* m_other;
    PatientTextField* m_card;
    QWidget* m_details;
    std::optional<QString> m_selected;
    bool m_insurerVisible = true;
};

} // namespace oravela
