#include "features/dashboard/screens/dashboard_screen.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope.h"
#include "core/auth/unit_scope_listener.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/first_frame_hold.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/organization_branding_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "core/widgets/foundation/refresh_when_shown.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_horizontal_bleed.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "features/agenda/appointment_action_host.h"
#include "features/ai_settings/ai_connect_chips.h"
#include "features/dashboard/getting_started_card.h"
#include "features/dashboard/models/dashboard_card_id.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/models/whats_new_seen.h"
#include "features/dashboard/services/dashboard_layout_notifier.h"
#include "features/dashboard/services/dashboard_prefetch.h"
#include "features/dashboard/widgets/before_first_frame.h"
#include "features/dashboard/widgets/campaign_banners.h"
#include "features/dashboard/widgets/dashboard_alerts_card.h"
#include "features/dashboard/widgets/dashboard_appointments_section.h"
#include "features/dashboard/widgets/dashboard_card_grid.h"
#include "features/dashboard/widgets/dashboard_chart_card.h"
#include "features/dashboard/widgets/dashboard_edit_panel.h"
#include "features/dashboard/widgets/dashboard_side_cards.h"
#include "features/dashboard/widgets/drilldown_items_dialog.h"
#include "features/dashboard/widgets/kpi_drilldown_dialog.h"
#include "features/dashboard/widgets/quick_access_section.h"
#include "features/team_chat/support_ticket_launcher.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The gold accent of the colour set in force (#A07539 on #FAF3E8 in the light set).
QColor dashboardGold() { return appColors().gold600; }
QColor dashboardGoldBackground() { return appColors().gold50; }

} // namespace

DashboardScreen::DashboardScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("dashboardScaffold"));
    layout->addWidget(m_scaffold);
    buildHeader();
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("dashboardBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 24);
    m_bodyLayout->setSpacing(0);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_body);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &DashboardScreen::load);
    m_actions = new AppointmentActionHost({ this,
                                              [self = QPointer(this)] {
                                                  if (self)
                                                      self->load();
                                              },
                                              [self = QPointer(this)](const QString& path) {
                                                  if (self)
                                                      self->navigate(path);
                                              } },
        this);
    const QJsonValue skipped
        = readProvider(preferencesProvider).value(GettingStarted::skippedKey(readProvider(authProvider).user()));
    m_skipped = GettingStarted::skippedOn(skipped, readProvider(clinicClockProvider).today());
    new UnitScopeListener(this, [this] {
        // Series fetched for the other unit no longer hold.
        m_chartChoices.clear();
        load();
    });
    connect(&readProvider(dashboardLayoutProvider), &Notifier::changed, this, &DashboardScreen::redraw);
    connect(&readProvider(authProvider), &Notifier::changed, this, &DashboardScreen::followSession);
    // Cards take their colours when built: a new theme builds them again.
    connect(&readProvider(themeModeProvider), &Notifier::changed, this, &DashboardScreen::redraw);
    // Work the page does not show waits until it is on screen with its data (or its failure).
    readProvider(firstFrameHoldProvider).hold(this);
    // The answers of a session's first page usually come before its first frame: the loading placeholder is
    // made only if that frame comes first.
    m_firstFrame = new BeforeFirstFrame(this, [this] {
        m_firstFrame = nullptr;
        if (pageStatusOf(m_state, false) != PageStatus::loading)
            return;
        m_scaffold->setStatus(PageStatus::loading);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    });
    // The loads go out now, while the shell around the page is still being built: their answers are in by
    // its first frame instead of a round trip after it.
    load();
}

DashboardScreen::~DashboardScreen() = default;

