#pragma once

#include "core/json/json_read.h"
#include "core/widgets/buttons/contract_variable_button.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/terms_settings/models/legal_concierge_config.h"

#include <QMetaType>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QPlainTextEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class ConciergeChargesBlock;
struct ConciergeChargesSetup;

// The texts of the concierge dialog for one kind of use: the contract signing's by default; the marketing
// forms give theirs (without the channel choice).
struct ConciergeDialogCopy
{
    QString title;
    QString description;
    QString messageHint;
    QString messageNote;
    QString followUpDescription;
    QString waitLabel;
    QString waitAction;
    QString taskToggleLabel;
    QString taskDescription;
    QString taskTitleHint;
    QList<TextVariable> variables;
    bool showChannels = true;

    static const ConciergeDialogCopy& contractSigning();
};

// Edits the concierge's sending text and its charges; nothing is written to the service here, the caller
// saves the configuration it gets back.
class LegalConciergeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a LegalConciergeConfig.
    static inline const QString dialogKey = QStringLiteral("legal_concierge");

    LegalConciergeDialog(QWidget* context, LegalConciergeConfig config, const JsonList& members,
        ConciergeDialogCopy copy = ConciergeDialogCopy::contractSigning());

    ConciergeChargesBlock* attempts() const { return m_attempts; }
    LegalConciergeConfig chosen() const;

private:
    QWidget* withVariables(AppFieldFrame* frame, QPlainTextEdit* field) const;
    ConciergeChargesSetup chargesSetup() const;
    QWidget* channelsRow();
    QWidget* taskBlock(const JsonList& members);
    void channelToggled(QCheckBox* box, const QString& channel);
    void commit();

    ConciergeDialogCopy m_copy;
    LegalConciergeConfig m_config;
    AppSwitch* m_enabled;
    QPlainTextEdit* m_message;
    AppSwitch* m_followUp;
    QWidget* m_followUpBlock = nullptr;
    QStringList m_channels;
    ConciergeChargesBlock* m_attempts = nullptr;
    AppSwitch* m_createTask = nullptr;
    QWidget* m_taskFields = nullptr;
    QPlainTextEdit* m_taskTitle = nullptr;
    AppSelectField* m_assignee = nullptr;
};

// The edited configuration when the user pressed "Salvar"; nullopt for any other way out.
QCoro::Task<std::optional<LegalConciergeConfig>> showLegalConciergeDialog(QWidget* context, LegalConciergeConfig config,
    JsonList members, ConciergeDialogCopy copy = ConciergeDialogCopy::contractSigning());

} // namespace oravela

Q_DECLARE_METATYPE(oravela::LegalConciergeConfig)
