#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSegmentedBar;
class AppSelectField;
class PatientPickerField;
class SaveAction;
class SorvenaSharePicker;

// A new request on the partner network: a patient referred for a catalogue service (with the chosen exams
// and record entries, once the patient consented) or a material asked for. What the clinic pays is worked
// out while typing. Closes with true once the service created it.
class SorvenaRequestDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("sorvena_request");

    SorvenaRequestDialog(QWidget* context, QJsonObject catalogue);

    // Set once a send's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

    bool isReferral() const { return m_referral; }
    std::optional<qint64> tablePayout() const;
    qint64 payoutCents() const;
    qint64 feeCents() const;
    QString summaryText() const;
    QJsonObject body() const;
    PatientPickerField* patientField() const { return m_patientField; }
    QCheckBox* consentBox() const { return m_consent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildConsent();
    void addKindAndPatient();
    void addRequestFields();
    void addPlaceFields();
    void addMoneyAndTexts();
    void addShares();
    void setKind(bool referral);
    void setPatient(const std::optional<QJsonObject>& patient);
    void loadShares(const QString& patientId);
    void redraw();
    void save();
    QPlainTextEdit* addTextArea(const QString& label, const QString& hint, int maxLines, const QString& required);
    QLineEdit* addLine(const QString& label, const QString& required = {});

    QJsonObject m_catalogue;
    bool m_referral = true;
    std::optional<QJsonObject> m_patient;
    std::optional<QString> m_serviceKey;
    std::optional<QString> m_targetId;

    AppSegmentedBar* m_kind = nullptr;
    AppFieldFrame* m_patientFrame = nullptr;
    PatientPickerField* m_patientField = nullptr;
    AppSelectField* m_service = nullptr;
    AppFieldFrame* m_titleFrame = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_neighborhood = nullptr;
    AppSelectField* m_target = nullptr;
    AppDateField* m_date = nullptr;
    AppFieldFrame* m_payoutFrame = nullptr;
    QLineEdit* m_payout = nullptr;
    QPlainTextEdit* m_indication = nullptr;
    QPlainTextEdit* m_prescription = nullptr;
    SorvenaSharePicker* m_records = nullptr;
    SorvenaSharePicker* m_exams = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_consentRow = nullptr;
    QCheckBox* m_consent = nullptr;
    QLabel* m_consentText = nullptr;
    SaveAction* m_saveAction = nullptr;
};

QCoro::Task<FormDialogEnd> showSorvenaRequestDialog(QWidget* context, QJsonObject catalogue);

} // namespace oravela
