#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;

namespace oravela {

class BusySpinner;
class PatientFieldPair;
class PostcodeAutofill;
class PatientFieldSettings;
class PatientTextField;

// CEP, number, street, complement, neighbourhood, city and state, filled from the postcode lookup as soon
// as the CEP has eight digits, by the postcode rule every address block shares (PostcodeAutofill).
class PatientAddressBlock : public QWidget
{
    Q_OBJECT

public:
    // `governed`: the patient's own address, whose fields follow the clinic's settings and show a
    // spinner while looking up; otherwise plain fields with a silent lookup.
    PatientAddressBlock(bool governed, const PatientFieldSettings* settings, QWidget* parent);

    QLineEdit* cep() const;
    QLineEdit* number() const;
    QLineEdit* street() const;
    QLineEdit* complement() const;
    QLineEdit* neighborhood() const;
    QLineEdit* city() const;
    QLineEdit* state() const;
    QList<QObject*> textFields() const;
    // Names each line edit `prefix` + its key ("cep", "street"…), for a block whose fields follow no settings.
    void nameFields(const QString& prefix);
    // Puts a stored CEP into the field without looking it up.
    void setStoredCep(const QString& text);
    bool isLookingUp() const;

    void setWide(bool wide);
    void applySettings(const PatientFieldSettings& settings);

Q_SIGNALS:
    void lookupFailed(const QString& message);

private:
    PatientTextField* addField(const QString& label, const QString& key, const QString& requiredMessage, QWidget* row);

    bool m_governed;
    const PatientFieldSettings* m_settings;
    QList<PatientTextField*> m_fields;
    QList<PatientFieldPair*> m_pairs;
    BusySpinner* m_spinner = nullptr;
    PostcodeAutofill* m_postcode = nullptr;
};

} // namespace oravela
