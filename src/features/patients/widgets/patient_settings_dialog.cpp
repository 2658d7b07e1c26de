/*
 * Runs the patient settings hub: a segmented bar above a scroll area that holds the widget of one
 * tab, built when the tab is shown and retired when another replaces it. redraw refreshes the bar
 * and rebuilds the content if the tab changed, while loads, saves and list actions rebuild only
 * the tabs that depend on them. The flags m_loading, m_saving and m_busy decide what those tabs
 * show and whether the dialog may be left. The draft of the field settings belongs to the dialog,
 * so edits survive a change of tab.
 */
#include "features/patients/widgets/patient_settings_dialog.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/settings/deleted_patients_tab.h"
#include "features/patients/widgets/settings/duplicate_patients_panel.h"
#include "features/patients/widgets/settings/patient_field_settings_tab.h"
#include "features/patients/widgets/settings/patient_lists_tab.h"
#include "features/patients/widgets/settings/patient_outreach_tab.h"
#include "features/patients/widgets/settings/patient_partnerships_tab.h"
#include "features/patients/widgets/settings/patient_self_registration_tab.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// A tab's save on its way (a message, the option lists) keeps the hub open and on that tab until its answer
// is shown: the tab gone, its answer would be told nowhere.
bool embeddedTabSaving(const QWidget* hub)
{
    // The search is recursive, which it has to be: the tabs end up inside the scroll area's body,
    // not directly under the hub.
    const auto messages = hub->findChildren<PatientOutreachTab*>();
    const auto lists = hub->findChildren<PatientListsTab*>();
    return std::any_of(messages.cbegin(), messages.cend(), [](const PatientOutreachTab* tab) {
        return tab->isSaving();
    }) || std::any_of(lists.cbegin(), lists.cend(), [](const PatientListsTab* tab) { return tab->isSaving(); });
}

// Both tabs draw the dialog's own load and draft state, so they are rebuilt when a load ends or a
// save succeeds.
const QList<PatientSettingsTab> patientSettingsFieldTabs { PatientSettingsTab::cadastro, PatientSettingsTab::envio };
// These tabs show m_busy in their button, so setBusy rebuilds them.
const QList<PatientSettingsTab> patientSettingsListActionTabs { PatientSettingsTab::bulkStatus,
    PatientSettingsTab::exportPatients, PatientSettingsTab::importPatients };

