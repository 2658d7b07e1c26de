#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/convenios/models/health_insurer_form_rules.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class SaveAction;
class TissSearchField;

// Creates or edits one insurer. An ANS operator is found in the ANS list, which fills its name, registry and
// CNPJ, and has its registry, billing channel and TISS version; the other kinds have none of these. Closes with
// true once the service saved it.
class HealthInsurerFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("health_insurer_form");

    HealthInsurerFormDialog(QWidget* context, std::optional<QJsonObject> insurer);
    ~HealthInsurerFormDialog() override;

    HealthInsurerFormValues values() const;
    // The body that "Salvar" would send now.
    QJsonObject payload() const { return healthInsurerPayload(values()); }
    void applyOperator(const QJsonObject& ansOperator);
    TissSearchField* operatorSearch() const { return m_operatorSearch; }
    // Set once a save's answer was lost: the record may be stored even if the form is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    AppFieldFrame* textField(const QString& label, const QString& text, const QString& name, QLineEdit*& edit);
    AppFieldFrame* numberField(const QString& label, const QString& text, int minimum, int maximum, const QString& name,
        const QString& helper = {});
    AppSelectField* choiceField(const QString& label, const QList<std::pair<QString, QString>>& choices,
        const QString& value, const QString& name);
    void buildFields(const HealthInsurerFormValues& start);
    void showKind();
    void save();

    std::optional<QJsonObject> m_insurer;
    // The insurer as the dialog opened: an edit sends only what differs from it.
    QJsonObject m_opened;
    QString m_kind;
    QString m_channel;
    QString m_version;
    AppSelectField* m_kindField = nullptr;
    TissSearchField* m_operatorSearch = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_registry = nullptr;
    QLineEdit* m_cnpj = nullptr;
    QLineEdit* m_providerCode = nullptr;
    AppSelectField* m_channelField = nullptr;
    AppSelectField* m_versionField = nullptr;
    QLineEdit* m_dayFrom = nullptr;
    QLineEdit* m_dayTo = nullptr;
    QLineEdit* m_paymentTerm = nullptr;
    QLineEdit* m_authorizationValidity = nullptr;
    QLineEdit* m_returnWindow = nullptr;
    QLineEdit* m_cardMask = nullptr;
    QLineEdit* m_portal = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    AppSwitch* m_active = nullptr;
    QList<QWidget*> m_ansOnly;
    SaveAction* m_saveAction = nullptr;
};

// Shows the dialog without blocking; unconfirmed when left after a save whose answer was lost (the insurer may
// be stored: read the list again, say nothing saved).
QCoro::Task<FormDialogEnd> showHealthInsurerFormDialog(QWidget* context, std::optional<QJsonObject> insurer);

} // namespace oravela
