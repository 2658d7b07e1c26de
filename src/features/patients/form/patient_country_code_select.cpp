/*
 * Fills a combo box with common dialling codes and lets a stored code be selected even when it is
 * not among them.
 */
#include "features/patients/form/patient_country_code_select.h"

namespace oravela {

PatientCountryCodeSelect::PatientCountryCodeSelect(QWidget* parent)
    : QComboBox(parent)
{
    addItems({ QStringLiteral("+55"), QStringLiteral("+1"), QStringLiteral("+34"), QStringLiteral("+39"),
        QStringLiteral("+44"), QStringLiteral("+49"), QStringLiteral("+33"), QStringLiteral("+351"),
        QStringLiteral("+54"), QStringLiteral("+81") });
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(0);
    setAccessibleName(QStringLiteral("Código do país"));
    // Drawn inside its phone field: no box or underline of its own.
    setProperty("variant", QStringLiteral("inline"));
}

void PatientCountryCodeSelect::setCode(const QString& code)
{
    // An empty code keeps the current selection, which is "+55" in a new box.
    if (code.isEmpty())
        return;
    // For example "+598" is not found, so it is appended and then selected; setting it again finds
    // the entry and adds no duplicate.
    if (findText(code) < 0)
        addItem(code);
    setCurrentIndex(findText(code));
}

} // namespace oravela

#include "moc_patient_country_code_select.cpp"
