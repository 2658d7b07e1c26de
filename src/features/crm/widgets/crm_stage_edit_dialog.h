#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;

namespace oravela {

class AppColorPickerField;
class SaveAction;

// "Editar estágio" of the lead funnel: the stage's name and colour ("#6366f1" for a stage without one),
// sent from the dialog, which closes only once the service stored them.
class CrmStageEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    CrmStageEditDialog(QWidget* context, const QJsonObject& stage);

    QLineEdit* nameField() const { return m_name; }
    AppColorPickerField* colorField() const { return m_color; }
    // Set when a save's answer was lost: the stage may be changed even if the user then cancels.
    std::shared_ptr<bool> lostAnswer() const { return m_lost; }

private:
    void save();

    QString m_stageId;
    QLineEdit* m_name;
    AppColorPickerField* m_color;
    QString m_openedColor;
    SaveAction* m_saveAction;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// True once the stage was changed, or when it may have been (an answer lost).
QCoro::Task<bool> showCrmStageEditDialog(QWidget* context, QJsonObject stage);

} // namespace oravela
