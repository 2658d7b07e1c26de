/*
 * Keeps one appointment's supplies, further activities and plan links in a single state object,
 * which the section, the composition dialog and the loader work on by reference. Edits change that
 * state first and then ask the section to redraw from it, and insertPayloadKeys() reads it for
 * saving. The section, the financial tab and the badge row come from separate build calls, so
 * their pointers stay null until then and are checked before use. Supplies ticked on a plan wait
 * in a queue until the main list has been read or touched.
 */
#include "features/appointment_form/money/widgets/appointment_money_panel.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/appointment_form/money/models/financial_summary.h"
#include "features/appointment_form/money/services/appointment_composition_loader.h"
#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/composition_dialog.h"
#include "features/appointment_form/money/widgets/financial_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>

#include <utility>

namespace oravela {

namespace {

// The tab's money mark, with the alert's dot over its top right while the patient owes.
QIcon financialTabIcon(bool alert)
{
    constexpr int side = 16;
    QPixmap icon = appIconPixmap(AppIconKind::payments, appColors().inkSoft, side);
    if (!alert)
        return QIcon(icon);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().danger);
    // The painter works in logical units, so the logical width keeps the dot in its corner on
    // high-density screens. With a width of 16 the dot covers x 8 to 16 and y 0 to 8.
    const qreal width = icon.deviceIndependentSize().width();
    painter.drawEllipse(QRectF(width - 8, 0, 8, 8));
    return QIcon(icon);
}

} // namespace

// The form owns this object, and this object owns the loader. The loader is handed m_state and
// m_context, so both must stay declared before m_loader in the class.
AppointmentMoneyPanel::AppointmentMoneyPanel(AppointmentMoneyContext context, QWidget* form)
    : QObject(form)
    , m_context(std::move(context))
    , m_form(form)
    , m_loader(new AppointmentCompositionLoader(m_state, m_context, this))
{
    // Each loader change is a chance to release waiting plan supplies; the tile is redrawn
    // afterwards so that it counts them.
    connect(m_loader, &AppointmentCompositionLoader::changed, this, [this] {
        applyWaitingPlanSupplies();
        if (m_section)
            m_section->refreshCompositionTile();
    });
}

AppointmentMoneyPanel::~AppointmentMoneyPanel() = default;

QWidget* AppointmentMoneyPanel::buildGeneralSection(QWidget* parent)
{
    m_section = new AdditionalServicesSection(m_state, m_context, parent);
    connect(m_section, &AdditionalServicesSection::compositionRequested, this,
        &AppointmentMoneyPanel::openCompositionDialog);
    // Rows are read again only once the composition dialog has been opened; before that, opening
    // it loads them anyway.
    connect(m_section, &AdditionalServicesSection::rowActivityChanged, this, [this] {
        if (m_compositionOpened)
            m_loader->retryRows();
    });
    return m_section;
}

QWidget* AppointmentMoneyPanel::buildFinancialTab(QWidget* parent)
{
    m_financial = new FinancialTab(parent);
    connect(m_financial, &FinancialTab::summaryChanged, this, &AppointmentMoneyPanel::refreshSigns);
    return m_financial;
}

// Works before or after buildFinancialTab(): without the tab the row is simply hidden, and the
// tab's summaryChanged draws it later.
QWidget* AppointmentMoneyPanel::buildFinancialSigns(QWidget* parent, AppTabBar* tabs, int financialIndex)
{
    m_signs = new QWidget(parent);
    m_signs->setObjectName(QStringLiteral("financialSigns"));
    auto* layout = new QHBoxLayout(m_signs);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = tabs;
    m_financialIndex = financialIndex;
    // The entries are requested when the financial tab is brought to the front, not when the form
    // opens.
    connect(tabs, &AppTabBar::currentChanged, this, [this](int index) {
        if (index == m_financialIndex && m_financial)
            m_financial->loadEntries();
    });
    refreshSigns();
    return m_signs;
}

void AppointmentMoneyPanel::refreshSigns()
{
    // The tab icon is handled ahead of the early returns below, so the alert dot stays right even
    // while the badge row is hidden.
    if (m_tabs && m_financial)
        m_tabs->tabBar()->setTabIcon(m_financialIndex, financialTabIcon(m_financial->hasFinancialAlert()));
    if (!m_signs)
        return;
    auto* layout = static_cast<QHBoxLayout*>(m_signs->layout());
    // Empties the stretch along with the old badge. The stretch has no widget, and deleting null
    // does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QJsonObject> summary = m_financial ? m_financial->summary() : std::nullopt;
    const bool planned = m_context.planId && m_context.planId();
    // A linked plan is enough to show a badge even without a summary. Without a plan the summary
    // is required, so the empty object in value_or() below is not reached.
    if (!m_financial || !m_financial->hasPatient() || m_financial->summaryLoading() || (!planned && !summary)) {
        m_signs->hide();
        return;
    }
    const std::optional<QString> planTitle = planned && m_context.planTitle ? m_context.planTitle() : std::nullopt;
    const FinancialMiniSummary mini
        = planned ? financialMiniForPlan(planTitle) : financialMiniForSummary(summary.value_or(QJsonObject()));
    const AppIconKind icon = mini.warning ? AppIconKind::errorOutline : AppIconKind::check;
    auto* badge = new StatusBadge(mini.text, mini.tone, appIcon(icon, badgeColors(mini.tone).text, 14), m_signs);
    badge->setObjectName(QStringLiteral("financialMiniSummary"));
    badge->setToolTip(mini.tooltip);
    badge->setCursor(Qt::PointingHandCursor);
    // The badge is replaced on each refresh, so the filter goes on every new one; eventFilter()
    // recognises it by its object name.
    badge->installEventFilter(this);
    layout->addStretch(1);
    layout->addWidget(badge);
    m_signs->show();
}

