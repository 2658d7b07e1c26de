/*
 * Declares a form dialog that keeps the certificate as it was opened beside the widgets that edit
 * it. Saving compares the two, so the starting values must stay untouched while the dialog is
 * open.
 */
#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/patient_documents/models/certificate_rows.h"

#include <QJsonObject>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSelectField;
class SaveAction;

// A certificate written or changed: kind, issue day, validity and reason. It saves itself and closes only
// once the service took it.
class CertificateFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("certificateForm");

    CertificateFormDialog(QWidget* context, QString patientId, std::optional<QJsonObject> existing, QDate today);

    // These hand out the live widgets: a value set through them is what the next save reads.
    AppSelectField* kindField() const { return m_kind; }
    AppDateField* dateField() const { return m_date; }
    QLineEdit* validityField() const { return m_validity; }
    QPlainTextEdit* reasonField() const { return m_reason; }

private:
    void save();
    CertificateForm form() const;

    QString m_patientId;
    std::optional<QJsonObject> m_existing;
    // Computed from m_existing in the constructor's initialiser list, so it must stay declared
    // after it.
    CertificateForm m_initial;
    AppSelectField* m_kind = nullptr;
    AppDateField* m_date = nullptr;
    QLineEdit* m_validity = nullptr;
    AppFieldFrame* m_validityFrame = nullptr;
    QPlainTextEdit* m_reason = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
