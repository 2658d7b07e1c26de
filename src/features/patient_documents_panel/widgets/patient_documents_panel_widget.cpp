/*
 * Puts together the patient's documents panel as a stack of three pages: a spinner, an error with
 * a retry button, and the content. The content holds a model library, a composer and a history,
 * each created once and then moved between layouts by arrange() as the tabs, the width or the
 * composer's mode change. loadAll() fills the shared DocumentsPanelState first, then asks for
 * tags, the library list and the history, while professionals and appointment data arrive on their
 * own. Created documents go from the composer to generation and signing, and from there back to a
 * history refresh. Work that waits holds a QPointer to the panel and checks it before touching
 * members again.
 */
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/document/document_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/async/held_keys.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/patient_documents/move_document_to_tab.h"
#include "features/patient_documents_panel/models/document_library_cache.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/composer_actions.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/patient_documents_panel/widgets/document_generation.h"
#include "features/patient_documents_panel/widgets/document_library_pane.h"
#include "features/patient_documents_panel/widgets/document_signing.h"
#include "features/patient_documents_panel/widgets/document_tags.h"
#include "features/patient_documents_panel/widgets/patient_document_actions.h"
#include "features/patient_documents_panel/widgets/patient_document_history.h"
#include "features/patient_documents_panel/widgets/prescription_modes.h"
#include "features/patient_documents_panel/widgets/report_modes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Members who write documents: doctors, those with an agenda, those with a council registration.
JsonList professionalsOf(const JsonList& members)
{
    JsonList kept;
    for (const QJsonObject& member : members) {
        // One of the three marks is enough. A registration made only of spaces counts as none,
        // because the text is trimmed before the test.
        if (readBool(member, u"is_doctor") || readBool(member, u"has_agenda")
            || !readText(member, u"council_registration").trimmed().isEmpty())
            kept.append(member);
    }
    return kept;
}

// Picks who a new document is proposed for: the current user if listed, else the only professional
// there is, else nobody. User 7 with members 3 and 7 gives 7; user 9 with member 3 alone gives 3;
// user 9 with members 3 and 5 gives nothing.
std::optional<qint64> defaultProfessional(const JsonList& professionals)
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    const std::optional<qint64> own = user ? jsonIdAsInt(user->value(u"id")) : std::nullopt;
    for (const QJsonObject& member : professionals) {
        // The test on own comes first because two empty optionals compare equal: a member without
        // a usable id would otherwise match a missing user and end the search before the
        // single-professional case.
        if (own && jsonIdAsInt(member.value(u"id")) == own)
            return own;
    }
    if (professionals.size() == 1)
        return jsonIdAsInt(professionals.first().value(u"id"));
    return std::nullopt;
}

// The content comes from a function, not as a finished widget, so that it can be created with the
// card as its parent. Padding is zero, which leaves margins to the content.
QWidget* cardAround(QWidget* parent, const std::function<QWidget*(QWidget*)>& content)
{
    auto* card = new AppSurfaceCard(parent);
    card->setPadding(QMargins(0, 0, 0, 0));
    card->setContent(content(card));
    return card;
}

} // namespace

QWidget* createPatientDocumentsPanel(PatientDocumentsPanelInputs inputs, QWidget* parent)
{
    return new PatientDocumentsPanel(std::move(inputs), parent);
}