void DashboardScreen::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("Dashboard"));
    m_header->setWideFrom(960);
    showSubtitle();
    // The clinic's branding usually comes after the session's first page is built.
    connect(&readProvider(accentPresetProvider), &Notifier::changed, this, &DashboardScreen::showSubtitle);
    m_whatsNewButton = new AppIconButton(AppIconKind::description, QStringLiteral("Novidades"));
    m_whatsNewButton->setObjectName(QStringLiteral("dashboardWhatsNew"));
    m_whatsNewButton->setIconName(QStringLiteral("auto_awesome"));
    m_whatsNewButton->setIconColor(dashboardGold());
    m_whatsNewButton->setBadgeColor(dashboardGold());
    connect(m_whatsNewButton, &QAbstractButton::clicked, this, [this] {
        if (m_state.value())
            showWhatsNew(whatsNewCampaigns(m_state.value()->campaigns));
    });
    m_editButton = new AppIconButton(AppIconKind::tune, QStringLiteral("Personalizar"));
    m_editButton->setObjectName(QStringLiteral("dashboardEdit"));
    connect(
        m_editButton, &QAbstractButton::clicked, this, [] { readProvider(dashboardLayoutProvider).toggleEditMode(); });
    m_refreshButton = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refreshButton->setObjectName(QStringLiteral("dashboardRefresh"));
    connect(m_refreshButton, &QAbstractButton::clicked, this, &DashboardScreen::load);
    auto* connectChips = new AiConnectChips;
    m_header->setActions({ connectChips, m_whatsNewButton, m_editButton, m_refreshButton });
    m_scaffold->setHeader(m_header);
}

void DashboardScreen::showSubtitle()
{
    const QString welcome = readProvider(accentPresetProvider).branding().welcomeMessage.trimmed();
    m_header->setSubtitle(welcome.isEmpty() ? unitScopePageSubtitle(QString::fromUtf8("Visão geral")) : welcome);
}

void DashboardScreen::load()
{
    // A load brings the alerts too: an alerts refresh begun before it would land older ones over them.
    ++m_alertsTicket;
    redrawHeaderActions();
    std::optional<QCoro::Task<DashboardData>> begun = readProvider(dashboardPrefetchProvider).take();
    QCoro::Task<DashboardData> visit = begun ? std::move(*begun) : startDashboardVisit();
    loadInto(this, m_state, std::move(visit), [this](std::exception_ptr error) { onLoaded(error); });
    redraw();
}

void DashboardScreen::onLoaded(std::exception_ptr error)
{
    // The reason stays with the service: the error state only says the dashboard could not be read.
    redraw();
    if (error)
        releaseStartAfterFrame();
    else
        maybeShowWhatsNew();
}

void DashboardScreen::releaseStartAfterFrame()
{
    afterNextFrame(this, [this] { readProvider(firstFrameHoldProvider).release(this); });
}

void DashboardScreen::reloadAlerts()
{
    const quint64 ticket = ++m_alertsTicket;
    whileAlive(
        this, readProvider(dashboardApiProvider).getDashboardAlerts(),
        [this, ticket](const JsonList& alerts) {
            // In place: a load running meanwhile still lands its own answers.
            DashboardData* data = m_state.edit();
            if (ticket != m_alertsTicket || !data)
                return;
            data->alerts = alerts;
            redraw();
        },
        // A failed refresh keeps the alerts on screen; the next load brings them again.
        [](std::exception_ptr) {});
}

void DashboardScreen::maybeShowWhatsNew()
{
    if (m_whatsNewShown || !m_state.hasValue())
        return;
    const JsonList campaigns = whatsNewCampaigns(m_state.value()->campaigns);
    const QJsonValue seen
        = readProvider(preferencesProvider).value(WhatsNewSeen::key(readProvider(authProvider).user()));
    if (campaigns.isEmpty() || !WhatsNewSeen::hasNew(campaigns, seen))
        return;
    m_whatsNewShown = true;
    // Over the page once it is on screen with its data, not built before that frame, and in its turn among the
    // prompts that open by themselves.
    readProvider(firstFrameHoldProvider).whenClear(this, [this, campaigns] {
        afterNextFrame(this, [this, campaigns] {
            readProvider(promptTurnsProvider).whenFree(this, [this, campaigns] { showWhatsNew(campaigns); });
        });
    });
}

