/*
 * Shows the CRM indicators page and keeps it in step with a CrmDashboardState that it creates and
 * parents to itself. The filter chips, the refresh button and the dialogs only change or reload
 * that state. Its changed signal leads to redraw(), which is where the chips, the buttons and the
 * page status are brought up to date. The content is built from the service's reply and replaced
 * only when that reply differs from the one on screen. The edit, call and loss reason flows are
 * coroutines that may outlast the screen, so they check that it still exists before they reload.
 */
#include "features/crm/screens/crm_dashboard_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/unit_scope_listener.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/member_options.h"
#include "core/utils/origin_text.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/models/crm_dashboard_rules.h"
#include "features/crm/models/crm_dashboard_state.h"
#include "features/crm/screens/crm_dashboard_sections.h"
#include "features/crm/widgets/crm_loss_reasons_editor.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Invalid, null and empty values all become nullopt, which stands for "no filter". QVariant() and
// QVariant(QString()) both give nullopt, while QVariant("abc") gives "abc".
std::optional<QString> crmDashboardChoice(const QVariant& value)
{
    const QString text = value.isValid() && !value.isNull() ? value.toString() : QString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QVariant crmDashboardShown(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

AppChipSelect* crmDashboardChip(const QString& name, const QString& label, QWidget* parent)
{
    auto* chip = new AppChipSelect(label, parent);
    chip->setObjectName(name);
    chip->setLabelWhenEmpty(true);
    return chip;
}

} // namespace

CrmDashboardScreen::CrmDashboardScreen(QWidget* parent)
    : QWidget(parent)
    , m_state(new CrmDashboardState(this))
{
    setObjectName(QStringLiteral("crmDashboardScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("CRM — Indicadores"));
    header->setSubtitle(QStringLiteral("Atendimento, ligações e resultados comerciais"));
    m_lossReasons = makeTextButton(QStringLiteral("Motivos de perda"));
    m_lossReasons->setObjectName(QStringLiteral("crmDashboardLossReasons"));
    m_lossReasons->setIcon(themedIcon(u"tune", appColors().inkSoft));
    connect(m_lossReasons, &QPushButton::clicked, this, &CrmDashboardScreen::editLossReasons);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("crmDashboardRefresh"));
    connect(m_refresh, &AppIconButton::clicked, m_state, &CrmDashboardState::load);
    header->setActions({ m_lossReasons, m_refresh });
    m_scaffold->setHeader(header);
    // buildFilters() also fills m_period, m_responsible, m_source and m_clear, which
    // refreshFilters() dereferences without a check. It therefore has to run before the redraw()
    // at the end of this constructor.
    m_scaffold->setToolbar(buildFilters());
    m_scaffold->setLoading(LoadingState::cards(6));
    m_scaffold->setScrollable(true);
    // The coroutine awaits nothing, so its task is finished as soon as load() returns. Progress
    // and failure reach the page through redraw(), not through this task.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        m_state->load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, m_state, &CrmDashboardState::load);
    connect(m_state, &CrmDashboardState::changed, this, &CrmDashboardScreen::redraw);
    new UnitScopeListener(this, [this] { m_state->load(); });
    afterNextFrame(this, [this] { m_state->load(); });
    // Draws once by hand, because no changed signal has arrived yet and the buttons and chips need
    // their starting state.
    redraw();
}

CrmDashboardScreen::~CrmDashboardScreen() = default;

QWidget* CrmDashboardScreen::buildFilters()
{
    auto* holder = new QWidget;
    m_period = crmDashboardChip(QStringLiteral("crmDashboardPeriod"), QStringLiteral("Período"), holder);
    QList<AppSelectOption> periods;
    // A period with an empty key gets an invalid QVariant as its value. Choosing it passes nullopt
    // to setPeriod(), and refreshFilters() shows that nullopt as the same invalid value.
    for (const auto& [key, label] : crmDashboardPeriods())
        periods.append(labeledValueOption(label, key.isEmpty() ? QVariant() : QVariant(key)));
    m_period->setOptions(periods);
    connect(m_period, &AppChipSelect::valueChanged, m_state,
        [this](const QVariant& value) { m_state->setPeriod(crmDashboardChoice(value)); });
    m_responsible = crmDashboardChip(QStringLiteral("crmDashboardResponsible"), QStringLiteral("Responsável"), holder);
    connect(m_responsible, &AppChipSelect::valueChanged, m_state,
        [this](const QVariant& value) { m_state->setResponsible(crmDashboardChoice(value)); });
    m_source = crmDashboardChip(QStringLiteral("crmDashboardSource"), QStringLiteral("Origem"), holder);
    connect(m_source, &AppChipSelect::valueChanged, m_state,
        [this](const QVariant& value) { m_state->setSource(crmDashboardChoice(value)); });
    m_clear = new AppActionChip(QStringLiteral("Limpar filtros"), AppIconKind::filterOff, QColor(), holder);
    m_clear->setObjectName(QStringLiteral("crmDashboardClearFilters"));
    connect(m_clear, &AppActionChip::clicked, m_state, &CrmDashboardState::clearFilters);
    auto* strip = new FilterStrip({ m_period, m_responsible, m_source, m_clear }, 8, 8, holder);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(strip);
    return holder;
}

// Runs on every change of the state, whatever changed. Buttons and filters are updated first,
// ahead of the early returns, so they stay right while the page is loading or has failed.
void CrmDashboardScreen::redraw()
{
    const bool loading = m_state->isLoading();
    m_lossReasons->setEnabled(!loading && m_state->holdsReply());
    m_refresh->setEnabled(!loading);
    refreshFilters();
    if (loading) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    if (m_state->hasFailed()) {
        m_scaffold->setErrorMessage(CrmDashboardState::loadError);
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    const std::optional<QJsonObject> reply = m_state->dashboard();
    // Neither loading, failed nor answered: the page keeps the status it already has.
    if (!reply)
        return;
    // A reply equal to the one shown keeps the existing widgets and only brings the data status
    // back, for example after a refresh that found nothing new. An empty m_shown differs from any
    // reply, so the first one is built.
    if (m_shown != reply) {
        m_shown = reply;
        CrmDashboardActions actions;
        actions.editLead = [this](const QJsonObject& lead) { editLead(lead); };
        actions.registerCall = [this](const QJsonObject& lead) { registerCall(lead); };
        actions.openFunnel = [] { readProvider(appRouterProvider).go(QStringLiteral("/crm/funil")); };
        // Built without a parent and handed straight to the scaffold. The action callbacks capture
        // this screen, and the content keeps its own copies of them.
        m_content = buildCrmDashboardContent(*reply, actions, nullptr);
        m_scaffold->setContent(m_content);
    }
    m_scaffold->setStatus(PageStatus::data);
}

void CrmDashboardScreen::refreshFilters()
{
    // Reads the chips' values back from the state, so clearing the filters there also clears what
    // the chips show.
    const CrmDashboardFilter& filter = m_state->filter();
    m_period->setValue(crmDashboardShown(filter.period));
    // The member list comes from the state and may have changed, so the options are replaced
    // before the current value is set against them.
    m_responsible->setOptions(memberSelectOptions(m_state->members(), QStringLiteral("Todos")));
    m_responsible->setValue(crmDashboardShown(filter.assignedUserId));
    // "Todas" comes first with an invalid value and means no filter. The other entries show
    // originText(source) but carry the raw source, which is what setSource() receives.
    QList<AppSelectOption> sources { labeledValueOption(QStringLiteral("Todas"), QVariant()) };
    for (const QString& source : m_state->sourceOptions())
        sources.append(labeledValueOption(originText(source), source));
    m_source->setOptions(sources);
    m_source->setValue(crmDashboardShown(filter.source));
    m_clear->setVisible(m_state->hasActiveFilters());
}

void CrmDashboardScreen::editLead(const QJsonObject& lead)
{
    // A QCoro task starts running when it is called, so the dialog is already being opened by the
    // time whileAlive() receives the flow.
    whileAlive(this, editLeadFlow(lead), [] {});
}

// The lead is taken by value: a reference could dangle once the coroutine suspends and the clicked
// row's data is gone.
QCoro::Task<> CrmDashboardScreen::editLeadFlow(QJsonObject lead)
{
    QPointer<CrmDashboardScreen> self(this);
    QCoro::Task<bool> editing = showCrmEditLeadDialog(this, lead);
    const bool saved = co_await std::move(editing);
    // The pointer is tested first because m_state is read through this, which may have been
    // destroyed while the dialog was open. A dialog that ends without saving causes no reload.
    if (self && saved)
        m_state->load();
}

void CrmDashboardScreen::registerCall(const QJsonObject& lead)
{
    whileAlive(this, callFlow(lead), [] {});
}

// Same shape as editLeadFlow(): its own copy of the lead, a guard over the wait, and a reload only
// when the call was saved.
QCoro::Task<> CrmDashboardScreen::callFlow(QJsonObject lead)
{
    QPointer<CrmDashboardScreen> self(this);
    QCoro::Task<bool> calling = showCrmCallDialog(this, lead);
    const bool saved = co_await std::move(calling);
    if (self && saved)
        m_state->load();
}

void CrmDashboardScreen::editLossReasons()
{
    // Only a held reply knows the clinic's reasons: an editor opened without one would save an empty list.
    if (!m_state->holdsReply())
        return;
    // The dereference relies on the check above. The reasons are copied out of the reply here, so
    // a reload during the editing does not alter the list the editor was given.
    whileAlive(this, lossReasonsFlow(readTexts(*m_state->dashboard(), u"loss_reason_options")), [] {});
}

QCoro::Task<> CrmDashboardScreen::lossReasonsFlow(QStringList reasons)
{
    QPointer<CrmDashboardScreen> self(this);
    QCoro::Task<> editing = editCrmLossReasons(this, reasons);
    co_await std::move(editing);
    // The editor returns no result, so the dashboard is reloaded whenever it finishes, even if
    // nothing was changed.
    if (self)
        m_state->load();
}

} // namespace oravela

#include "moc_crm_dashboard_screen.cpp"
