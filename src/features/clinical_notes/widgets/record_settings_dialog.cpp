/*
 * Builds the tabbed settings dialog for a record and keeps its tab bar and its stack of pages in
 * step by index alone. Some pages are settings widgets of their own; the others come from
 * actionPage and hold one row that starts something else (the microphone test, the forms page, the
 * report layout). A change of tab, by click or through showTab, reaches the stack through the
 * bar's currentChanged signal. The dialog holds no setting itself, so its close buttons only
 * reject. showMedicalRecordSettingsDialog creates and runs it.
 */
#include "features/clinical_notes/widgets/record_settings_dialog.h"

#include "core/async/while_alive.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/app_link_card.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/clinical_notes/widgets/delivery_settings_tab.h"
#include "features/clinical_notes/widgets/medical_record_filters_tab.h"
#include "features/clinical_notes/widgets/members_access_tab.h"
#include "features/clinical_notes/widgets/procedure_settings_tab.h"
#include "features/clinical_notes/widgets/record_sharing_tab.h"
#include "features/clinical_notes/widgets/report_layout_dialog.h"
#include "features/recording/mic_test_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace oravela {

// The order of these labels must match the order of the addWidget calls below, since a tab and its
// page share nothing but their index. "Compartilhar" is label 4 counted from zero, and
// RecordSharingTab is the fifth page added, so also 4. A tab inserted in one place only would
// shift the pages after it.
RecordSettingsDialog::RecordSettingsDialog(QWidget* context, QString patientId)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
    , m_tabs(new AppTabBar(
          { { QStringLiteral("IA") }, { QStringLiteral("Formulários") }, { QStringLiteral("Envios") },
              { QStringLiteral("Permissões") }, { QStringLiteral("Compartilhar") }, { QStringLiteral("Procedimento") },
              { QStringLiteral("Tratamento") }, { QStringLiteral("Ajustes") } },
          this))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("recordSettingsDialog"));
    setWindowTitle(QStringLiteral("Configurações do prontuário"));
    resize(int(DialogMetrics::dialogWidth(context, 640)), 460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Configurações do prontuário"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(title, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this);
    connect(close, &AppIconButton::clicked, this, &RecordSettingsDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    m_tabs->setShowScrollArrows(false);
    column->addWidget(m_tabs);
    // Each tab loads when the dialog opens, so a switch of tabs finds it ready.
    m_pages->addWidget(aiPage());
    m_pages->addWidget(formsPage());
    m_pages->addWidget(new DeliverySettingsTab(m_pages));
    m_pages->addWidget(new MembersAccessTab(m_pages));
    // The one page that is given the patient; the others are built without an id.
    m_pages->addWidget(new RecordSharingTab(m_patientId, m_pages));
    m_pages->addWidget(new ProcedureSettingsTab(m_pages));
    m_pages->addWidget(treatmentPage());
    m_pages->addWidget(new MedicalRecordFiltersTab(m_pages));
    // The only link between bar and stack, and it runs one way: switching the page on the stack
    // directly would leave the bar on the old tab.
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_pages, 1);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* done = makeTextButton(QStringLiteral("Fechar"), this);
    connect(done, &QPushButton::clicked, this, &RecordSettingsDialog::reject);
    actions->addWidget(done);
    column->addLayout(actions);
}

// A tab of one row that leads to what it explains.
QWidget* RecordSettingsDialog::actionPage(const QString& icon, const QString& label, const QString& name,
    const QString& explanation, const std::function<void()>& action)
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new AppLinkCard(icon, label, explanation, page);
    row->setFlat(true);
    row->setObjectName(name);
    // connect keeps its own copy of the action, so the temporary function passed by the caller may
    // end with this call. With the dialog as context object, the connection ends when the dialog
    // is destroyed.
    connect(row, &QAbstractButton::clicked, this, action);
    column->addWidget(row);
    // Takes the spare height, so the row stays at the top of the page.
    column->addStretch(1);
    return page;
}

// The microphone is tried here before a consultation is recorded; what the test found is not kept.
QWidget* RecordSettingsDialog::aiPage()
{
    // The empty callback is where the test's result is dropped.
    return actionPage(QStringLiteral("mic"), QStringLiteral("Testar microfone"), QStringLiteral("testMicrophone"),
        QStringLiteral("Confira o microfone antes de gravar uma consulta."),
        [this] { whileAlive(this, showMicTestDialog(this), [](const auto&) {}); });
}

// Compares the whole label as displayed, case and accents included: "Envios" selects index 2,
// "envios" finds nothing. Only the bar is moved; the page follows through currentChanged. An
// unknown label leaves the current tab as it is.
bool RecordSettingsDialog::showTab(const QString& label)
{
    for (int index = 0; index < m_tabs->tabBar()->count(); ++index) {
        if (m_tabs->tabBar()->tabText(index) == label) {
            m_tabs->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

// The forms themselves are edited on the settings page; the dialog steps aside for it.
QWidget* RecordSettingsDialog::formsPage()
{
    return actionPage(QStringLiteral("assignment"), QStringLiteral("Gerenciar formulários"),
        QStringLiteral("manageForms"),
        QStringLiteral("Crie e edite os formulários enviados aos pacientes. O envio e o histórico ficam na aba "
                       "Documentos > Formulários."),
        [this] {
            // Closed before the route changes, so the dialog does not stay over the page it leads
            // to. What follows uses a provider and a literal, nothing that belongs to the dialog.
            reject();
            readProvider(appRouterProvider).go(QStringLiteral("/configuracoes?tab=formularios"));
        });
}

// Unlike formsPage, the action leaves this dialog open and passes it as the context of the layout
// dialog.
QWidget* RecordSettingsDialog::treatmentPage()
{
    return actionPage(QStringLiteral("dashboard"), QStringLiteral("Layout do relatório do plano"),
        QStringLiteral("openReportLayout"),
        QStringLiteral("Escolha o que aparece no orçamento e no informe: financeiro, progressão de cada item, "
                       "composição do serviço e o que foi usado em cada vinda. Há um layout para o paciente e "
                       "outro para controle interno."),
        [this] { showTreatmentReportLayoutDialog(this); });
}

// The context is read only to build the dialog, before the first suspension; the coroutine does
// not touch it afterwards. The returned task ends when runAppDialog's does.
QCoro::Task<> showMedicalRecordSettingsDialog(QWidget* context, QString patientId)
{
    co_await runAppDialog(new RecordSettingsDialog(context, std::move(patientId)), RecordSettingsDialog::dialogKey);
}

} // namespace oravela

#include "moc_record_settings_dialog.cpp"
