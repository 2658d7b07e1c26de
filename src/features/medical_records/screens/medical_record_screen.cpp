/*
 * Shows one patient's record around a MedicalRecordState, which loads the data and signals changes
 * that the page copies into its header, bars and side panels. A spinner stands in until the first
 * load succeeds; until then m_frame is null and the header, tabs and pages do not exist. The tab
 * labels, the tab bar and the page stack share one index order, and a tab's panel is made when it
 * is first shown, then kept by label. A change of rights rebuilds the pages, while crossing the
 * width limit rebuilds only the header and the tab bar.
 */
#include "features/medical_records/screens/medical_record_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_scroll_area.h"
#include "core/widgets/page/scroll_away_header.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/models/citation_targets.h"
#include "features/medical_records/models/medical_record_tabs.h"
#include "features/medical_records/widgets/medical_record_header.h"
#include "features/medical_records/widgets/open_appointment_bar.h"
#include "features/medical_records/widgets/patient_alerts_dialog.h"
#include "features/medical_records/widgets/patient_follow_ups_board.h"
#include "features/medical_records/widgets/patient_important_info_bar.h"
#include "features/medical_records/widgets/patient_info_dialog.h"
#include "features/medical_records/widgets/patient_open_quotes_hint.h"
#include "features/medical_records/widgets/plan_final_stretch_dialog.h"
#include "features/medical_records/widgets/record_side_handle.h"
#include "features/medical_records/widgets/record_side_panels.h"
#include "features/medical_records/widgets/record_tab_placeholder.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Below this width inside the margins the tab bar leaves the header row for a line of its own.
constexpr int recordWideFrom = 1120;

// A target other than the two named here, an unknown one included, leads to the documents tab.
QString alertTargetTab(const QString& target)
{
    if (target == u"financeiro")
        return QStringLiteral("Financeiro");
    if (target == u"formularios")
        return QStringLiteral("Formulários");
    return QStringLiteral("Documentos");
}