QLabel* patientSettingsText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps characters such as < or & from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The opening tab is read from m_inputs because inputs has already been moved from; m_inputs must
// therefore stay declared before m_current.
PatientSettingsDialog::PatientSettingsDialog(QWidget* context, PatientSettingsInputs inputs)
    : AppDialog(dialogParentFor(context))
    , m_inputs(std::move(inputs))
    , m_current(m_inputs.tab)
{
    const QString title = QStringLiteral("Configurações de Pacientes");
    setObjectName(QStringLiteral("patientSettingsDialog"));
    setWindowTitle(title);
    const QWidget* window = dialogParentFor(context);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 900)));
    // Without a window to measure, the height is 640. It is fixed, so the dialog does not jump
    // between short and long tabs.
    const int height = window ? int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.9)) : 640;
    setFixedHeight(height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    AppDialogTitle* heading = dialogTitleWithIcon(AppIconKind::settings, title, appColors().sage600, this);
    m_close = heading->closeButton();
    column->addWidget(heading);
    m_bar = new AppSegmentedBar({}, AppSegmentedBarOptions { .scrollArrows = true }, this);
    m_bar->setObjectName(QStringLiteral("patientSettingsTabs"));
    column->addWidget(m_bar);
    column->addWidget(new DividerLine(this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 8, 0);
    m_body->setAlignment(Qt::AlignTop);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Leaving is free only when no field save, list action or tab save is running and the draft is
    // clean; askBeforeLeaving handles the other cases.
    setLeaveGuard([this] { return !m_saving && !m_busy && !embeddedTabSaving(this) && !m_draft.isDirty(); },
        [this] { askBeforeLeaving(); });
    // Goes before redraw, so m_loading is already set when the first tab is built and a fields tab
    // opens with its spinner instead of an empty form.
    if (isAdminRole(readProvider(authProvider).user()))
        loadFields();
    redraw();
}

QList<PatientSettingsTab> PatientSettingsDialog::availableTabs() const
{
    // Only the presence of each callback is passed on, in the order bulk status, export, import,
    // patients changed.
    const PatientSettingsActionsGiven given { bool(m_inputs.onBulkStatus), bool(m_inputs.onExport),
        bool(m_inputs.onImport), bool(m_inputs.onPatientsChanged) };
    QList<PatientSettingsTab> tabs = availablePatientSettingsTabs(readProvider(authProvider).user(), given);
    return tabs;
}

std::optional<PatientSettingsTab> PatientSettingsDialog::shownTab() const
{
    // m_current is the tab asked for, and this is the one that can be shown among those available
    // now. An empty result leads to the no-permission text in buildContent.
    return shownPatientSettingsTab(m_current, availableTabs());
}

void PatientSettingsDialog::selectTab(PatientSettingsTab tab)
{
    // Switching would delete the tab that waits for its answer. A save of the field settings does
    // not block it, as the dialog itself holds that draft and handles that reply.
    if (embeddedTabSaving(this))
        return;
    m_current = tab;
    redraw();
}

void PatientSettingsDialog::redraw()
{
    const std::optional<PatientSettingsTab> shown = shownTab();
    QList<AppSegmentedItem> items;
    // Each item captures its own copy of tab, since the loop variable is gone by the time the item
    // is clicked.
    for (const PatientSettingsTab tab : availableTabs())
        items.append({ patientSettingsTabLabel(tab), tab == shown, [this, tab] { selectTab(tab); } });
    m_bar->setItems(items);
    // A click on the tab already shown keeps its widget, and with it whatever the tab has loaded
    // or holds unsaved.
    if (!m_content || shown != m_contentTab)
        rebuildContent();
}

void PatientSettingsDialog::refreshContentOf(const QList<PatientSettingsTab>& tabs)
{
    // Tabs that load by themselves are left alone: rebuilding them would load them again.
    if (m_content && m_contentTab && tabs.contains(*m_contentTab))
        rebuildContent();
}

void PatientSettingsDialog::rebuildContent()
{
    // The old widget may be the one whose signal led here, as when a list action's button calls
    // setBusy, so it is deleted later and not in the middle of its own signal. Until then it is
    // hidden, and its name is cleared so that a lookup by name finds the new content.
    if (m_content) {
        m_content->setObjectName(QString());
        m_content->hide();
        m_content->deleteLater();
    }
    m_contentTab = shownTab();
    m_content = buildContent(m_contentTab);
    m_content->setObjectName(QStringLiteral("patientSettingsContent"));
    // Long tabs scroll instead of squeezing their rows.
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_body->addWidget(m_content);
}

QWidget* PatientSettingsDialog::buildContent(std::optional<PatientSettingsTab> tab)
{
    if (!tab)
        return patientSettingsText(QStringLiteral("Você não tem permissão para acessar estas configurações."), this);
    switch (*tab) {
    case PatientSettingsTab::cadastro:
        return buildFieldsContent(false);
    case PatientSettingsTab::envio:
        return buildFieldsContent(true);
    case PatientSettingsTab::bulkStatus:
        return buildListAction(
            QStringLiteral("Marque pacientes como ativos ou inativos de uma vez. Os filtros da lista "
                           "serão mantidos e você confirma o alcance antes de alterar."),
            QStringLiteral("Alterar status"), u"swap_horiz", m_inputs.onBulkStatus);
    case PatientSettingsTab::exportPatients:
        return buildListAction(QStringLiteral("Baixe uma planilha dos pacientes com os filtros aplicados na lista."),
            QStringLiteral("Baixar planilha"), u"download", m_inputs.onExport);
    case PatientSettingsTab::importPatients:
        return buildListAction(
            QStringLiteral(
                "Traga os pacientes do sistema antigo por planilha do Excel (.xlsx) ou .csv. A primeira linha "
                "precisa trazer os títulos: Nome (obrigatório), Telefone, E-mail, CPF e Data de nascimento "
                "(dd/mm/aaaa). Paciente que já tem o mesmo CPF no sistema é pulado, e no fim você vê quantos "
                "entraram, quantos foram pulados e o que deu errado em cada linha. Para trazer também as "
                "consultas e o financeiro, abra o chamado do backup."),
            QStringLiteral("Escolher planilha e importar"), u"upload_file", m_inputs.onImport);
    case PatientSettingsTab::listas:
        return new PatientListsTab(this);
    case PatientSettingsTab::parcerias:
        return new PatientPartnershipsTab(this);
    case PatientSettingsTab::deleted:
        return new DeletedPatientsTab(m_inputs.onPatientsChanged, this);
    case PatientSettingsTab::duplicates:
        return new DuplicatePatientsPanel(m_inputs.onPatientsChanged, this);
    case PatientSettingsTab::autocadastro:
        return new PatientSelfRegistrationTab(this);
    case PatientSettingsTab::aniversario:
        return new PatientOutreachTab(PatientOutreachKind::aniversario, this);
    default:
        break;
    }
    // rebuildContent uses the result at once, so a tab without a case here gets an empty widget,
    // not null.
    return new QWidget(this);
}

QWidget* PatientSettingsDialog::buildFieldsContent(bool publicForm)
{
    // Loading is checked before the error, then comes the form. A retry clears the error and sets
    // m_loading, so the spinner takes the place of the error text.
    if (m_loading) {
        auto* wait = new QWidget(this);
        auto* line = new QHBoxLayout(wait);
        line->addWidget(new BusySpinner(28, appColors().sage600, wait), 0, Qt::AlignCenter);
        return wait;
    }
    if (!m_loadError.isEmpty()) {
        auto* failed = new QWidget(this);
        auto* column = new QVBoxLayout(failed);
        QLabel* text = patientSettingsText(m_loadError, failed);
        text->setObjectName(QStringLiteral("patientSettingsLoadError"));
        column->addWidget(text);
        QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), failed);
        connect(retry, &QPushButton::clicked, this, &PatientSettingsDialog::loadFields);
        column->addWidget(retry, 0, Qt::AlignLeft);
        column->addStretch(1);
        return failed;
    }
    // The staff form and the public form edit the same draft through this pointer. The draft is a
    // member of the dialog, so it outlasts the tab widgets that are replaced.
    auto* tab = new PatientFieldSettingsTab(&m_draft, publicForm, this);
    // A save may already be running when this tab is built: after saving in one form and switching
    // to the other, the new widget must start in its saving state too.
    tab->setSaving(m_saving);
    connect(tab, &PatientFieldSettingsTab::saveRequested, this, &PatientSettingsDialog::saveFields);
    return tab;
}

