#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/convenios/models/tiss_guide_form.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppDateField;
class AppSelectField;
class SaveAction;

// "Senha e guia": the fields reception fills on an appointment's TISS guide, SP/SADT ones included where the
// guide is of that type. The save carries only the fields that differ from the guide; the answer is the
// guide as stored, or nothing when the dialog closed unsaved.
class TissGuideDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the saved guide (QJsonObject).
    static inline const QString dialogKey = QStringLiteral("tiss_guide");

    TissGuideDialog(QWidget* context, QString appointmentId, QJsonObject guide, bool readOnly);
    ~TissGuideDialog() override;

    const TissGuideFormState& state() const { return m_state; }
    QJsonObject payload() const { return tissGuidePayload(m_guide, m_state); }
    AppSelectField* reasonField() const { return m_reason; }
    AppSelectField* careTypeField() const { return m_careType; }
    AppSelectField* consultationTypeField() const { return m_consultationType; }
    // Set once a save's answer was lost: the guide may be stored though the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void buildHeader();
    void buildFields();
    QLineEdit* textField(const QString& label, const QString& text, int limit, const QString& name, QString& into);
    AppDateField* dateField(const QString& label, QDate value, const QString& name, QDate& into);
    AppSelectField* codeField(const QString& label, const QList<TissCodeChoice>& choices,
        const std::optional<QString>& value, const QString& name);
    void showToken();
    void showCareType();
    void save();

    QString m_appointmentId;
    QJsonObject m_guide;
    bool m_readOnly;
    TissGuideFormState m_state;
    AppSelectField* m_reason = nullptr;
    AppSelectField* m_careType = nullptr;
    AppSelectField* m_consultationType = nullptr;
    QList<QWidget*> m_inputs;
    SaveAction* m_saveAction = nullptr;
};

// How the guide dialog ended: the guide as saved, or none; `unconfirmed` when it was left after a save whose
// answer was lost, so the opener reads the guide again without telling it saved.
struct TissGuideDialogEnd
{
    std::optional<QJsonObject> saved;
    bool unconfirmed = false;
};

// Shows the dialog without blocking.
QCoro::Task<TissGuideDialogEnd> showTissGuideDialog(
    QWidget* context, QString appointmentId, QJsonObject guide, bool readOnly);

} // namespace oravela
