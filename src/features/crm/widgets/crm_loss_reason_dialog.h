#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QStringList>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;

// "Motivo da perda": the clinic's reasons, "Não informar" and "Outro" with the reason typed. Closes with the
// reason (the empty text for "Não informar").
class CrmLossReasonDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the reason text.
    static inline const QString dialogKey = QStringLiteral("crmLossReason");

    CrmLossReasonDialog(QWidget* context, const QStringList& reasons);

    AppSelectField* reasonSelect() const { return m_select; }
    QLineEdit* otherField() const { return m_other; }

private:
    void confirm();

    AppSelectField* m_select;
    QLineEdit* m_other;
    AppFieldFrame* m_otherFrame;
};

} // namespace oravela