// build() has to come first: the loads reach into the library, the composer and the signing object
// it creates. The three loads are started without waiting for one another, so they may finish in
// any order.
PatientDocumentsPanel::PatientDocumentsPanel(PatientDocumentsPanelInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_state(new DocumentsPanelState(std::move(inputs), this))
{
    setObjectName(QStringLiteral("patientDocumentsPanel"));
    build();
    whileAlive(this, loadAll(), [] {});
    whileAlive(this, loadProfessionals(), [] {});
    whileAlive(this, loadAppointmentTokens(), [] {});
}

PatientDocumentsPanel::~PatientDocumentsPanel()
{
    // The composer writes its draft as it closes: before the state it reads from goes.
    delete m_stack;
}

// The order of addWidget() calls fixes the page numbers showState() relies on: 0 for the spinner,
// 1 for the error, 2 for the content. A new page must go at the end or those numbers change.
void PatientDocumentsPanel::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);
    auto* loading = new QWidget(m_stack);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new BusySpinner(32, currentAccent().primary, loading), 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_stack->addWidget(loading);
    auto* failed = new QWidget(m_stack);
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    m_errorLabel = new QLabel(failed);
    m_errorLabel->setObjectName(QStringLiteral("documentsPanelError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(m_errorLabel);
    QPushButton* retry = makeFilledButton(QStringLiteral("Tentar novamente"), failed);
    // Retrying is a full loadAll(), which also clears the stored error before it asks for
    // anything.
    connect(retry, &QPushButton::clicked, this, [this] { whileAlive(this, loadAll(), [] {}); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    m_stack->addWidget(failed);
    m_content = buildContent();
    m_stack->addWidget(m_content);
    showState();
}

// Creates the areas, connects them, and calls arrange() last, since that call needs the tabs, the
// cards and the composer to exist. The areas get their place in a layout only there.
QWidget* PatientDocumentsPanel::buildContent()
{
    auto* content = new QWidget(m_stack);
    // Set here as well as by the caller, because arrange() runs before this method returns and
    // builds its layouts on m_content.
    m_content = content;
    m_modeTabs = new AppTabBar({ { QStringLiteral("Criar") }, { QStringLiteral("Histórico") } }, content);
    m_modeTabs->setObjectName(QStringLiteral("documentModeTabs"));
    m_sideColumn = new QWidget(content);
    m_sideColumn->setObjectName(QStringLiteral("documentLibraryColumn"));
    m_sideColumn->setFixedWidth(380);
    m_narrowPages = new QWidget(content);
    m_narrowTabs = new AppTabBar({ { QStringLiteral("Modelos") }, { QStringLiteral("Editor") } }, m_narrowPages);
    m_narrowTabs->setObjectName(QStringLiteral("documentNarrowTabs"));
    m_narrowStack = new QStackedWidget(m_narrowPages);
    m_libraryCard
        = cardAround(content, [this](QWidget* card) { return m_library = new DocumentLibraryPane(m_state, card); });
    m_composerCard
        = cardAround(content, [this](QWidget* card) { return m_composer = new DocumentComposer(m_state, card); });
    // Creates either the panel's own history or an empty holder for the host's view, not both.
    // Later code tells the two cases apart by testing m_history and m_hostHistory for null.
    m_historyArea = cardAround(content, [this](QWidget* card) -> QWidget* {
        if (!m_state->hasHostHistory())
            return m_history = new PatientDocumentHistory(m_state, card);
        m_hostHistory = new QWidget(card);
        m_hostHistory->setObjectName(QStringLiteral("hostHistory"));
        new QVBoxLayout(m_hostHistory);
        m_hostHistory->layout()->setContentsMargins(0, 0, 0, 0);
        return m_hostHistory;
    });
    if (m_hostHistory)
        rebuildHostHistory();
    connect(m_modeTabs, &AppTabBar::currentChanged, this, &PatientDocumentsPanel::arrange);
    // Tab and page numbers must agree: 0 is the library and 1 the composer, the order in which
    // arrange() adds the cards to the narrow stack.
    connect(m_narrowTabs, &AppTabBar::currentChanged, m_narrowStack, &QStackedWidget::setCurrentIndex);
    connect(m_library, &DocumentLibraryPane::insertRequested, this, [this](const QJsonObject& record) {
        whileAlive(this, m_composer->actions()->insertModel(record), [](bool) {});
    });
    // A failed list takes over the whole panel with the error page, from which the retry button
    // loads everything again.
    connect(m_library, &DocumentLibraryPane::listFailed, this,
        [this] { showError(QStringLiteral("Erro ao carregar a lista.")); });
    connect(m_library, &DocumentLibraryPane::reloadRequested, this, [this] {
        // Who may see a folder changed its lock: the shared copy is read again too.
        readProvider(documentLibraryCacheProvider).clear();
        whileAlive(this, loadAll(), [] {});
    });
    // In the narrow arrangement the editor may be behind the library tab, so what was just
    // inserted would go unseen. The other arrangements need no switch.
    connect(m_composer->actions(), &ComposerActions::insertedIntoEditor, this, [this] {
        if (m_arrangement == Arrangement::narrow)
            m_narrowTabs->setCurrentIndex(1);
    });
    // Returns the task itself instead of starting it detached, so that the actions can wait until
    // the history has been read again.
    m_composer->actions()->setRefreshHistory([this] { return refreshHistory(); });
    connect(m_composer, &DocumentComposer::saveTopicModelRequested, this, [this] {
        // The lines are gathered when this function is called, not when the signal arrives, so
        // they reflect the composer's content at that moment.
        m_library->newModel([this] {
            QList<QJsonObject> lines;
            for (const QJsonValue& line : m_composer->content().medications)
                lines.append(line.toObject());
            return lines;
        });
    });
    connect(m_composer, &DocumentComposer::outsidePrescriptionIssued, this,
        [this] { whileAlive(this, refreshHistory(), [] {}); });
    // Needs m_composer and m_library, and must be done before loadAll(), which uses m_signing.
    wireGeneration();
    // Either kind of modes can be absent, hence the null tests. A mode change can open or close
    // the assistant, which alters the arrangement without any resize.
    if (PrescriptionModes* modes = m_composer->modes())
        connect(modes, &PrescriptionModes::modeChanged, this, &PatientDocumentsPanel::arrange);
    if (ReportModes* modes = m_composer->reportModes())
        connect(modes, &ReportModes::assistedChanged, this, &PatientDocumentsPanel::arrange);
    if (m_history)
        connect(m_history, &PatientDocumentHistory::actionChosen, this, &PatientDocumentsPanel::runHistoryAction);
    arrange();
    return content;
}

// Links creation to what follows it: the composer's actions announce a new record, m_generation
// runs it along its sign path with m_signing at hand, and both objects come back here to refresh
// the history. The composer is marked as saving while signing reports itself busy.
void PatientDocumentsPanel::wireGeneration()
{
    m_signing = new DocumentSigning(this, m_state);
    m_signing->setRefresh([this] { whileAlive(this, refreshHistory(), [] {}); });
    m_signing->setBusy([this](bool busy) { m_composer->setSaving(busy); });
    m_signing->setReloadLibrary([this] { return m_library->loadList(); });
    m_generation = new DocumentGeneration(this, m_state, m_signing);
    m_generation->setApplySnapshot([this](QJsonObject snapshot) { m_composer->applyEditorSnapshot(snapshot); });
    m_generation->setRefresh([this] { return refreshHistory(); });
    m_composer->actions()->setSigning(m_signing);
    connect(m_composer->actions(), &ComposerActions::created, this,
        [this](const QJsonObject& record, const QJsonObject& editorState, int signPath) {
            // The sign path travels through the signal as an int and becomes a SignPath again
            // here, so the sender must pass a value of that enum.
            whileAlive(this, m_generation->run(record, SignPath(signPath), editorState), [] {});
        });
}

// Runs on every resize, yet costs little: arrange() stops early unless the new width crosses
// wideFrom and so asks for another arrangement.
void PatientDocumentsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Chooses by priority: the history tab wins over everything, then an open assistant, and only then
// the width. A wide panel with the assistant open therefore shows the composer alone, without the
// library at its side.
void PatientDocumentsPanel::arrange()
{
    Arrangement next = Arrangement::narrow;
    if (m_modeTabs->currentIndex() == 1)
        next = Arrangement::history;
    else if (composerHoldsAssistant())
        next = Arrangement::assistant;
    else if (width() >= wideFrom)
        next = Arrangement::wideCreate;
    // m_arranged marks that a first pass was made. Without it, a first choice equal to the initial
    // m_arrangement would return here and leave the content with no layout.
    if (m_arranged && next == m_arrangement)
        return;
    m_arranged = true;
    m_arrangement = next;
    // Layouts are made again for the new arrangement; the areas themselves, and what they hold, stay.
    delete m_content->layout();
    // Old layouts must go before new ones are made, as a widget accepts only one at a time.
    // Deleting a layout does not delete the widgets in it, and on the first pass these pointers
    // are null, which delete accepts.
    delete m_sideColumn->layout();
    delete m_narrowPages->layout();
    // Taking a card out of the stack does not change its parent, so each branch below reparents
    // the cards it places.
    m_narrowStack->removeWidget(m_libraryCard);
    m_narrowStack->removeWidget(m_composerCard);
    for (QWidget* area : { m_libraryCard, m_composerCard, m_historyArea, m_sideColumn, m_narrowPages })
        area->hide();
    // The side column keeps its fixed width of 380; the composer has the stretch and takes the
    // rest. In a panel 1200 wide that leaves 1200 - 380 - 12 = 808 for it.
    if (next == Arrangement::wideCreate) {
        auto* row = new QHBoxLayout(m_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* side = new QVBoxLayout(m_sideColumn);
        side->setContentsMargins(0, 0, 0, 0);
        side->setSpacing(8);
        m_modeTabs->setParent(m_sideColumn);
        m_libraryCard->setParent(m_sideColumn);
        side->addWidget(m_modeTabs);
        side->addWidget(m_libraryCard, 1);
        row->addWidget(m_sideColumn);
        m_composerCard->setParent(m_content);
        row->addWidget(m_composerCard, 1);
    } else {
        // The three remaining arrangements share one column with the mode tabs on top and differ
        // in what fills the space below.
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        m_modeTabs->setParent(m_content);
        column->addWidget(m_modeTabs);
        if (next == Arrangement::history) {
            m_historyArea->setParent(m_content);
            column->addWidget(m_historyArea, 1);
        } else if (next == Arrangement::assistant) {
            m_composerCard->setParent(m_content);
            column->addWidget(m_composerCard, 1);
        } else {
            auto* pages = new QVBoxLayout(m_narrowPages);
            pages->setContentsMargins(0, 0, 0, 0);
            pages->addWidget(m_narrowTabs);
            pages->addWidget(m_narrowStack, 1);
            m_narrowStack->addWidget(m_libraryCard);
            m_narrowStack->addWidget(m_composerCard);
            // Emptying the stack lost its current page, and the first card added became current.
            // The tab bar still knows the choice, so someone who left for the history from the
            // editor tab comes back to the editor.
            m_narrowStack->setCurrentIndex(m_narrowTabs->currentIndex());
            column->addWidget(m_narrowPages, 1);
        }
    }
    // Needed because the areas were hidden above and setParent() hides a widget too. All are shown
    // first; the lines below hide again what the arrangement has no place for.
    for (QWidget* area : { m_libraryCard, m_composerCard, static_cast<QWidget*>(m_modeTabs) })
        area->show();
    // Shown by hand, the card the narrow stack does not show would lie under the other one, its buttons
    // peeking out where a click lands on them blindly.
    if (next == Arrangement::narrow)
        (m_narrowStack->currentWidget() == m_libraryCard ? m_composerCard : m_libraryCard)->hide();
    m_sideColumn->setVisible(next == Arrangement::wideCreate);
    m_narrowPages->setVisible(next == Arrangement::narrow);
    m_historyArea->setVisible(next == Arrangement::history);
    // Neither card is in a layout here. Left visible, they could lie over the history at their
    // former position.
    if (next == Arrangement::history) {
        m_libraryCard->hide();
        m_composerCard->hide();
    }
    if (next == Arrangement::assistant)
        m_libraryCard->hide();
}

// Prescription modes are asked first, and when they exist their answer is final. A composer with
// neither kind of modes holds no assistant, so the tab and the width alone decide.
bool PatientDocumentsPanel::composerHoldsAssistant() const
{
    if (const PrescriptionModes* modes = m_composer->modes())
        return modes->mode() == PrescriptionComposerMode::ai;
    if (const ReportModes* modes = m_composer->reportModes())
        return modes->isAssisted();
    return false;
}

// An error has precedence over loading, so m_error must be reset before the spinner or the content
// can appear.
void PatientDocumentsPanel::showState()
{
    if (m_error) {
        m_errorLabel->setText(*m_error);
        m_stack->setCurrentIndex(1);
    } else {
        m_stack->setCurrentIndex(m_loading ? 0 : 2);
    }
}

void PatientDocumentsPanel::showError(const QString& text)
{
    m_error = text;
    // With loading ended here, a retry that already has folders or types goes straight back to the
    // content while it reads again.
    m_loading = false;
    showState();
}

// Reads the library, then the tags, list and history that go with it. It serves the first load,
// the retry button and the library's reload request alike.
QCoro::Task<> PatientDocumentsPanel::loadAll()
{
    const QPointer<PatientDocumentsPanel> self(this);
    // The spinner is for a panel with nothing to show yet. When folders or types are already held,
    // a reload leaves the content on screen.
    if (m_state->folders().isEmpty() && m_state->types().isEmpty())
        m_loading = true;
    m_error.reset();
    showState();
    // Started on its own and not awaited, so the signing configuration neither delays the
    // documents nor fails them.
    whileAlive(this, m_signing->loadCloudConfig(), [] {});
    DocumentLibrary library;
    try {
        QCoro::Task<DocumentLibrary> loading = readProvider(documentLibraryCacheProvider).load(m_state->sessionKey());
        auto awaitedLibrary = co_await std::move(loading);
        library = std::move(awaitedLibrary);
    } catch (...) {
        if (self)
            showError(QStringLiteral("Não foi possível carregar os documentos."));
        co_return;
    }
    if (!self)
        co_return;
    // The order matters: the state has its folders and types before the library opens its folder,
    // and the list is requested after that folder has been opened.
    m_state->setFolders(library.folders);
    m_state->setTypes(library.types);
    m_library->openSystemFolderAtRoot();
    // QCoro tasks start when created, so the tags, the list and the history are under way together
    // before the first co_await. The history is optional because a host's view has nothing to load
    // here.
    QCoro::Task<> tags = document_tags::reload(m_state);
    QCoro::Task<bool> list = m_library->loadList();
    std::optional<QCoro::Task<>> history;
    if (m_history)
        history.emplace(m_history->load());
    co_await std::move(tags);
    const bool listed = co_await std::move(list);
    if (history)
        co_await std::move(*history);
    if (!self || !listed)
        co_return;
    // Reached only once tags, list and history have all been awaited, so a first load shows the
    // content in one go instead of piece by piece.
    m_loading = false;
    showState();
}

// May finish before or after loadAll(), so the composer can already be on screen when its
// professionals arrive. The list and the proposed choice are handed over in one call.
QCoro::Task<> PatientDocumentsPanel::loadProfessionals()
{
    const QPointer<PatientDocumentsPanel> self(this);
    try {
        QCoro::Task<JsonList> reading = readProvider(accessMemberApiProvider).getMembers();
        const JsonList members = co_await std::move(reading);
        if (!self)
            co_return;
        const JsonList professionals = professionalsOf(members);
        m_composer->setProfessionals(professionals, defaultProfessional(professionals));
    } catch (...) {
        // The document goes without a chosen professional; the service names the author.
    }
}

QCoro::Task<> PatientDocumentsPanel::loadAppointmentTokens()
{
    const QPointer<PatientDocumentsPanel> self(this);
    // The id inside the patient record comes first and the separate patientId only fills in when
    // that one cannot be read. A record with id 42 is looked up as 42 whatever patientId says.
    const QString patientId
        = jsonIdAsString(m_state->inputs().patient.value(u"id")).value_or(m_state->inputs().patientId);
    if (patientId.isEmpty())
        co_return;
    try {
        QCoro::Task<JsonList> reading = readProvider(patientRecordApiProvider).getPatientAppointments(patientId);
        const JsonList appointments = co_await std::move(reading);
        if (!self)
            co_return;
        // One clock supplies both the present moment and the conversion, so the tokens follow the
        // clinic's time throughout.
        const ClinicClock& clock = readProvider(clinicClockProvider);
        m_state->setAppointmentTokens(document_variables::appointmentTokens(appointments, clock.now(), clock));
    } catch (...) {
        // Without them the consultation's placeholders stay empty.
    }
}

// Replaces the host's view with a newly requested one instead of updating it. Does nothing when
// the panel has its own history.
void PatientDocumentsPanel::rebuildHostHistory()
{
    if (!m_hostHistory)
        return;
    QLayout* holder = m_hostHistory->layout();
    while (QLayoutItem* item = holder->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() because the refresh may have been started from inside the old view,
            // which must survive until its handler returns. Until then it is still a child of the
            // holder, so it is hidden at once.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget it held.
        delete item;
    }
    // A null view is accepted and leaves the holder empty until the next refresh.
    if (QWidget* view = m_state->inputs().historyView(m_hostHistory))
        holder->addWidget(view);
}

// The one way to renew the history, whichever kind is in use: the panel's own list is loaded and
// awaited, a host's view is rebuilt on the spot. The host's callback, if set, is told afterwards
// in both cases.
QCoro::Task<> PatientDocumentsPanel::refreshHistory()
{
    const QPointer<PatientDocumentsPanel> self(this);
    if (m_history) {
        QCoro::Task<> reloading = m_history->load();
        co_await std::move(reloading);
    } else {
        rebuildHostHistory();
    }
    if (self && m_state->inputs().onHistoryChanged)
        m_state->inputs().onHistoryChanged();
}

QCoro::Task<bool> PatientDocumentsPanel::repeatDocument(QJsonObject document)
{
    const QPointer<PatientDocumentsPanel> self(this);
    // A second request for a document still being copied (its text on its way) copies nothing more.
    const std::optional<HeldKeys::Hold> hold
        = m_repeating.take(jsonIdAsString(document.value(u"id")).value_or(QString()));
    // An empty hold means an earlier call still has this document. The hold obtained here lives in
    // the coroutine, across the wait below, until it returns.
    if (!hold)
        co_return false;
    QCoro::Task<bool> inserting = m_composer->actions()->insertModel(
        document, QStringLiteral("Pedido copiado para o editor. Ajuste o título e a data e gere o novo."));
    const bool inserted = co_await std::move(inserting);
    // The editor is brought forward only after a successful copy; otherwise the user stays on the
    // history tab.
    if (inserted && self)
        m_modeTabs->setCurrentIndex(0);
    co_return inserted;
}

// If nothing was appended, the tab stays where it is and no notice claims a copy.
void PatientDocumentsPanel::repeatPrescription(const QJsonObject& prescription)
{
    if (!m_composer->actions()->appendPrescription(prescription))
        return;
    m_modeTabs->setCurrentIndex(0);
    AppNotice::info(this, QStringLiteral("Receita copiada para o editor. Ajuste e gere a nova."));
}

// Takes a change already under way and reads the history again only if it answers true, so a
// cancelled or refused change causes no reload. Despite the name it also serves a host's view,
// through refreshHistory().
QCoro::Task<> PatientDocumentsPanel::reloadOwnHistoryAfter(QCoro::Task<bool> change)
{
    const QPointer<PatientDocumentsPanel> self(this);
    const bool changed = co_await std::move(change);
    if (!changed || !self)
        co_return;
    QCoro::Task<> refreshing = refreshHistory();
    co_await std::move(refreshing);
}

void PatientDocumentsPanel::deleteDocument(const QJsonObject& document)
{
    // Kept as a copy of its own, because the write happens after the confirmation, when the
    // document passed by reference may be gone. The same id is the key in m_deleting that holds
    // back a repeated write.
    const QString id = jsonIdAsString(document.value(u"id")).value_or(QString());
    const QString title
        = readText(document, u"title").isEmpty() ? QStringLiteral("Documento") : readText(document, u"title");
    const auto reread = [this] { whileAlive(this, refreshHistory(), [] {}); };
    confirmThenWriteOnce(this, m_deleting, id,
        { { QStringLiteral("Excluir documento"), u'"' + title + QStringLiteral("\" vai para a lixeira."),
              QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true },
            [id] { return readProvider(documentApiProvider).deleteDocument(id); }, reread,
            // A lost answer may hide a deletion made: the history read again shows it.
            [this](std::exception_ptr failure) {
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir"), failure));
            },
            reread });
}

// Both arguments are taken by value, since the coroutine can outlive the signal that supplied
// them. Whatever is neither local signing nor delegation goes to the cloud branch, so the caller
// must let only signing values through.
QCoro::Task<> PatientDocumentsPanel::signFromHistory(QString value, QJsonObject document)
{
    if (value == u"sign_local") {
        QCoro::Task<bool> signing = m_signing->signLocal(document);
        co_await std::move(signing);
    } else if (value == u"delegate") {
        QCoro::Task<bool> delegating = m_signing->delegate(document);
        co_await std::move(delegating);
    } else {
        QCoro::Task<std::optional<SharedResult<bool>>> starting
            = m_signing->startCloudSign(document, value == u"sign_birdid");
        const std::optional<SharedResult<bool>> pending = co_await std::move(starting);
        // Starting can yield nothing, and then there is nothing to wait for. Otherwise the task
        // stays open until the shared result is settled.
        if (pending) {
            QCoro::Task<bool> waiting = pending->wait();
            co_await std::move(waiting);
        }
    }
}

QCoro::Task<> PatientDocumentsPanel::decideDeletion(QString requestId, bool approve)
{
    // Chosen again (or the other way) before the first decision was answered: the service holds one already.
    const std::optional<HeldKeys::Hold> hold = m_deciding.take(requestId);
    if (!hold)
        co_return;
    // The hold covers the reload as well as the decision, so a row still showing its old menu
    // cannot send a second answer for the same request in between.
    QCoro::Task<> deciding = reloadOwnHistoryAfter(decideDocumentDeletion(this, requestId, approve));
    co_await std::move(deciding);
}

// Turns a menu value into its action and starts it without waiting. A value that matches no branch
// does nothing, so a new menu entry needs a branch here.
void PatientDocumentsPanel::runHistoryAction(const QString& value, const QJsonObject& document)
{
    const QString id = jsonIdAsString(document.value(u"id")).value_or(QString());
    ComposerActions* actions = m_composer->actions();
    if (value == u"continue_draft") {
        // The tab changes right after the draft is started, without waiting for it to be ready.
        whileAlive(this, actions->continueDraft(document), [] {});
        m_modeTabs->setCurrentIndex(0);
    } else if (value == u"repeat") {
        whileAlive(this, actions->insertModel(document), [](bool) {});
    } else if (value == u"print") {
        whileAlive(this, patient_document_actions::print(this, m_state, document), [] {});
    } else if (value == u"send") {
        whileAlive(this,
            patient_document_actions::configureAndSend(this, m_state, document, m_state->printTemplateFor(id)), [] {});
    } else if (value == u"delete") {
        deleteDocument(document);
    } else if (value.startsWith(u"sign_") || value == u"delegate") {
        // Matches by prefix, so any new value beginning with sign_ arrives in signFromHistory()
        // and, unless it is handled there by name, is treated as cloud signing.
        whileAlive(this, signFromHistory(value, document), [] {});
    } else if (value == u"move_tab") {
        whileAlive(this, reloadOwnHistoryAfter(moveDocumentToTab(this, id)), [] {});
    } else if (value == u"request_deletion") {
        whileAlive(this, reloadOwnHistoryAfter(requestDocumentDeletion(this, id)), [] {});
    } else if (value == u"approve_deletion" || value == u"deny_deletion") {
        // The decision concerns the deletion request, not the document: document 12 with a
        // pending_deletion whose id is 5 decides request 5. Without such an id nothing is sent.
        const std::optional<QString> requestId = jsonIdAsString(readMap(document, u"pending_deletion").value(u"id"));
        if (requestId && !requestId->isEmpty())
            whileAlive(this, decideDeletion(*requestId, value == u"approve_deletion"), [] {});
    }
}

} // namespace oravela

#include "moc_patient_documents_panel_widget.cpp"
