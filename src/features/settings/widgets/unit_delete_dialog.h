#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/settings/widgets/unit_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// Deletes a unit once its name is typed again (letter case and blanks aside). The service decides whether
// the unit may go (one with appointments, patients, entries or stock movements may not): its refusal shows
// and the dialog stays open; it closes only once the unit is gone and the session's units are refreshed.
class UnitDeleteDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the service's reply as a QJsonObject.
    static inline const QString dialogKey = QStringLiteral("unit_delete");

    UnitDeleteDialog(QWidget* context, QJsonObject unit);
    ~UnitDeleteDialog() override;

    QLineEdit* confirmation() const { return m_confirmation; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    std::shared_ptr<QJsonObject> savedReply() const { return m_reply; }
    // Set once a deletion's answer was lost: the unit may be gone even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void remove();

    QJsonObject m_unit;
    QString m_name;
    std::shared_ptr<QJsonObject> m_reply = std::make_shared<QJsonObject>();
    QLineEdit* m_confirmation = nullptr;
    QPushButton* m_deleteButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Shows the dialog without blocking: the service's reply once the unit was deleted; else whether it may be
// gone all the same (as the unit form's end).
QCoro::Task<UnitFormEnd> showUnitDeleteDialog(QWidget* context, QJsonObject unit);

} // namespace oravela
