/*
 * Shows the patient records held by a state object as a painted list, and keeps the header, search
 * bar, placeholders and row buttons in step with it. Searches, retries and refreshes go to the
 * state, whose signals come back to redraw the page and refill the model. Rows are worked by mouse
 * through the delegate's parts or by keyboard through the event filter, and both routes meet in
 * the same handlers. Promotion is a coroutine that asks, writes and reloads, and its success
 * notice waits for that reload to end. Drawing needs the delegate, so the constructor builds the
 * list before its first redraw.
 */
#include "features/crm/screens/crm_patient_leads_screen.h"

#include "core/api/patient/patient_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "features/crm/models/crm_patient_leads_state.h"
#include "features/crm/widgets/crm_registration_row_delegate.h"
#include "features/crm/widgets/crm_whatsapp_mark.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString crmPromoteFailed = QStringLiteral("Não foi possível promover o cadastro.");

// Read anew at each use, so the permission checks follow the user signed in at that moment.
UserMap crmRegistrationsUser() { return readProvider(authProvider).user(); }

} // namespace

CrmPatientLeadsScreen::CrmPatientLeadsScreen(QWidget* parent)
    : QWidget(parent)
    , m_state(new CrmPatientLeadsState(this))
{
    setObjectName(QStringLiteral("crmPatientLeadsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(new PageHeader(QStringLiteral("Cadastros em aberto")));
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, e-mail, telefone ou documento"));
    m_filterBar->setObjectName(QStringLiteral("crmRegistrationsSearch"));
    m_filterBar->setClearFiltersEnabled(true);
    // A pause in typing that the field has since moved past (cleared by "Limpar filtros") asks nothing.
    connect(m_filterBar, &FilterBar::searchRequested, this, [this](const QString& text) {
        if (text == m_filterBar->searchField()->text())
            m_state->applySearch(text);
    });
    connect(m_filterBar, &FilterBar::submitted, m_state, &CrmPatientLeadsState::applySearch);
    // Both steps are needed: the first empties the field on screen, the second drops the search
    // the state has applied.
    const auto clear = [this] {
        m_filterBar->clearSearch();
        m_state->clearSearch();
    };
    connect(m_filterBar, &FilterBar::clearRequested, this, clear);
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, clear);
    m_scaffold->setToolbar(m_filterBar);
    m_scaffold->setContent(buildList());
    m_scaffold->setScrollable(false);
    m_scaffold->setLoading(LoadingState::list(6));
    m_scaffold->setErrorMessage(CrmPatientLeadsState::loadError);
    // The task ends once the load is started; the page's progress is drawn from the state, not
    // from this task.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        m_state->load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, m_state, &CrmPatientLeadsState::load);
    connect(m_state, &CrmPatientLeadsState::changed, this, &CrmPatientLeadsScreen::redraw);
    // The delegate's lines and the model's records come from the same patient list and must change
    // together. The lines go first, so a view that repaints when the model changes already finds
    // the lines of the new rows.
    connect(m_state, &CrmPatientLeadsState::rowsReplaced, this, [this] {
        m_delegate->setRowLines(crmRegistrationRowLinesOf(m_state->patientList()));
        m_model->setRecords(m_state->patientList());
    });
    connect(m_state, &CrmPatientLeadsState::loadEnded, this, &CrmPatientLeadsScreen::promoteEnded);
    // The row buttons depend on the user's permissions, so a change of user has to redraw them
    // without a new read.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &CrmPatientLeadsScreen::redraw);
    new UnitScopeListener(this, [this] { m_state->load(); });
    // The first read starts after a frame, so the page can appear before it; the redraw below
    // gives that first frame its look.
    afterNextFrame(this, [this] { m_state->load(); });
    redraw();
}

CrmPatientLeadsScreen::~CrmPatientLeadsScreen() = default;

QWidget* CrmPatientLeadsScreen::buildList()
{
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("crmRegistrationsList"));
    // Without tracking, Qt reports mouse moves only while a button is held, and nothing in a row
    // could react to a pointer passing over it.
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Nothing is selected, yet the view still keeps a current index, which the key handling in
    // `eventFilter` relies on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // Laid out in one pass: a list laid out in batches paints no row until its last batch is placed.
    m_model = new JsonRecordModel(m_list);
    // A list view shows one column of its model, so one is declared; the delegate does the
    // painting of the row.
    m_model->setColumns({ DataColumn::text(QStringLiteral("full_name"), QStringLiteral("Nome")) });
    m_list->setModel(m_model);
    m_delegate = new CrmRegistrationRowDelegate(m_list, readProvider(clinicClockProvider), m_list);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &CrmRegistrationRowDelegate::partClicked, this, &CrmPatientLeadsScreen::onRowPart);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on a painted part also arrives here as a click on its row. `takePartClick` tells
        // the two apart, so pressing a button in the row does not open the record as well.
        if (!m_delegate->takePartClick())
            openRecord(m_model->record(index.row()));
    });
    m_list->installEventFilter(this);
    return m_list;
}

