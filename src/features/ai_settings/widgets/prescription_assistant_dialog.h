#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class QButtonGroup;
class QPlainTextEdit;

namespace oravela {

class AppSwitch;
class SaveAction;

// How the dialog ended: the settings the service saved, or none; unconfirmed when it was left after a save
// whose answer was lost, so the settings may be stored all the same.
struct PrescriptionAssistantDialogEnd
{
    std::optional<QJsonObject> saved;
    bool unconfirmed = false;
};

// "Configurar a IA": the scopes, sources and ready requests of the prescription assistant. With
// "settings.write" it saves to the service itself and closes once the service stored the settings; without
// it everything is shown read-only with "Fechar".
class PrescriptionAssistantDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("prescriptionAssistantConfig");

    PrescriptionAssistantDialog(QWidget* context, const QJsonObject& settings, bool canEdit);

    static QCoro::Task<PrescriptionAssistantDialogEnd> show(QWidget* context, QJsonObject settings, bool canEdit);

    QJsonObject chosen() const;
    QPlainTextEdit* promptsEdit() const { return m_prompts; }
    const QList<AppSwitch*>& sourceSwitches() const { return m_sources; }

private:
    QWidget* scopeGroup(const QString& heading, const QList<std::pair<QString, QString>>& options,
        const QString& current, QButtonGroup*& group, const QString& namePrefix);
    void save();

    bool m_canEdit;
    // The settings as shown on opening: a save sends only what differs from them.
    QJsonObject m_opened;
    QButtonGroup* m_patientScope = nullptr;
    QButtonGroup* m_prescriberScope = nullptr;
    QList<AppSwitch*> m_sources;
    QPlainTextEdit* m_prompts = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
