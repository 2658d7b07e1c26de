/*
 * Edits whether an execution guide is sent for signature and the text that goes with it. fetch()
 * reads the concierge flows into m_loaded and the controls, and send() writes the controls back
 * over a copy of m_loaded to the "termos" flow. followSwitch() keeps the text field and its
 * variables button in step with the switch, both on a toggle and after a load.
 */
#include "features/clinical_notes/widgets/procedure_settings_tab.h"

#include "core/api/concierge/concierge_api.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace oravela {

// The switch and the text field exist before the body runs, but m_variables is created within it,
// so the connection to followSwitch() and the load come after.
ProcedureSettingsTab::ProcedureSettingsTab(QWidget* parent)
    : RecordSettingsTab(parent)
    , m_enabled(new AppSwitch(this))
    , m_message(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("procedureSettingsTab"));
    m_enabled->setObjectName(QStringLiteral("executionGuideEnabled"));
    form()->addWidget(makeSwitchWithTexts(m_enabled, QStringLiteral("Enviar guia de execução para assinatura"),
        QStringLiteral("Toda execução nova gera a guia em PDF e já envia para o paciente assinar, sem precisar "
                       "marcar nada na hora de concluir."),
        this));
    m_message->setObjectName(QStringLiteral("executionGuideMessage"));
    // Tab moves on to the next control instead of typing a tab character into the message.
    m_message->setTabChangesFocus(true);
    // Wrapped at the field's width: a text read while the tab was out of sight kept a stale sideways bar.
    m_message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field grows between three and six text lines, plus 16 pixels. With a line spacing of 18
    // that is 70 to 124 pixels.
    const int line = m_message->fontMetrics().lineSpacing();
    m_message->setMinimumHeight(3 * line + 16);
    m_message->setMaximumHeight(6 * line + 16);
    form()->addWidget(new AppFieldFrame(QStringLiteral("Texto de envio"), m_message, this));
    m_variables = variableButton(m_message, record_settings::executionMessageVariables());
    form()->addWidget(m_variables, 0, Qt::AlignRight);
    auto* note = new QLabel(QStringLiteral("A cobrança automática (quantas vezes, a cada quanto tempo, por WhatsApp ou "
                                           "e-mail) é a mesma configurada para os Termos."),
        this);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    form()->addWidget(note);
    auto* reminders = makeTextButton(QStringLiteral("Configurar cobrança automática"), this);
    reminders->setObjectName(QStringLiteral("openTermsReminders"));
    reminders->setIcon(themedIcon(u"tune", palette().color(QPalette::ButtonText)));
    connect(reminders, &QPushButton::clicked, this, [this] {
        // Unsaved changes here are let go, as closing the dialog would.
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->reject();
        readProvider(appRouterProvider).go(QStringLiteral("/configuracoes?tab=termos"));
    });
    form()->addWidget(reminders, 0, Qt::AlignLeft);
    connect(m_enabled, &AppSwitch::toggled, this, &ProcedureSettingsTab::followSwitch);
    setSaveRingInPlaceOfLabel();
    // Last, because fetch() fills the controls made above.
    load();
}

// The tab may be destroyed during the request, hence the check before any member is touched. A
// failed request is not caught here and passes to the caller.
QCoro::Task<> ProcedureSettingsTab::fetch()
{
    QPointer<ProcedureSettingsTab> self(this);
    const JsonList flows = co_await readProvider(conciergeApiProvider).getConciergeFlows();
    if (!self)
        co_return;
    m_loaded = record_settings::executionGuideFrom(flows);
    m_enabled->setChecked(m_loaded.enabled);
    m_message->setPlainText(m_loaded.message);
    // setPlainText() leaves the cursor at the start; at the end, typing continues after the loaded
    // text.
    m_message->moveCursor(QTextCursor::End);
    // Called directly so that the field and button match even when the loaded state equals the
    // switch's present one and nothing is toggled.
    followSwitch();
}

// Starts from the loaded settings so that whatever they hold besides the switch and the message is
// carried along. Nothing of the tab is used after the wait, so no QPointer is needed here.
QCoro::Task<> ProcedureSettingsTab::send()
{
    ExecutionGuideSettings settings = m_loaded;
    settings.enabled = m_enabled->isChecked();
    settings.message = m_message->toPlainText();
    QJsonObject flow;
    flow.insert(QStringLiteral("config"), record_settings::executionGuideConfig(settings));
    co_await readProvider(conciergeApiProvider).updateConciergeFlow(QStringLiteral("termos"), flow);
}

QString ProcedureSettingsTab::savedNotice() const { return QStringLiteral("Configuração de procedimento salva."); }

// Switching off only disables the field: its text stays, is still sent on saving, and is there
// when the switch is turned on again.
void ProcedureSettingsTab::followSwitch()
{
    m_message->setEnabled(m_enabled->isChecked());
    m_variables->setVisible(m_enabled->isChecked());
}

} // namespace oravela

#include "moc_procedure_settings_tab.cpp"