QWidget* PatientSettingsDialog::buildListAction(
    const QString& text, const QString& button, QStringView icon, const PatientSettingsInputs::Action& action)
{
    auto* tab = new QWidget(this);
    auto* column = new QVBoxLayout(tab);
    column->setSpacing(16);
    column->addWidget(patientSettingsText(text, tab));
    // The button is not updated in place: setBusy rebuilds the whole tab, and the label and
    // enabled state are taken from m_busy here.
    QPushButton* run = makeFilledButton(m_busy ? QStringLiteral("Aguarde...") : button, tab);
    run->setObjectName(QStringLiteral("patientSettingsListAction"));
    run->setIcon(themedIcon(icon, appColors().surface));
    run->setEnabled(!m_busy);
    connect(run, &QPushButton::clicked, this, [this, action] { runListAction(action); });
    column->addWidget(run, 0, Qt::AlignLeft);
    column->addStretch(1);
    return tab;
}

// The action comes by value because setBusy retires the button whose click handler holds the other
// copy.
void PatientSettingsDialog::runListAction(PatientSettingsInputs::Action action)
{
    // Calling an empty std::function would throw, and a second action must not start while one is
    // running.
    if (m_busy || !action)
        return;
    setBusy(true);
    // The action reports its own failures; the hub only ends its busy state.
    whileAlive(
        this, action(), [this] { setBusy(false); }, [this](std::exception_ptr) { setBusy(false); });
}

void PatientSettingsDialog::setBusy(bool busy)
{
    m_busy = busy;
    // Both flags count, since a field save can still be on its way when a list action ends, and
    // the close button must then stay disabled.
    m_close->setEnabled(!m_busy && !m_saving);
    refreshContentOf(patientSettingsListActionTabs);
}