void DashboardScreen::showWhatsNew(const JsonList& campaigns)
{
    whileAlive(this, DashboardWhatsNewDialog::show(this, campaigns), [campaigns](bool understood) {
        if (!understood)
            return;
        Preferences& preferences = readProvider(preferencesProvider);
        const QString key = WhatsNewSeen::key(readProvider(authProvider).user());
        // What cannot be written to disk still holds for this run.
        static_cast<void>(preferences.setValue(key, WhatsNewSeen::withSeen(preferences.value(key), campaigns)));
    });
}

void DashboardScreen::navigate(const QString& route) { readProvider(appRouterProvider).go(route); }

bool DashboardScreen::moduleOn(const QString& module) const
{
    return dashboardModuleOn(readProvider(authProvider).user(), module);
}

bool DashboardScreen::canCreatePatient() const
{
    return moduleOn(QStringLiteral("pacientes"))
        && canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("create"));
}

QStringList DashboardScreen::offeredCards() const
{
    if (!m_state.hasValue())
        return {};
    const DashboardData& data = *m_state.value();
    return availableDashboardCards(data.overview, data.finalStretch.has_value(), readProvider(authProvider).user());
}

void DashboardScreen::skipGettingStarted(const QString& key)
{
    m_skipped.insert(key);
    const QDate today = readProvider(clinicClockProvider).today();
    // A skip that cannot be written lasts until the page closes; nothing to tell.
    static_cast<void>(readProvider(preferencesProvider)
                          .setValue(GettingStarted::skippedKey(readProvider(authProvider).user()),
                              GettingStarted::storedSkipped(m_skipped, today)));
    redraw();
}

void DashboardScreen::redrawHeaderActions()
{
    const bool editing = readProvider(dashboardLayoutProvider).state().editMode;
    m_editButton->setIconKind(editing ? AppIconKind::check : AppIconKind::tune);
    m_editButton->setToolTip(editing ? QString::fromUtf8("Concluir personalização") : QStringLiteral("Personalizar"));
    m_refreshButton->setEnabled(!(m_state.isLoading() && !m_state.hasValue()));
    m_whatsNewButton->setVisible(m_state.hasValue() && !whatsNewCampaigns(m_state.value()->campaigns).isEmpty());
}

void DashboardScreen::redraw()
{
    redrawHeaderActions();
    m_scaffold->setErrorMessage(QString::fromUtf8("Não foi possível carregar o dashboard."));
    // The data shows with its body, built below: a frame between them would show the page empty.
    if (const PageStatus status = pageStatus(); status != PageStatus::data)
        showStatus(status);
    // Many changes can arrive in one turn (the load, the layout, the session): the body is built once.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuildBody();
    });
}

void DashboardScreen::followSession()
{
    // The session also tells of its operations, errors and re-reads of the same user: those leave the cards,
    // and the focus, scroll and menus inside them, as they are.
    if (readProvider(authProvider).user() != m_drawnUser)
        redraw();
}

void DashboardScreen::showStatus(PageStatus status)
{
    // Before the first frame the placeholder waits for it (m_firstFrame makes it then, if still loading).
    if (status != PageStatus::loading || !m_firstFrame)
        m_scaffold->setStatus(status);
}

PageStatus DashboardScreen::pageStatus() const
{
    // A failed reload puts the error over the figures it read before: they may no longer hold. The next load
    // shows them again while it runs.
    return m_state.status() == LoadStatus::failed ? PageStatus::error : pageStatusOf(m_state, false);
}

