#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// "Motivos de perda da clínica": the clinic's loss reasons as text, one a line. Saving sends the cleaned list
// and closes once the service took it; a list past the limits or a refused save stays, with its message
// under the field and the typed text.
class CrmLossReasonsEditor : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmLossReasons");

    CrmLossReasonsEditor(QWidget* context, const QStringList& reasons);

    QPlainTextEdit* reasonsField() const { return m_reasons; }
    // The message under the field; empty when none shows.
    QString errorText() const;

private:
    void save();
    void showError(const QString& text);

    QPlainTextEdit* m_reasons;
    QLabel* m_error;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
};

// Edits the clinic's loss reasons starting from `reasons`; returns when the editor closes, saved or not.
QCoro::Task<> editCrmLossReasons(QWidget* context, QStringList reasons);

} // namespace oravela
