#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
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
    // Set when a save's answer was lost: the mapping may be stored even if the user then cancels.
    std::shared_ptr<bool> lostAnswer() const { return m_lost; }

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
    // What the last save sent, until the service answered: the same again keeps its key, an edited one does not.
    QJsonObject m_lastSent;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

// True once a mapping was created or changed, or when it may have been (an answer lost).
QCoro::Task<bool> showMetaPageMappingDialog(QWidget* context, std::optional<QJsonObject> existing);

} // namespace oravela
