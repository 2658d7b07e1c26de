#pragma once

#include <QComboBox>

namespace oravela {

// The international dialling code before a phone number. A stored code outside the usual list is added
// as the last choice, so it stays selected.
class PatientCountryCodeSelect : public QComboBox
{
    Q_OBJECT

public:
    explicit PatientCountryCodeSelect(QWidget* parent);

    QString code() const { return currentText(); }
    void setCode(const QString& code);
};

} // namespace oravela
