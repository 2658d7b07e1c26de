#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class AppColorPickerField;
class SaveAction;

// "Nova etiqueta" / "Editar etiqueta": the name and the colour, saved before the dialog closes with true.
class CrmTagFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmTagForm");

    CrmTagFormDialog(QWidget* context, std::optional<QJsonObject> editing);

    QLineEdit* nameField() const { return m_name; }
    AppColorPickerField* colorField() const { return m_color; }
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();

    std::optional<QJsonObject> m_editing;
    QLineEdit* m_name;
    AppColorPickerField* m_color;
    SaveAction* m_saveAction;
};

} // namespace oravela
