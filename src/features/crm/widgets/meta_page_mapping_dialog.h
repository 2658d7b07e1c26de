#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class AppSwitch;
class SaveAction;

// Links a Facebook or Instagram page to the CRM ("Vincular página Meta") or edits a linked one ("Editar página
// Meta"): its Page ID (digits, fixed once linked), name, platform, a page access token typed hidden and the
// active switch. Closes with true once the service saved the mapping; a refusal keeps everything typed.
class MetaPageMappingDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("metaPageMapping");

    MetaPageMappingDialog(QWidget* context, std::optional<QJsonObject> existing);

    QLineEdit* pageIdField() const { return m_pageId; }
    QLineEdit* pageNameField() const { return m_pageName; }
    QLineEdit* tokenField() const { return m_token; }
    AppSelectField* platformSelect() const { return m_platform; }
    AppSwitch* activeSwitch() const { return m_active; }

private:
    void save();

    std::optional<QJsonObject> m_existing;
    QLineEdit* m_pageId;
    QLineEdit* m_pageName;
    AppSelectField* m_platform;
    QLineEdit* m_token;
    AppSwitch* m_active;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
};

// True once a mapping was created or changed.
QCoro::Task<bool> showMetaPageMappingDialog(QWidget* context, std::optional<QJsonObject> existing);

} // namespace oravela