void DashboardScreen::rebuildBody()
{
    showStatus(pageStatus());
    // The body takes its width before it is filled, and is filled hidden: shown at once, every card is made
    // for that width and laid out in this turn, not shown one turn later by its layout (a frame without it).
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const bool shown = !m_body->isHidden();
    // Focus inside goes with the old cards, as when they are deleted, not over to the next widget.
    if (QWidget* focused = QApplication::focusWidget(); focused && m_body->isAncestorOf(focused))
        focused->clearFocus();
    m_body->hide();
    QScrollArea* page = reservePageScrollBar();
    fillBody();
    if (shown)
        m_body->show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The scroll area decides again: a body that fits hides the bar.
    if (page)
        page->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (m_state.hasValue() && !m_state.isLoading() && readProvider(dashboardLayoutProvider).state().loaded) {
        Q_EMIT contentShown();
        releaseStartAfterFrame();
    }
}

QScrollArea* DashboardScreen::pageScrollArea() const
{
    auto* page = m_body->parentWidget() ? qobject_cast<QScrollArea*>(m_body->parentWidget()->parentWidget()) : nullptr;
    return page && page->widget() == m_body ? page : nullptr;
}

QScrollArea* DashboardScreen::reservePageScrollBar()
{
    // Cards with data make the page taller than the window: with the page's scroll bar in place before the body
    // is laid out, every card is laid out once, at the width it keeps, not first without the bar and then again
    // beside it.
    QScrollArea* page = pageScrollArea();
    if (!page || !m_state.hasValue() || page->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded
        || page->verticalScrollBar()->isVisibleTo(page))
        return nullptr;
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return page;
}

void DashboardScreen::fillBody()
{
    m_drawnUser = readProvider(authProvider).user();
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_state.hasValue())
        return;
    const DashboardData& data = *m_state.value();
    if (hasBannerCampaign(data.campaigns))
        m_bodyLayout->addWidget(new CampaignBannerHost(
            data.campaigns, m_dismissedBanners, [this](const QString& id) { m_dismissedBanners.insert(id); }, m_body));
    QWidget* slot = buildSlotCard(m_body);
    // Right over the grid, as it has always been drawn: a gap once asked for here never applied, since a card just
    // added to a shown body counts as hidden until its queued show.
    m_bodyLayout->addWidget(slot);
    DashboardLayoutNotifier& layout = readProvider(dashboardLayoutProvider);
    const QStringList offered = offeredCards();
    if (layout.state().editMode)
        m_bodyLayout->addWidget(new DashboardEditPanel(layout, offered, m_body));
    const QStringList visible = layout.visibleOrder(offered);
    if (visible.isEmpty()) {
        m_bodyLayout->addWidget(new DashboardEmptyGridCard(layout, offered, m_body));
    } else {
        DashboardGridHooks hooks;
        hooks.makeCard = [this](const QString& id, bool fill, QWidget* parent) { return buildCard(id, fill, parent); };
        hooks.hide = [](const QString& id) { readProvider(dashboardLayoutProvider).hide(id); };
        hooks.reorder = [](int from, int to, const QList<QStringList>& blocks) {
            readProvider(dashboardLayoutProvider).reorderBlocks(from, to, blocks);
        };
        hooks.movedByKeys = [this](const QString& id) { keepKeyboardOn(id); };
        hooks.noAppointmentsToday = readList(data.overview, u"appointments_today").isEmpty();
        const DashboardGridView firstView = m_gridDrawn ? DashboardGridView {} : gridFirstView();
        m_gridDrawn = true;
        auto* grid = new DashboardCardGrid(visible, layout.state().editMode, hooks, m_body, firstView);
        // Outside edit mode a strip of key figures runs to the page's edges: the grid spans the gutters.
        m_bodyLayout->addWidget(
            layout.state().editMode ? static_cast<QWidget*>(grid) : new PageHorizontalBleed(grid, m_body));
        // The keyboard stays on the handle of its block through the grid built again, once that grid shows.
        if (QWidget* handle = m_keyboardOnCard.isEmpty() ? nullptr : grid->handleOf(m_keyboardOnCard)) {
            refreshWhenShown(handle, [this, handle] {
                handle->setFocus(Qt::OtherFocusReason);
                // Once the grid is laid out where it goes.
                afterNextFrame(handle, [this, handle] {
                    if (QScrollArea* page = pageScrollArea())
                        page->ensureWidgetVisible(handle, 16, 48);
                });
            });
        }
    }
    m_bodyLayout->addStretch(1);
}