// Called by the constructor for administrators and by the retry button after a failed load.
void PatientSettingsDialog::loadFields()
{
    m_loading = true;
    m_loadError.clear();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(patientApiProvider).getPatientFieldSettings(),
        [this](QJsonObject settings) {
            // The draft is filled before the rebuild, so the new form is created over the loaded
            // settings.
            m_draft.reset(settings);
            m_loading = false;
            refreshContentOf(patientSettingsFieldTabs);
        },
        [this](std::exception_ptr) {
            // Besides being shown, a non-empty m_loadError makes saveFields refuse to run until a
            // retry succeeds.
            m_loadError = QStringLiteral("Erro ao carregar a configuração.");
            m_loading = false;
            refreshContentOf(patientSettingsFieldTabs);
        });
    // Shows the spinner on a retry. During construction there is no content yet, so this does
    // nothing and redraw builds the first one.
    refreshContentOf(patientSettingsFieldTabs);
}

void PatientSettingsDialog::saveFields()
{
    // While loading or after a failed load the draft does not hold the stored settings, and saving
    // it could overwrite them.
    if (m_saving || m_loading || !m_loadError.isEmpty())
        return;
    // The blocker is the reason the draft cannot be saved. It is checked before a flag changes, so
    // returning here leaves nothing to undo.
    if (const QString blocker = m_draft.saveBlocker(); !blocker.isEmpty()) {
        AppNotice::show(this, blocker, AppNoticeType::error);
        return;
    }
    m_saving = true;
    m_close->setEnabled(false);
    // The cast gives null when another kind of tab is shown; a fields tab built later reads
    // m_saving by itself.
    if (auto* tab = qobject_cast<PatientFieldSettingsTab*>(m_content))
        tab->setSaving(true);
    const RequestOwnerGuard owner(this);
    // The lambda is called on the spot to keep the key guard to the start of the request. The
    // guard ends when the task is returned, while the task itself runs on.
    QCoro::Task<QJsonObject> saving = [this] {
        // A save sent again after a lost answer keeps its key: new questions are not created twice.
        const WriteActionGuard keys(m_fieldWrites);
        return readProvider(patientApiProvider)
            .savePatientFieldSettings(m_draft.fieldsPayload(), m_draft.customFieldsPayload());
    }();
    whileAlive(
        this, std::move(saving),
        [this](QJsonObject saved) {
            // This save is settled, so the next one counts as a new write with its own key.
            m_fieldWrites.renew();
            m_saving = false;
            // The reply carries the keys of new questions: a second save must not create them again.
            m_draft.takeSaved(saved);
            m_close->setEnabled(!m_busy);
            // Rebuilds the form from the draft as it stands after the reply, which also ends its
            // saving state.
            refreshContentOf(patientSettingsFieldTabs);
            AppNotice::show(this, QStringLiteral("Configuração de campos salva."), AppNoticeType::success);
        },
        [this](std::exception_ptr error) {
            // With the outcome unknown the server may have saved already, so the key is kept for
            // the retry. A failure that is certain gets a new key.
            if (!isOutcomeUnknown(error))
                m_fieldWrites.renew();
            m_saving = false;
            m_close->setEnabled(!m_busy);
            // The widget stays and is only unlocked, so after a failure the user goes on with the
            // same form and edits.
            if (auto* tab = qobject_cast<PatientFieldSettingsTab*>(m_content))
                tab->setSaving(false);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar"), error), AppNoticeType::error);
        });
}

void PatientSettingsDialog::askBeforeLeaving()
{
    // Running work is not something to discard, so the attempt to leave is ignored without a
    // question.
    if (m_saving || m_busy || embeddedTabSaving(this))
        return;
    ConfirmOptions question { QStringLiteral("Descartar alterações?"),
        QStringLiteral("As mudanças nos campos do cadastro ainda não foram salvas."), QStringLiteral("Descartar"),
        QStringLiteral("Continuar editando"), true };
    // Only a yes closes the dialog. It goes through forceReject because the draft is still dirty
    // and the leave guard would ask again.
    whileAlive(this, confirmAction(this, question), [this](bool discard) {
        if (discard)
            forceReject();
    });
}

// The inputs are moved into the dialog, so the callbacks live as long as it does and do not depend
// on the caller's copy. No answer is handed back.
QCoro::Task<> showPatientSettingsDialog(QWidget* context, PatientSettingsInputs inputs)
{
    co_await runAppDialog(new PatientSettingsDialog(context, std::move(inputs)), PatientSettingsDialog::dialogKey);
}

} // namespace oravela

#include "moc_patient_settings_dialog.cpp"
