#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QColor>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace oravela {

struct PatientAlerts;

// "Avisos do paciente": what about the patient needs attention, each with the way to the tab that handles
// it. Loads once when it opens; a source that fails is said so, with a retry. Closes with the place to go
// ("financeiro", "exames" or "formularios") when the user follows an alert.
class PatientAlertsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patient_alerts");

    PatientAlertsDialog(QWidget* context, QString patientId);

private:
    void load();
    void showAlerts(const PatientAlerts& alerts);
    void fillAlerts(const PatientAlerts& alerts);
    // What could not be read, with the way to try again.
    void addFailure(bool nothingRead);
    void addBlock(
        const QString& icon, const QColor& color, const QString& text, const QString& action, const QString& target);

    QString m_patientId;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_loading = nullptr;
};

// Shows the dialog; the place to go once it closed, none when it was just closed.
QCoro::Task<std::optional<QString>> showPatientAlertsDialog(QWidget* context, QString patientId);

} // namespace oravela