void DashboardScreen::keepKeyboardOn(const QString& id)
{
    m_keyboardOnCard = id;
    if (m_keyboardWatched)
        return;
    m_keyboardWatched = true;
    // Until the keyboard goes elsewhere: none while a grid is replaced, a handle once it is back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->objectName() != u"dashboardDragHandle")
            m_keyboardOnCard.clear();
    });
}

DashboardGridView DashboardScreen::gridFirstView() const
{
    // Only the page's first frame waits for less than the whole grid: a later build keeps the place the user scrolled
    // to, which a page growing a frame late would lose.
    const QScrollArea* page = pageScrollArea();
    if (!page || !page->isVisible())
        return {};
    const int width = page->viewport()->width();
    int above = 0;
    for (int i = 0; i < m_bodyLayout->count(); ++i) {
        if (const QWidget* widget = m_bodyLayout->itemAt(i)->widget())
            above += widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    }
    return { width, std::max(0, page->viewport()->height() - above) };
}

QWidget* DashboardScreen::buildSlotCard(QWidget* parent)
{
    const DashboardData& data = *m_state.value();
    const auto go = [self = QPointer(this)](const QString& route) {
        if (self)
            self->navigate(route);
    };
    const QJsonValue gettingStarted = data.overview.value(u"getting_started");
    if (GettingStarted::firstOpenStep(gettingStarted, m_skipped)) {
        GettingStartedInputs inputs;
        inputs.gettingStarted = gettingStarted;
        inputs.skipped = m_skipped;
        inputs.onSkip = [this](const QString& key) { skipGettingStarted(key); };
        inputs.importHint
            = canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), QStringLiteral("create"));
        inputs.navigate = go;
        // The clinic coming from another program sends its old data in a support ticket.
        if (readProvider(supportTicketLauncherProvider).isAvailable())
            inputs.onBackup = [self = QPointer(this)] {
                if (self)
                    readProvider(supportTicketLauncherProvider).open(self, oldSystemBackupTicketStart());
            };
        return new GettingStartedCard(inputs, parent);
    }
    return new FeatureTipCard(readProvider(authProvider).user(), go, parent);
}

QWidget* DashboardScreen::buildCard(const QString& id, bool fillHeight, QWidget* parent)
{
    if (!m_state.hasValue())
        return nullptr;
    const DashboardData& data = *m_state.value();
    const auto go = [self = QPointer(this)](const QString& route) {
        if (self)
            self->navigate(route);
    };
    if (id == u"kpi_commercial")
        return buildCommercialCard(parent);
    if (DashboardCardId::isKpi(id))
        return buildKpiCard(id, parent);
    if (id == u"appointments_today")
        return buildAppointmentsCard(fillHeight, parent);
    if (id == u"alerts") {
        const auto reload = [self = QPointer(this)] {
            if (self)
                self->reloadAlerts();
        };
        DashboardAlertsInputs inputs { data.alerts, reload, fillHeight, m_alertSector,
            [this](std::optional<QString> sector) {
                m_alertSector = std::move(sector);
                redraw();
            },
            go };
        return new DashboardAlertsCard(inputs, parent);
    }
    if (id == u"plans_final_stretch")
        return data.finalStretch ? new PlanFinalStretchCard(*data.finalStretch, go, parent) : nullptr;
    if (id == u"quick_access")
        return new QuickAccessSection(readProvider(authProvider).user(), go, parent);
    if (DashboardCardId::isChart(id)) {
        const auto chartGo = [self = QPointer(this)](const QString& route) {
            const QString module = moduleForChartRoute(route);
            if (self && (module.isEmpty() || self->moduleOn(module)))
                self->navigate(route);
        };
        auto* card = new DashboardChartCard(id, readMap(data.overview, u"charts"), chartGo, parent);
        // The period picked stays through the page's redraws (a reload, another card hidden, an alert sector).
        if (const auto kept = m_chartChoices.constFind(id); kept != m_chartChoices.cend())
            card->restore(*kept);
        card->setOnChoice([self = QPointer(this), id](const DashboardChartChoice& choice, bool cardGone) {
            if (!self)
                return;
            self->m_chartChoices.insert(id, choice);
            if (cardGone)
                self->redraw();
        });
        return card;
    }
    return nullptr;
}