void AppointmentMoneyPanel::replaceCatalogue(const JsonList& categories, const JsonList& procedures)
{
    // Overwritten in place because the section keeps a reference to this same context; the refresh
    // makes it read the new lists.
    m_context.categories = categories;
    m_context.procedures = procedures;
    if (m_section)
        m_section->refresh();
}

void AppointmentMoneyPanel::replaceRooms(const QStringList& rooms, const QHash<QString, QColor>& colors)
{
    m_context.rooms = rooms;
    m_context.roomColors = colors;
    if (m_section)
        m_section->refresh();
}

// Does nothing until the financial tab is built, so a patient given earlier has to be given again.
void AppointmentMoneyPanel::setPatient(const std::optional<QJsonObject>& patient)
{
    if (!m_financial)
        return;
    m_financial->setPatient(patient);
    refreshSigns();
}

void AppointmentMoneyPanel::mainChanged()
{
    // The loader follows the new main activity before the rows are redrawn from the state.
    m_loader->followMainActivity();
    if (m_section)
        m_section->refresh();
}

bool AppointmentMoneyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A release over the badge opens the financial tab. The event is still passed on, so the badge
    // handles it as usual.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"financialMiniSummary" && m_tabs)
        m_tabs->setCurrentIndex(m_financialIndex);
    return QObject::eventFilter(watched, event);
}

void AppointmentMoneyPanel::insertPayloadKeys(QJsonObject& payload) const
{
    insertAppointmentMoneyKeys(payload, m_state, m_context.editing);
}

void AppointmentMoneyPanel::openCompositionDialog()
{
    // From here on, row changes also reload supplies, as rowsChanged() checks this flag.
    m_compositionOpened = true;
    // Both loads are started first because the dialog draws the loader's status in its own
    // constructor.
    m_loader->loadMain();
    m_loader->loadRows();
    auto* dialog = new CompositionDialog(m_form, m_state, m_context, *m_loader);
    connect(dialog, &CompositionDialog::edited, this, [this] {
        if (m_section)
            m_section->refreshCompositionTile();
    });
    whileAlive(this, runAppDialog(dialog, CompositionDialog::dialogKey), [](const std::optional<QVariant>&) {});
}

void AppointmentMoneyPanel::rowsChanged()
{
    if (m_section)
        m_section->refresh();
    if (m_compositionOpened)
        m_loader->retryRows();
}

void AppointmentMoneyPanel::addPlanActivity(const PlanLinkedActivity& activity)
{
    addPlanLinkedActivity(m_state, activity, m_context.defaultMinutes);
    rowsChanged();
}

bool AppointmentMoneyPanel::hasPlanActivity(const QString& planItemId) const
{
    return hasPlanLinkedActivity(m_state, planItemId);
}

void AppointmentMoneyPanel::removePlanActivity(const QString& planItemId)
{
    // The redraw and reload are skipped when no row was linked to that plan item.
    if (removePlanLinkedActivity(m_state, planItemId))
        rowsChanged();
}

void AppointmentMoneyPanel::removePlanActivities()
{
    removePlanLinkedActivities(m_state);
    rowsChanged();
}

void AppointmentMoneyPanel::bumpPlanSupply(const SupplyEntry& supply, double delta)
{
    // Added to a list never read, the supply would go out alone and replace the appointment's own.
    m_waitingPlanSupplies.append({ supply, delta });
    // The supply is queued before this call, so a change signalled during it already finds the
    // supply waiting. The direct call that follows covers a list that was ready beforehand, when
    // no signal may come.
    m_loader->loadMain(true);
    applyWaitingPlanSupplies();
}

void AppointmentMoneyPanel::applyWaitingPlanSupplies()
{
    // A list the user has touched counts as ready too, whatever the load status says.
    if (m_waitingPlanSupplies.isEmpty() || !(m_state.main.touched || m_loader->mainStatus() == CompositionLoad::loaded))
        return;
    // The queue is emptied before the loop, so no bump can be applied twice. Bumps go in the order
    // they were ticked: +1 then -1 on one supply are two separate steps.
    for (const PlanSupplyBump& bump : std::exchange(m_waitingPlanSupplies, {}))
        oravela::bumpPlanSupply(m_state.main, bump.supply, bump.delta);
    if (m_section)
        m_section->refreshCompositionTile();
}

bool AppointmentMoneyPanel::holdSaveForPlanSupplies()
{
    if (m_waitingPlanSupplies.isEmpty() && !m_loader->mainJoinWaiting())
        return false;
    // Anything but a failure is reported as still loading. After a failure the save is held as
    // well, but the notice offers a retry; once that load succeeds the queue drains and the next
    // save goes through.
    if (m_loader->mainStatus() != CompositionLoad::failed) {
        AppNotice::info(m_form, QStringLiteral("Aguarde: os insumos deste agendamento ainda estão carregando."));
        return true;
    }
    // The notice may outlast the form, hence the guarded pointer to the loader in its retry
    // action.
    AppNotice::error(m_form,
        QStringLiteral("Não foi possível carregar os insumos deste agendamento. ") + m_loader->mainError(),
        QStringLiteral("Tentar novamente"), [loader = QPointer(m_loader)] {
            if (loader)
                loader->loadMain(true);
        });
    return true;
}

void AppointmentMoneyPanel::linkPlanRow(int key, const QString& planId, const QString& planItemId)
{
    // A row removed in the meantime gives null, and the link is dropped without a redraw.
    AdditionalService* row = m_state.row(key);
    if (!row)
        return;
    row->planId = planId;
    row->planItemId = planItemId;
    rowsChanged();
}

} // namespace oravela

#include "moc_appointment_money_panel.cpp"
