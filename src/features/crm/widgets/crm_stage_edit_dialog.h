#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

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

private:
    void save();

    QString m_stageId;
    QLineEdit* m_name;
    AppColorPickerField* m_color;
    QString m_openedColor;
    SaveAction* m_saveAction;
};

// True once the stage was changed.
QCoro::Task<bool> showCrmStageEditDialog(QWidget* context, QJsonObject stage);

} // namespace oravela
