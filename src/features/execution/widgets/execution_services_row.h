#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QPlainTextEdit;

namespace oravela {

class AppIconButton;
class BusySpinner;
class ExecutionForm;

// The services of this visit above the tabs: the appointment's own, those added during the visit (each a
// real appointment booked right after this one) and the justification they need.
class ExecutionServicesRow final : public QWidget
{
    Q_OBJECT

public:
    ExecutionServicesRow(ExecutionForm& form, QJsonObject appointment, JsonList procedures, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    AppIconButton* addButton() const { return m_add; }
    bool showsAddSpinner() const;
    QPlainTextEdit* justificationField() const { return m_justification; }
    void showTexts();

    QCoro::Task<> addService();
    QCoro::Task<> removeService(QJsonObject extra);
    // Cancels every added service (the user closed without executing).
    QCoro::Task<> removeAll();

Q_SIGNALS:
    void extrasChanged();
    void edited();

private:
    QWidget* buildBand();
    void rebuildChips();
    QCoro::Task<std::pair<std::optional<QString>, QString>> coveringPlan(QString patientId, QJsonValue procedureId);

    ExecutionForm& m_form;
    QJsonObject m_appointment;
    JsonList m_procedures;
    QWidget* m_chips;
    QHBoxLayout* m_chipLayout;
    AppIconButton* m_add;
    BusySpinner* m_addSpinner = nullptr;
    QWidget* m_justificationBox;
    QPlainTextEdit* m_justification;
    RetriedWrite<QJsonObject> m_creates;
    bool m_adding = false;
    bool m_submitting = false;
};

} // namespace oravela