void CrmPatientLeadsScreen::redraw()
{
    const UserMap user = crmRegistrationsUser();
    // The WhatsApp button needs the module and the promote button needs `patients.write`. The
    // viewport is repainted by hand afterwards, because a new look changes no model data that
    // would make the view repaint.
    m_delegate->setLook(CrmRegistrationRowLook { .whatsApp = canViewModule(user, QStringLiteral("whatsapp")),
        .promote = hasTenantPermission(user, QStringLiteral("patients.write")) });
    m_list->viewport()->update();
    refreshHeader();
    // The order matters: the list counts as empty only when no read is running and none has
    // failed. Tested first, emptiness would tell the user that nothing exists before the answer is
    // in.
    if (m_state->isLoading()) {
        m_scaffold->setStatus(PageStatus::loading);
    } else if (m_state->hasFailed()) {
        m_scaffold->setStatus(PageStatus::error);
    } else if (m_state->patientList().isEmpty()) {
        // Made when first shown, before the page shows its own.
        refreshEmptyState();
        m_scaffold->setStatus(PageStatus::empty);
    } else {
        m_scaffold->setStatus(PageStatus::data);
    }
}

// The actions stay for the page's life: a new count relabels the badge and a load turns the button, where
// building the header's actions again cost more than the rest of a redraw.
void CrmPatientLeadsScreen::refreshHeader()
{
    const int count = int(m_state->patientList().size());
    // The first call comes from the constructor's `redraw`. The badge and the button are made
    // together, so a set `m_count` also means that `m_refresh` is set.
    if (!m_count) {
        m_count = new CountBadge(count, QStringLiteral("cadastro"), QStringLiteral("cadastros"), BadgeTone::sage);
        m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
        m_refresh->setObjectName(QStringLiteral("crmRegistrationsRefresh"));
        connect(m_refresh, &AppIconButton::clicked, m_state, &CrmPatientLeadsState::load);
        // The cast holds because the constructor gave the scaffold a `PageHeader`.
        static_cast<PageHeader*>(m_scaffold->header())->setActions({ m_count, m_refresh });
    }
    m_count->setLabel(CountBadge::countLabel(count, QStringLiteral("cadastro"), QStringLiteral("cadastros")));
    m_refresh->setEnabled(!m_state->patients().isLoading());
    // Follows the search the state has applied, not the text still being typed.
    m_filterBar->setHasActiveFilters(!m_state->search().isEmpty());
}

void CrmPatientLeadsScreen::refreshEmptyState()
{
    const bool searching = !m_state->search().isEmpty();
    // The optional has three values: unset before the first use, false when the search text is up,
    // true when the general text is up. With a search applied, `!searching` is false, so a stored
    // false means nothing has to change. An unset optional equals neither value, so the first call
    // builds a widget in both cases.
    if (m_shownSearchEmpty == !searching)
        return;
    m_shownSearchEmpty = !searching;
    auto* empty = searching
        ? new EmptyState(QStringLiteral("Nenhum cadastro encontrado"), QStringLiteral("Ajuste a busca."))
        : new EmptyState(QStringLiteral("Nenhum cadastro escondido"),
            QStringLiteral("Está tudo na aba Pacientes, que é o certo. Se algum cadastro chegar "
                           "marcado como lead, ele aparece aqui para você promover em vez de "
                           "desaparecer da lista."));
    empty->setIconName(QStringLiteral("how_to_reg"));
    m_scaffold->setEmptyState(empty);
}

void CrmPatientLeadsScreen::openRecord(const QJsonObject& patient)
{
    // A record without a usable id has no page to open, and the click then does nothing.
    const std::optional<QString> id = jsonIdAsString(patient.value(u"id"));
    if (!id || id->isEmpty())
        return;
    // The id is encoded as one path segment, so a slash inside it would not be read as a further
    // level of the route.
    readProvider(appRouterProvider).go(QStringLiteral("/pacientes/") + encodePathSegment(*id) + u"/prontuario");
}

void CrmPatientLeadsScreen::onRowPart(const QJsonObject& patient, CrmRegistrationPart part)
{
    if (part == CrmRegistrationPart::promote) {
        promote(patient);
        return;
    }
    // Parts other than the two buttons have no action here.
    if (part != CrmRegistrationPart::whatsApp)
        return;
    const QString name = readText(patient, u"full_name");
    // A missing id goes on as an empty text and an empty name as "Contato", so the dialog is
    // opened in both cases.
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    whileAlive(this, WhatsAppQuickChatDialog::show(this, id, name.isEmpty() ? QStringLiteral("Contato") : name), [] {});
}

void CrmPatientLeadsScreen::promote(const QJsonObject& patient)
{
    // A second press while the first promotion is asked or travelling would ask and send it again.
    if (m_promoting)
        return;
    m_promoting = true;
    // The flag is lowered in both endings, the normal one and the thrown one; left up after an
    // error, it would block further promotions for the life of the page. A failed update is
    // handled inside `promoteFlow`, so what arrives here comes from its other steps.
    whileAlive(
        this, promoteFlow(patient), [this] { m_promoting = false; },
        [this](std::exception_ptr error) {
            m_promoting = false;
            reportUnexpectedError(error);
        });
}