QWidget* DashboardScreen::buildKpiCard(const QString& id, QWidget* parent)
{
    const std::optional<DashboardKpiDefinition> definition = dashboardKpiDefinition(id);
    if (!definition)
        return nullptr;
    auto* card = new KpiCard(DashboardCardId::labelFor(id),
        dashboardKpiValue(m_state.value()->overview, definition->overviewKey), AppIconKind::description, parent);
    card->setIconName(definition->iconName);
    card->setObjectName(QStringLiteral("kpi_") + definition->drilldownKey);
    if (definition->gold)
        card->setLook({ dashboardGold(), dashboardGoldBackground(), {}, {} });
    if (!moduleOn(definition->module))
        return card;
    card->setTappable(true);
    connect(card, &KpiCard::clicked, this, [this, id, definition = *definition] {
        KpiDrilldownDialog::show(this,
            { definition.drilldownKey, DashboardCardId::labelFor(id), definition.iconName,
                definition.gold ? dashboardGold() : appColors().sage800,
                dashboardKpiRoute(id, readProvider(clinicClockProvider).today()) });
    });
    return card;
}

QWidget* DashboardScreen::buildCommercialCard(QWidget* parent)
{
    const QJsonObject commercial = readMap(m_state.value()->overview, u"commercial");
    auto* card
        = new KpiCard(QStringLiteral("Comercial"), commercialValue(commercial), AppIconKind::description, parent);
    card->setIconName(QStringLiteral("request_quote"));
    card->setObjectName(QStringLiteral("kpi_commercial"));
    card->setSubtitle(commercialSubtitle(commercial));
    if (moduleOn(QStringLiteral("financeiro"))) {
        card->setTappable(true);
        connect(
            card, &KpiCard::clicked, this, [this] { navigate(QStringLiteral("/financeiro?relatorio=orcamentos")); });
    }
    return card;
}

QWidget* DashboardScreen::buildAppointmentsCard(bool fillHeight, QWidget* parent)
{
    const QJsonObject& overview = m_state.value()->overview;
    const bool canCreate = canCreatePatient();
    DashboardAppointmentsInputs inputs;
    inputs.title = QStringLiteral("Consultas de hoje");
    inputs.appointments = readList(overview, u"appointments_today");
    inputs.emptyMessage = DashboardOverviewRules::todayEmptyMessage(overview, canCreate);
    if (moduleOn(QStringLiteral("agenda")))
        inputs.onNew = [this] { m_actions->openNewAppointment(); };
    inputs.clinicHasNoPatient = DashboardOverviewRules::clinicHasNoPatient(overview);
    if (inputs.clinicHasNoPatient && canCreate)
        inputs.onFirstPatient = [this] { navigate(QStringLiteral("/pacientes/novo")); };
    inputs.onOpen = [this](const QJsonObject& appointment) { m_actions->openAppointment(appointment); };
    inputs.fillHeight = fillHeight;
    inputs.filter = m_appointmentsFilter;
    inputs.onFilterChanged = [this](const QString& text) { m_appointmentsFilter = text; };
    return new DashboardAppointmentsSection(inputs, parent);
}

} // namespace oravela

#include "moc_dashboard_screen.cpp"