// A blank value counts as missing, so isPatientDoctor cannot match two empty ids.
std::optional<QString> recordScalarText(const QJsonValue& value)
{
    const std::optional<QString> text = jsonIdAsString(value);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// A tab's page scrolls on its own when the window is shorter than it needs: laid out at its minimum, the
// stack would ask that of every tab and push the header and the tab bar out of the window.
QWidget* makeRecordTabPage(QStackedWidget* pages)
{
    auto* area = new PageScrollArea(pages);
    area->setObjectName(QStringLiteral("recordTabScroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget(area->viewport());
    holder->setObjectName(QStringLiteral("recordTabHolder"));
    area->setWidget(holder);
    return area;
}

// The cast holds because resetTabs fills the stack only with pages from makeRecordTabPage.
QWidget* recordTabHolder(QWidget* page) { return static_cast<QScrollArea*>(page)->widget(); }

} // namespace

MedicalRecordScreen::MedicalRecordScreen(MedicalRecordRoute route, MedicalRecordSlots recordSlots, QWidget* parent)
    : QWidget(parent)
    , m_slots(std::move(recordSlots))
    , m_state(new MedicalRecordState(std::move(route), this))
{
    setObjectName(QStringLiteral("medicalRecordScreen"));
    m_outer = new QVBoxLayout(this);
    m_loading = LoadingState::spinner(this);
    m_outer->addWidget(m_loading);
    m_sidePanels = new RecordSidePanels(this, m_slots.sidePanels);
    m_rights = MedicalRecordRights::of(readProvider(authProvider).user());
    m_labels = medicalRecordTabLabels(
        [this](const QString& label) { return medicalRecordTabIsVisible(readProvider(authProvider).user(), label); });
    // Needs both the outer layout and the side panels, so it comes after they are made.
    applyMargins();
    connect(m_sidePanels, &RecordSidePanels::reservedWidthChanged, this, &MedicalRecordScreen::fitWidth);
    connect(m_state, &MedicalRecordState::changed, this, &MedicalRecordScreen::redraw);
    connect(m_state, &MedicalRecordState::loadFailed, this, &MedicalRecordScreen::onLoadFailed);
    connect(m_state, &MedicalRecordState::firstLoaded, this,
        [this] { whileAlive(this, maybeShowPlanFinalStretch(this, m_state->patientId()), [] {}); });
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &MedicalRecordScreen::readRights);
    connect(&readProvider(medicalRecordSavedProvider), &ChangeCounter::changed, m_state, &MedicalRecordState::reload);
    // Companions start before the first load is asked for, so the state in their context has no
    // patient data from it yet.
    for (const MedicalRecordCompanion& companion : m_slots.companions)
        companion(panelContext(), this);
    // The first load starts only after the connections above are in place, so its success or
    // failure reaches this page.
    afterNextFrame(this, [this] { m_state->reload(); });
}

MedicalRecordScreen::~MedicalRecordScreen() = default;

// Put together at each call, so a panel built after readRights gets the new rights.
MedicalRecordPanelContext MedicalRecordScreen::panelContext() { return { m_state, this, m_rights }; }

// The count check covers resetTabs, where m_labels may already be the new list while the stack
// still has the old pages. With 8 pages and 6 labels an index into one does not fit the other, so
// the name is empty and the route's tab is used instead.
QString MedicalRecordScreen::currentTabLabel() const
{
    return m_pages && m_pages->count() == m_labels.size() ? m_labels.value(m_pages->currentIndex()) : QString();
}

void MedicalRecordScreen::buildContent()
{
    delete m_loading;
    m_loading = nullptr;
    // Settled before the header is made, since buildHeader and buildTabBar both take their layout
    // from m_wide.
    m_wide = wideLayout();
    // The frame first: the header block and the pages are made where they show.
    m_frame = new ScrollAwayHeader(this);
    buildHeaderBlock(m_frame->headerParent());
    m_pages = new QStackedWidget(m_frame);
    m_pages->setObjectName(QStringLiteral("recordTabPages"));
    m_frame->setParts(m_headerBlock, m_pages);
    m_outer->addWidget(m_frame);
    // The page is on screen already: what it adds now is shown at once rather than on the next turn.
    m_frame->show();
    // Comes after the header block and the stack, as the tab bar goes into a slot of the first and
    // the pages into the second.
    resetTabs();
    m_sidePanels->place();
}

void MedicalRecordScreen::buildHeaderBlock(QWidget* parent)
{
    m_headerBlock = new QWidget(parent);
    m_headerBlock->setObjectName(QStringLiteral("recordHeaderBlock"));
    m_headerLayout = new QVBoxLayout(m_headerBlock);
    m_headerLayout->setContentsMargins(0, 0, 0, 12);
    m_headerLayout->setSpacing(10);
    buildHeader();
    m_openBar = new OpenAppointmentBar(bool(m_slots.finishAppointment), m_headerBlock);
    connect(m_openBar, &OpenAppointmentBar::finishRequested, this, &MedicalRecordScreen::finishOpenAppointment);
    m_headerLayout->addWidget(m_openBar);
    m_followUps = new PatientFollowUpsBoard(m_state->patientId(), m_rights.canWrite, m_headerBlock);
    m_headerLayout->addWidget(m_followUps);
    if (m_slots.headerHint)
        m_headerLayout->addWidget(m_slots.headerHint(panelContext(), m_headerBlock));
    m_quotes = new PatientOpenQuotesHint(m_state->patientId(), {}, m_headerBlock);
    m_headerLayout->addWidget(m_quotes);
    // Kept last in the block, so the tab bar of the narrow layout sits right above the pages;
    // toggleImportant inserts its bar just before this slot.
    m_narrowTabSlot = new QWidget(m_headerBlock);
    m_narrowTabSlot->setObjectName(QStringLiteral("recordNarrowTabSlot"));
    auto* slotLayout = new QVBoxLayout(m_narrowTabSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->addWidget(m_narrowTabSlot);
}

void MedicalRecordScreen::buildHeader()
{
    // In the wide layout the tab bar is a child of the header's slot and dies with it, so a caller
    // that replaces the header deletes m_tabs first. On the first build there is no header and the
    // delete does nothing.
    delete m_header;
    m_header = new MedicalRecordHeader(
        { .wide = m_wide, .assistant = bool(m_slots.assistant), .settings = bool(m_slots.settings) }, m_headerBlock);
    m_headerLayout->insertWidget(0, m_header);
    m_header->show();
    // Made again when the layout turns wide or narrow: first in the block still.
    keepTabStopsInPlace(m_headerBlock, m_header);
    connect(m_header, &MedicalRecordHeader::backRequested, this,
        [this] { go(prontuarioBackTarget(m_state->route().cameFrom, m_state->patientId())); });
    connect(m_header, &MedicalRecordHeader::infoRequested, this, &MedicalRecordScreen::openInfo);
    connect(m_header, &MedicalRecordHeader::importantToggled, this, &MedicalRecordScreen::toggleImportant);
    connect(m_header, &MedicalRecordHeader::alertsRequested, this, &MedicalRecordScreen::openAlerts);
    connect(m_header, &MedicalRecordHeader::refreshRequested, m_state, &MedicalRecordState::reload);
    connect(m_header, &MedicalRecordHeader::assistantRequested, this, [this] { runHeaderAction(m_slots.assistant); });
    connect(m_header, &MedicalRecordHeader::settingsRequested, this, [this] { runHeaderAction(m_slots.settings); });
    // A new header does not know whether the important information is showing, so the kept flag is
    // handed to it.
    m_header->setImportantShown(m_showImportant);
}

void MedicalRecordScreen::buildTabBar()
{
    const int current = m_tabs ? m_tabs->currentIndex() : 0;
    delete m_tabs;
    QList<AppTab> tabs;
    for (const QString& label : std::as_const(m_labels))
        tabs.append({ label });
    QWidget* slot = m_wide ? m_header->tabSlot() : m_narrowTabSlot;
    // The narrow slot already has its layout from buildHeaderBlock, and a slot can be filled again
    // by a later call; a widget takes only one layout.
    if (!slot->layout()) {
        auto* layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_tabs = new AppTabBar(tabs, slot);
    m_tabs->setObjectName(QStringLiteral("recordTabs"));
    m_tabs->setShowScrollArrows(true);
    m_tabs->setShowDivider(!m_wide);
    m_tabs->setCurrentIndex(std::clamp(current, 0, int(m_labels.size()) - 1));
    slot->layout()->addWidget(m_tabs);
    m_tabs->show();
    // Made after the header and the pages: Tab reaches it where it stands.
    keepTabStopsInPlace(slot);
    m_narrowTabSlot->setVisible(!m_wide);
    // Connected after the index is set, so setting it above cannot make showPage build a panel for
    // a tab that the caller is about to leave.
    connect(m_tabs, &AppTabBar::currentChanged, this, &MedicalRecordScreen::showPage);
}

void MedicalRecordScreen::resetTabs()
{
    // Read before the pages go, so the user stays on the same tab after a change of rights if that
    // tab is still offered.
    const QString keep = currentTabLabel();
    while (QWidget* page = m_pages->widget(0)) {
        m_pages->removeWidget(page);
        // Deletion waits for the event loop, so a panel whose own signal led here is not destroyed
        // while its code is still running.
        page->deleteLater();
    }
    // Cleared along with the pages: showPage builds only for a label without an entry, so a
    // leftover entry would leave its new page blank.
    m_panels.clear();
    for (int index = 0; index < m_labels.size(); ++index)
        m_pages->addWidget(makeRecordTabPage(m_pages));
    int first = m_labels.indexOf(keep);
    if (first < 0)
        first = medicalRecordInitialTab(m_state->route().tab, m_labels);
    delete m_tabs;
    m_tabs = nullptr;
    buildTabBar();
    m_tabs->setCurrentIndex(first);
    // Called outright because a bar already standing at this index, such as 0, may report no
    // change. A second call for the same tab does no harm, as its panel is found in m_panels.
    showPage(first);
}

void MedicalRecordScreen::showPage(int index)
{
    if (index < 0 || index >= m_labels.size())
        return;
    const QString& label = m_labels.at(index);
    if (!m_panels.value(label)) {
        QWidget* holder = recordTabHolder(m_pages->widget(index));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        const std::optional<MedicalRecordTab> tab = medicalRecordTabOfLabel(label);
        // The label gives the tab and the tab gives its maker; a label without a tab, a tab
        // without a maker and an empty maker all end in the placeholder.
        const auto slot = tab ? m_slots.tabs.find(*tab) : m_slots.tabs.end();
        // The holder stays in the stack while other tabs are shown, so the panel keeps its state.
        QWidget* panel = slot != m_slots.tabs.end() && slot->second ? slot->second(panelContext(), holder)
                                                                    : new RecordTabPlaceholder(label, holder);
        layout->addWidget(panel);
        panel->show();
        m_panels.insert(label, panel);
    }
    m_pages->setCurrentIndex(index);
    m_frame->setResetKey(label);
}

bool MedicalRecordScreen::showTab(const QString& label)
{
    // A tab the user may not see is not in m_labels, so asking for it changes nothing and returns
    // false, as does asking before the tab bar exists.
    const int index = int(m_labels.indexOf(label));
    if (index < 0 || !m_tabs)
        return false;
    m_tabs->setCurrentIndex(index);
    showPage(index);
    return true;
}

void MedicalRecordScreen::toggleSidePanel(MedicalRecordSidePanel panel) { m_sidePanels->toggle(panel); }

std::optional<QString> MedicalRecordScreen::citationLabel(const QString& kind, const QString& id) const
{
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    return oravela::citationLabel(
        kind, id, m_state->records(), m_state->documents(), readProvider(clinicClockProvider));
}

void MedicalRecordScreen::openCitation(const QString& kind, const QString& id)
{
    if (kind == u"DIARIO") {
        // The diary opens only for the patient's responsible doctor. The check on the current
        // panel is needed because toggling a diary that is already open would close it.
        if (isPatientDoctor() && m_sidePanels->current() != MedicalRecordSidePanel::diary)
            toggleSidePanel(MedicalRecordSidePanel::diary);
        return;
    }
    const std::optional<QString> label = citationTabLabel(kind);
    // The tab is shown before the action is requested, since showing it may be what builds the
    // panel that is to answer. Other kinds stop at their tab.
    if (!label || !showTab(*label) || kind != u"EVOLUCAO")
        return;
    // The cited note opens, as a tap on it in the history would.
    if (const std::optional<QJsonObject> record = citedItem(m_state->records(), id))
        m_state->requestRecordAction(QStringLiteral("open"), *record);
}

void MedicalRecordScreen::redraw()
{
    // Changes signalled before the first load leave the spinner alone; the first one after it
    // builds the content.
    if (!m_state->hasLoaded())
        return;
    if (!m_frame)
        buildContent();
    redrawStrip();
}

// Uses the header and the bars without checking them, so it may run only once buildContent has
// made them.
void MedicalRecordScreen::redrawStrip()
{
    const QJsonObject patient = m_state->patient();
    m_header->setPatient(patient);
    m_header->setAlertCount(m_state->alertCount());
    m_header->setRefreshEnabled(!m_state->sources().isLoading() && !m_state->isSaving());
    m_header->setImportantShown(m_showImportant);
    const std::optional<QJsonObject>& open = m_state->openAppointment();
    m_openBar->setVisible(open.has_value());
    if (open)
        m_openBar->setAppointment(*open, m_finishing);
    m_followUps->setCanWrite(m_rights.canWrite);
    if (m_important) {
        m_important->setPatient(patient, m_rights.canWrite);
        // The bar makes its links and pencil again with each patient: back under the strips above it.
        keepTabStopsInPlace(m_narrowTabSlot, m_important);
    }
    const bool finance = m_labels.contains(QStringLiteral("Financeiro"));
    // Without the finance tab the hint gets no tap action, as there would be nowhere to go.
    m_quotes->setOnTap(finance ? std::function<void()>([this] { showTab(QStringLiteral("Financeiro")); }) : nullptr);
    m_sidePanels->setOffered(isPatientDoctor(), m_labels.contains(QStringLiteral("Anotações")), panelContext());
    // Follows setOffered, so the right margin is worked out from the panels as they are now
    // offered.
    applyMargins();
}

void MedicalRecordScreen::applyMargins()
{
    const int gutter = AppBreakpoints::isMobile(this) ? 12 : 24;
    // An open panel keeps the page's controls out from under it: the page narrows beside it.
    const int right = m_sidePanels->hasRail() ? m_sidePanels->reservedWidth() : gutter;
    m_outer->setContentsMargins(gutter, gutter, right, gutter);
    m_sidePanels->place();
}

bool MedicalRecordScreen::wideLayout() const
{
    const QMargins margins = m_outer->contentsMargins();
    // Measures between the margins, so those must be up to date. With gutters of 24 on both sides
    // the wide layout starts at a width of 1168, which leaves 1120.
    return width() - margins.left() - margins.right() >= recordWideFrom;
}

bool MedicalRecordScreen::isPatientDoctor() const
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    const std::optional<QString> userId = user ? recordScalarText(user->value(u"id")) : std::nullopt;
    const std::optional<QString> doctor = recordScalarText(m_state->patient().value(u"responsible_user_id"));
    // A missing user, a missing id or a patient without a responsible doctor all give false.
    return userId && doctor && *userId == *doctor;
}

void MedicalRecordScreen::readRights()
{
    const UserMap& user = readProvider(authProvider).user();
    const MedicalRecordRights rights = MedicalRecordRights::of(user);
    const QStringList labels
        = medicalRecordTabLabels([&user](const QString& label) { return medicalRecordTabIsVisible(user, label); });
    // A user change that alters neither the rights nor the tabs stops here, as resetTabs would
    // throw away the panels and what they hold.
    if (rights == m_rights && labels == m_labels)
        return;
    m_rights = rights;
    m_labels = labels;
    // Before the content exists it is enough to store the new values: buildContent will use them.
    if (!m_frame)
        return;
    // Panels were built with the former rights: they are built again when shown.
    resetTabs();
    redrawStrip();
}

void MedicalRecordScreen::onLoadFailed(const QString& notice, bool nothingShown)
{
    AppNotice::error(this, notice);
    // With nothing to show, the page is left for the patient's own; otherwise the data already on
    // screen stays under the notice.
    if (nothingShown)
        go(QStringLiteral("/pacientes/") + encodePathSegment(m_state->patientId()));
}

void MedicalRecordScreen::openAlerts()
{
    whileAlive(this, showPatientAlertsDialog(this, m_state->patientId()), [this](const std::optional<QString>& target) {
        if (target)
            showTab(alertTargetTab(*target));
    });
}

void MedicalRecordScreen::openInfo()
{
    whileAlive(this, showPatientInfoDialog(this, m_state->patient()), [this](bool edit) {
        if (edit)
            readProvider(appRouterProvider)
                .push(QStringLiteral("/pacientes/") + encodePathSegment(m_state->patientId())
                    + QStringLiteral("/editar"));
    });
}

void MedicalRecordScreen::toggleImportant()
{
    m_showImportant = !m_showImportant;
    // The bar is made on the first toggle and afterwards only shown or hidden; redrawStrip keeps
    // its patient current even while it is hidden.
    if (!m_important) {
        m_important = new PatientImportantInfoBar(m_state->patient(), m_rights.canWrite, m_headerBlock);
        m_headerLayout->insertWidget(m_headerLayout->indexOf(m_narrowTabSlot), m_important);
        keepTabStopsInPlace(m_narrowTabSlot, m_important);
        connect(m_important, &PatientImportantInfoBar::patientChanged, m_state, &MedicalRecordState::replacePatient);
        connect(m_important, &PatientImportantInfoBar::patientMayHaveChanged, m_state, &MedicalRecordState::reload);
    }
    m_important->setVisible(m_showImportant);
    m_header->setImportantShown(m_showImportant);
}

void MedicalRecordScreen::runHeaderAction(const MedicalRecordAction& action)
{
    if (action)
        whileAlive(this, action(this, panelContext()), [] {});
}

void MedicalRecordScreen::finishOpenAppointment()
{
    const std::optional<QJsonObject> open = m_state->openAppointment();
    // m_finishing turns away a second request while the first is still open, and an appointment
    // without a usable id is not sent on.
    if (m_finishing || !open || !m_slots.finishAppointment || !recordScalarText(open->value(u"id")))
        return;
    m_finishing = true;
    // Drawn after the flag is set, since the open appointment's bar takes m_finishing from here.
    redrawStrip();
    whileAlive(
        this, m_slots.finishAppointment(this, *open),
        [this](bool finished) {
            // Cleared on both the success and the error path; left set, it would make the check
            // above refuse every later request.
            m_finishing = false;
            if (finished) {
                // Cleared at once, so the bar does not have to wait for the reload's answer to
                // disappear.
                m_state->clearOpenAppointment();
                AppNotice::success(this, QStringLiteral("Atendimento marcado como realizado"));
            }
            // The execution left its record in the history; a dialog left after a lost answer may have
            // finished the visit too, which only the service's appointments tell.
            m_state->reload();
            redrawStrip();
        },
        [this](std::exception_ptr error) {
            m_finishing = false;
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao finalizar atendimento"), error));
            // After an unknown outcome the visit may have been finished after all, so the state is
            // loaded again; a failure known as such needs no reload.
            if (isOutcomeUnknown(error))
                m_state->reload();
            redrawStrip();
        });
}

// Only announces the destination; whoever listens to the signal does the moving. openInfo, by
// contrast, pushes its route itself.
void MedicalRecordScreen::go(const QString& location) { Q_EMIT navigationRequested(location); }

void MedicalRecordScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitWidth();
}

// Runs on a resize and when the side panels' reserved width changes, so opening a panel can switch
// the layout too. At a width of 1300 with gutters of 24, 1252 is left and the layout is wide; a
// panel reserving 300 leaves 976 and makes it narrow.
void MedicalRecordScreen::fitWidth()
{
    applyMargins();
    if (!m_frame || wideLayout() == m_wide)
        return;
    m_wide = wideLayout();
    // On wide windows the tab bar sits in the header: both are made again for the other layout.
    const int current = m_pages->currentIndex();
    // The bar goes before buildHeader deletes the old header, which may be its parent.
    delete m_tabs;
    m_tabs = nullptr;
    buildHeader();
    buildTabBar();
    // The pages were not rebuilt, so the new bar is set to the one still showing and the panels
    // keep their state.
    m_tabs->setCurrentIndex(current);
    // The new header is empty until this fills in the patient, the alert count and the refresh
    // state.
    redrawStrip();
}

} // namespace oravela

#include "moc_medical_record_screen.cpp"