// The row's buttons are painted, out of Tab's reach: the menu key offers them for the current row.
void CrmPatientLeadsScreen::openRowMenu(const QModelIndex& index)
{
    // The record is copied now, and the actions below capture that copy: a reload that replaces
    // the rows while the menu is open cannot make them act on another patient.
    const QJsonObject patient = m_model->record(index.row());
    const UserMap user = crmRegistrationsUser();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmRegistrationMenu"));
    // `popup` returns at once, so the menu must outlive this method; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = appColors().inkSoft;
    if (canViewModule(user, QStringLiteral("whatsapp"))) {
        connect(
            menu->addAction(themedIcon(u"chat", crmWhatsAppMarkColor()), QStringLiteral("Abrir conversa no WhatsApp")),
            &QAction::triggered, this, [this, patient] { onRowPart(patient, CrmRegistrationPart::whatsApp); });
    }
    if (hasTenantPermission(user, QStringLiteral("patients.write"))) {
        connect(menu->addAction(themedIcon(u"how_to_reg", ink), QStringLiteral("Promover")), &QAction::triggered, this,
            [this, patient] { onRowPart(patient, CrmRegistrationPart::promote); });
    }
    connect(menu->addAction(themedIcon(u"person", ink), QStringLiteral("Abrir prontuário")), &QAction::triggered, this,
        [this, patient] { openRecord(patient); });
    // Opened at the lower left corner of the row, not at the pointer, since it was asked for by
    // key.
    menu->popup(m_list->viewport()->mapToGlobal(m_list->visualRect(index).bottomLeft()));
}

// The page can be destroyed during each wait, so `self` is checked after every `co_await` before a
// member is touched. The patient is taken by value because a reference could dangle once the
// coroutine is suspended.
QCoro::Task<> CrmPatientLeadsScreen::promoteFlow(QJsonObject patient)
{
    const QPointer<CrmPatientLeadsScreen> self(this);
    const QString stored = readText(patient, u"full_name");
    const QString name = stored.isEmpty() ? QStringLiteral("este cadastro") : stored;
    const ConfirmOptions question { .title = QStringLiteral("Promover a paciente"),
        .message = u'"' + name + u'"'
            + QStringLiteral(" passa a valer como paciente e volta a aparecer na aba Pacientes. O cadastro e o "
                             "histórico continuam os mesmos."),
        .confirmLabel = QStringLiteral("Promover") };
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed)
        co_return;
    const QString action = QStringLiteral("promover um cadastro");
    const bool allowed = co_await promptUnitSelectionForWrite(this, action);
    if (!self || !allowed)
        co_return;
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    // The status alone is sent; the other fields of the record are left out of the request.
    const QJsonObject body { { "status", "Ativo" } };
    try {
        QCoro::Task<QJsonObject> update = readProvider(patientApiProvider).updatePatient(id, body);
        co_await std::move(update);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // This path does not set `m_promoted`, so a reload started below ends without claiming a
        // success.
        AppNotice::info(this, refusedOrUnconfirmed(error, crmPromoteFailed));
        // The record may be a patient now though the answer was lost: the list shows what is stored.
        if (isOutcomeUnknown(error))
            m_state->load();
        co_return;
    }
    if (!self)
        co_return;
    // The record is a patient now, whatever the reload brings: the notice waits for it to say so.
    m_promoted = name;
    // Started after the name is stored, because `promoteEnded` looks for it when the load ends.
    m_state->load();
}

// Runs at the end of each load, whatever started it. Taking the name out empties the optional, so
// a promotion is told once: with "Ana" stored, the first load to end says "Ana agora é paciente."
// and the next one finds no name and stays silent.
void CrmPatientLeadsScreen::promoteEnded(bool reloaded)
{
    const std::optional<QString> name = std::exchange(m_promoted, std::nullopt);
    if (!name)
        return;
    AppNotice::info(this,
        reloaded ? *name + QStringLiteral(" agora é paciente.")
                 : *name + QStringLiteral(" agora é paciente, mas a lista não pôde ser atualizada."));
}

bool CrmPatientLeadsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the list's key presses before the list does. Returning true stops the event
    // there, so Enter does not also set off the view's own activation. With no current row the key
    // goes on to the list as usual.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = m_list->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            openRecord(m_model->record(current.row()));
            return true;
        }
        // Shift+F10 is the customary keyboard alternative to the menu key; the comparison is
        // exact, so Ctrl+Shift+F10 does not count.
        const bool menuKey = key == Qt::Key_Menu
            || (key == Qt::Key_F10 && static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier);
        if (menuKey && current.isValid()) {
            openRowMenu(current);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_crm_patient_leads_screen.cpp"
