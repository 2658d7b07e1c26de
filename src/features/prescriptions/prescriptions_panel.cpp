/*
 * Shows one patient's prescriptions as a filterable list and hands the actions on a row to two
 * helpers, one for documents and one for records. load() starts the read into m_state, loaded()
 * reports a failure and starts reading the two signing configurations, and redraw() rebuilds the
 * badge, the tag options and the rows from m_state and m_filter. A filter change therefore needs
 * no new request, just another redraw(). Menu entries run through runAction(), which picks the
 * helper by the entry's value. The coroutines can resume after the panel is gone or after a newer
 * load, so they check a QPointer, and for the configurations also a generation number, before they
 * write a member.
 */
#include "features/prescriptions/prescriptions_panel.h"

#include "core/api/prescription/prescription_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/signature/signature_api.h"
#include "core/async/load_into.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/medical_records/medical_record_state.h"
#include "features/prescriptions/widgets/prescription_document_actions.h"
#include "features/prescriptions/widgets/prescription_record_actions.h"
#include "features/prescriptions/widgets/prescription_row.h"
#include "features/print_templates/record_tags_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Compared with the width of the whole window, not of this panel: at 699 the rows are compact, at
// 700 they are not.
constexpr int prescriptionsCompactBelow = 700;

} // namespace

// The widgets have to exist before load(), because load() calls redraw() at once and that uses
// m_pages, m_tag, m_countHost, m_listPage and m_list without null checks.
PatientPrescriptionsPanel::PatientPrescriptionsPanel(PrescriptionsPanelInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("patientPrescriptionsPanel"));
    // The helpers get callbacks rather than values: the second lambda reads m_birdId or m_vidaas
    // when it is called, so a helper sees the configuration of the latest load although both are
    // still empty here.
    PrescriptionPanelContext context { this, m_inputs.patientId, m_inputs.patientName, m_inputs.canManage,
        [this] { load(); }, [this](bool birdId) { return birdId ? m_birdId : m_vidaas; } };
    m_documents = new PrescriptionDocumentActions(context, this);
    m_records = new PrescriptionRecordActions(context, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    m_pages = new QStackedWidget(this);
    // Added first, so this is page 0 of the stack and the content below is page 1; redraw()
    // switches between them by these indexes.
    auto* spinnerPage = new QWidget(m_pages);
    auto* spinnerColumn = new QVBoxLayout(spinnerPage);
    spinnerColumn->addWidget(new BusySpinner(28, currentAccent().primary, spinnerPage), 0, Qt::AlignCenter);
    m_pages->addWidget(spinnerPage);
    auto* content = new QWidget(m_pages);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    buildHeader(contentColumn);
    buildFilters(contentColumn);
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("prescriptionsList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listPage = new QWidget(scroll);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(0, 0, 8, 8);
    m_list->setSpacing(0);
    scroll->setWidget(m_listPage);
    contentColumn->addWidget(scroll, 1);
    m_pages->addWidget(content);
    column->addWidget(m_pages, 1);
    // Set before load(), since the rows are built with m_compact and resizeEvent() redraws only
    // when the value changes.
    m_compact = isCompact();
    load();
    // Read once per panel, not with each load(): a refresh leaves m_memedAvailable as it is.
    whileAlive(this, loadMemedAvailability(), [] {});
}

PatientPrescriptionsPanel::~PatientPrescriptionsPanel() = default;

void PatientPrescriptionsPanel::buildHeader(QVBoxLayout* column)
{
    auto* header = new PageHeader(QStringLiteral("Prescrições"), this);
    // A lasting holder for the count badge: redraw() deletes and recreates the badge inside it, so
    // the header itself need not be touched.
    m_countHost = new QWidget(header);
    auto* countRow = new QHBoxLayout(m_countHost);
    countRow->setContentsMargins(0, 0, 0, 0);
    header->setMiddle(m_countHost);
    // The desktop's pull-to-refresh.
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), header, 20, 36);
    connect(refresh, &QAbstractButton::clicked, this, &PatientPrescriptionsPanel::load);
    header->setActions({ refresh });
    column->addWidget(header);
}

void PatientPrescriptionsPanel::buildFilters(QVBoxLayout* column)
{
    m_search = new FilterBarSearchField(this);
    m_search->setObjectName(QStringLiteral("prescriptionsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar medicamento, instruções ou autor…"));
    // Redraws directly on each change of the text, unlike the chips below, because redraw() does
    // not touch the search field.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.search = text;
        redraw();
    });
    // Clearing goes through the field's own clear(), whose textChanged then resets m_filter.search
    // and redraws.
    connect(m_search, &FilterBarSearchField::clearRequested, m_search, &QLineEdit::clear);
    column->addWidget(m_search);
    m_type = new AppChipSelect(QStringLiteral("Tipo"), this);
    m_type->setObjectName(QStringLiteral("prescriptionsTypeFilter"));
    m_type->setOptions({ { QStringLiteral("all"), QStringLiteral("Simples e controlada") },
        { QStringLiteral("controlled"), QStringLiteral("Controlada") },
        { QStringLiteral("common"), QStringLiteral("Simples") } });
    // The starting values are set before the valueChanged connections further down, so they cannot
    // lead to a redraw() while m_list is still null.
    m_type->setValue(QStringLiteral("all"));
    m_signature = new AppChipSelect(QStringLiteral("Assinatura"), this);
    m_signature->setObjectName(QStringLiteral("prescriptionsSignatureFilter"));
    m_signature->setOptions({ { QStringLiteral("all"), QStringLiteral("Assinadas e não assinadas") },
        { QStringLiteral("signed"), QStringLiteral("Assinada") },
        { QStringLiteral("unsigned"), QStringLiteral("Não assinada") } });
    m_signature->setValue(QStringLiteral("all"));
    m_tag = new AppChipSelect(QStringLiteral("Tag"), this);
    m_tag->setObjectName(QStringLiteral("prescriptionsTagFilter"));
    // The permission is read once, while the filters are built; a later change of the user's
    // rights does not reach this chip.
    m_tag->setManage(AppSelectManage { [this] { manageTags(this); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar tags") });
    // Queued: a chip's own menu is still closing when its value arrives.
    connect(m_type, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // A null value means the chip was cleared and counts as "all". The filter is updated at
        // once and only the redraw waits for the event loop, so a redraw from another cause in
        // between already uses the new choice.
        m_filter.type = value.isNull() ? QStringLiteral("all") : value.toString();
        QMetaObject::invokeMethod(this, &PatientPrescriptionsPanel::redraw, Qt::QueuedConnection);
    });
    connect(m_signature, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.signature = value.isNull() ? QStringLiteral("all") : value.toString();
        QMetaObject::invokeMethod(this, &PatientPrescriptionsPanel::redraw, Qt::QueuedConnection);
    });
    // Here a cleared chip becomes nullopt instead of "all", because tag ids come from the data and
    // no id is set aside to mean every tag.
    connect(m_tag, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter.tagId = value.isNull() ? std::nullopt : std::optional(value.toString());
        QMetaObject::invokeMethod(this, &PatientPrescriptionsPanel::redraw, Qt::QueuedConnection);
    });
    column->addWidget(new FilterStrip({ m_type, m_signature, m_tag }, 12, 8, this));
}

// The tags were perhaps renamed or removed: the list is read again once the manager closed.
QCoro::Task<> PatientPrescriptionsPanel::manageTags(QPointer<PatientPrescriptionsPanel> self)
{
    // The function is static and takes a QPointer by value, so the coroutine's frame keeps its own
    // guarded pointer: if the panel is destroyed while the manager is open, `self` is null on
    // resuming and no reload is tried.
    QCoro::Task<> manager = showRecordTagsManager(self);
    co_await std::move(manager);
    if (self)
        self->load();
}

void PatientPrescriptionsPanel::load()
{
    // The answer comes later through loaded(). The redraw() that follows the call shows the
    // loading state right away, which is why it has to come after m_state was handed to
    // loadInto().
    loadInto(this, m_state, readProvider(prescriptionApiProvider).getPrescriptions(m_inputs.patientId),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

// Runs at the end of a load, with a null `error` on success. m_failure must be set before
// redraw(), which puts it into the error state. The signing configurations are read again in
// either case.
void PatientPrescriptionsPanel::loaded(std::exception_ptr error)
{
    if (error) {
        m_failure = errorNotice(QStringLiteral("Erro ao carregar prescrições"), error);
        AppNotice::error(this, m_failure);
    }
    redraw();
    // Each finished load takes a new number. If a second load ends while the reads of number 1 are
    // still waiting, the counter is 2, and the older coroutine stops at its next check without
    // overwriting newer values.
    whileAlive(this, loadConfigs(++m_configGeneration), [] {});
}

// Read one after the other once the list is in; a failed read hides that provider's entries until the
// next load.
QCoro::Task<> PatientPrescriptionsPanel::loadConfigs(quint64 generation)
{
    // A coroutine that is a member function holds a bare `this`, which may dangle after any
    // co_await. Results therefore go into locals first, and a member is touched only once `self`
    // has been checked.
    QPointer<PatientPrescriptionsPanel> self(this);
    const SignatureApi& signatures = readProvider(signatureApiProvider);
    std::optional<QJsonObject> vidaas;
    try {
        QCoro::Task<QJsonObject> reading = signatures.getVidaasConfig();
        auto awaitedVidaas = co_await std::move(reading);
        vidaas = std::move(awaitedVidaas);
    } catch (...) {
    }
    // Checked before the second read too, so an outdated run does not send that request at all.
    if (!self || generation != m_configGeneration)
        co_return;
    // Assigned even when the read threw: `vidaas` is then empty and clears the value left by an
    // earlier load.
    m_vidaas = vidaas;
    std::optional<QJsonObject> birdId;
    try {
        QCoro::Task<QJsonObject> reading = signatures.getBirdIdConfig();
        auto awaitedBirdId = co_await std::move(reading);
        birdId = std::move(awaitedBirdId);
    } catch (...) {
    }
    // The second wait needs its own check, since the panel or the generation may have changed
    // during it.
    if (self && generation == m_configGeneration)
        m_birdId = birdId;
}

// Memed counts as available unless the account says it is not configured; a failed read does not hide it.
QCoro::Task<> PatientPrescriptionsPanel::loadMemedAvailability()
{
    QPointer<PatientPrescriptionsPanel> self(this);
    bool available = true;
    try {
        QCoro::Task<QJsonObject> reading = readProvider(profileApiProvider).getMyMemedAccount();
        const QJsonObject account = co_await std::move(reading);
        // Only a JSON false makes this unavailable. A missing key reads as undefined, which
        // differs from false, so an account without "configured" counts as available.
        available = account.value(u"configured") != QJsonValue(false);
    } catch (...) {
    }
    // Until this assignment m_memedAvailable is nullopt, which menuEntriesFor() treats as not
    // available: a pending read hides the Memed entries, while a failed one shows them.
    if (self)
        m_memedAvailable = available;
}

const JsonList& PatientPrescriptionsPanel::prescriptions() const
{
    // Static so that a reference can be returned even when nothing was loaded. Otherwise the
    // reference points into m_state, so a caller must not keep it across a load.
    static const JsonList none;
    return m_state.value() ? *m_state.value() : none;
}

JsonList PatientPrescriptionsPanel::shownPrescriptions() const
{
    return filteredPrescriptions(prescriptions(), m_filter);
}

QList<PrescriptionRow*> PatientPrescriptionsPanel::rows() const
{
    // Direct children are enough because addRow() makes m_listPage the parent of each row. They
    // come in the order of creation, which is the order shown.
    return m_listPage->findChildren<PrescriptionRow*>(QString(), Qt::FindDirectChildrenOnly);
}

bool PatientPrescriptionsPanel::isCompact() const { return window()->width() < prescriptionsCompactBelow; }

void PatientPrescriptionsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilding the rows on each step of a resize would be wasteful, so it happens only when the
    // limit is crossed: going from 720 to 690 redraws, going on to 650 does not.
    if (isCompact() != m_compact) {
        m_compact = isCompact();
        redraw();
    }
}

// Rebuilds the list from scratch instead of updating it, so it can be called after any change of
// m_state, m_filter or m_compact.
void PatientPrescriptionsPanel::redraw()
{
    const JsonList& all = prescriptions();
    // The spinner replaces the content only while there is nothing to show. Reloading a list that
    // has entries keeps them on screen until the answer arrives.
    m_pages->setCurrentIndex(m_state.isLoading() && all.isEmpty() ? 0 : 1);
    // The options come from all loaded prescriptions, not the filtered ones; otherwise choosing
    // one tag would remove the others from the chip. The choice is set again afterwards, because
    // the options have just been replaced.
    m_tag->setOptions(prescriptionTagOptions(all));
    m_tag->setValue(m_filter.tagId ? QVariant(*m_filter.tagId) : QVariant());
    const JsonList shown = shownPrescriptions();
    // The pointer is cleared because no new badge is made for an empty list, and the next redraw()
    // would otherwise delete the old one twice.
    delete m_count;
    m_count = nullptr;
    if (!all.isEmpty()) {
        // The first number counts what passes the filters, the second everything loaded: 3 matches
        // among 12 read "3 de 12".
        m_count = new AppBadge(
            QStringLiteral("%1 de %2").arg(shown.size()).arg(all.size()), BadgeTone::neutral, {}, m_countHost);
        m_count->setObjectName(QStringLiteral("prescriptionsCount"));
        m_countHost->layout()->addWidget(m_count);
    }
    // takeAt() gives up ownership of the layout item, and deleting the item does not delete its
    // widget, so both are deleted. For the stretch at the end widget() is null, and deleting null
    // does nothing.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < shown.size(); ++i) {
        // A divider goes before each row except the first, so three rows get two dividers and none
        // trails at the end.
        if (i > 0)
            m_list->addWidget(new DividerLine(m_listPage));
        addRow(shown.at(i));
    }
    // Never loaded: the list says it failed and offers another try rather than showing none.
    if (shown.isEmpty() && !m_state.hasValue() && m_state.status() == LoadStatus::failed) {
        auto* failed = new ErrorState(m_failure, m_listPage);
        failed->setObjectName(QStringLiteral("prescriptionsFailed"));
        connect(failed, &ErrorState::retryRequested, this, &PatientPrescriptionsPanel::load);
        m_list->addWidget(failed);
    } else if (shown.isEmpty()) {
        // The two texts tell an empty record from filters that match nothing: with 12 loaded and 0
        // shown the second appears. During the first load this label is built as well, but the
        // spinner page covers it.
        auto* empty = new QLabel(all.isEmpty() ? QStringLiteral("Nenhuma prescrição registrada")
                                               : QStringLiteral("Nenhuma prescrição corresponde aos filtros"),
            m_listPage);
        empty->setObjectName(QStringLiteral("prescriptionsEmpty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(120);
        empty->setProperty("textRole", QStringLiteral("muted"));
        m_list->addWidget(empty);
    }
    // Takes up the spare height so that a few rows stay at the top instead of spreading out. The
    // loop above removes it again on the next redraw().
    m_list->addStretch(1);
}

void PatientPrescriptionsPanel::addRow(const QJsonObject& prescription)
{
    // The row is given m_compact when it is made, which is why a change of width needs a redraw().
    auto* row = new PrescriptionRow(
        prescription, m_inputs.canManage, m_compact, readProvider(clinicClockProvider), m_listPage);
    // The handlers capture the prescription by value, so they do not depend on the list in
    // m_state, which a reload may replace while a row or its menu is in use.
    connect(row, &PrescriptionRow::opened, this, [this, prescription] { open(prescription); });
    connect(row, &PrescriptionRow::copyRequested, this, [this, prescription] { copyPrescription(prescription); });
    connect(row, &PrescriptionRow::signatureRequested, this,
        [this, prescription] { runAction(QStringLiteral("request_signature"), prescription); });
    connect(row, &PrescriptionRow::menuRequested, this,
        [this, prescription](QAbstractButton* anchor) { showMenu(prescription, anchor); });
    m_list->addWidget(row);
}

void PatientPrescriptionsPanel::open(const QJsonObject& prescription)
{
    // Prescriptions that came from Memed or were authenticated there open their Memed links; the
    // rest open a PDF preview.
    if (isFromMemed(prescription) || isAuthenticatedInMemed(prescription))
        whileAlive(this, m_records->showMemedLinks(prescription), [] {});
    else
        whileAlive(this, m_documents->previewPdf(prescription), [] {});
}

// Computed anew on each call, so the entries follow the latest configurations, the current
// permissions and the clinic's clock.
QList<PrescriptionMenuEntry> PatientPrescriptionsPanel::menuEntriesFor(const QJsonObject& prescription) const
{
    const AuthNotifier& auth = readProvider(authProvider);
    PrescriptionMenuContext context;
    context.canDelete = m_inputs.canDelete;
    context.canRepeat = bool(m_inputs.onRepeat);
    // Needs both a configuration that was read and a JSON true in it. A failed read, a missing key
    // or a value of another type all leave the provider out.
    context.birdIdAvailable = m_birdId && m_birdId->value(u"pades_available") == QJsonValue(true);
    context.vidaasAvailable = m_vidaas && m_vidaas->value(u"pades_available") == QJsonValue(true);
    context.memedAvailable = m_memedAvailable.value_or(false);
    context.canDecideDeletion = auth.hasPermission(QStringLiteral("medical_records.approve_prescription_deletion"));
    context.now = readProvider(clinicClockProvider).currentInstant();
    return prescriptionMenuEntries(prescription, context);
}

void PatientPrescriptionsPanel::showMenu(const QJsonObject& prescription, QAbstractButton* anchor)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("prescriptionActionsMenu"));
    // The panel is the menu's parent, so without this attribute each opened menu would stay in
    // memory until the panel is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const PrescriptionMenuEntry& entry : menuEntriesFor(prescription)) {
        QAction* action = menu->addAction(entry.label);
        action->setEnabled(entry.enabled);
        // The entry's value is copied into the handler, because `entry` belongs to the loop and
        // popup() returns before the user has chosen.
        connect(action, &QAction::triggered, this,
            [this, value = entry.value, prescription] { runAction(value, prescription); });
    }
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// The strings are the values of the menu entries, and a value without a branch here does nothing.
// "repeat" also does nothing when the host gave no onRepeat. Entries that come in pairs share a
// branch and pass a flag: "sign_birdid" calls signWithCloud() with true, "sign_vidaas" with false.
void PatientPrescriptionsPanel::runAction(const QString& value, const QJsonObject& p)
{
    // Wraps the tasks that yield no value. exportPdf() yields a bool, so it is started separately
    // with a handler that ignores the result.
    const auto run = [this](QCoro::Task<> task) { whileAlive(this, std::move(task), [] {}); };
    if (value == u"memed_links")
        run(m_records->showMemedLinks(p));
    else if (value == u"repeat" && m_inputs.onRepeat)
        m_inputs.onRepeat(RepeatPrescriptionNotification { p });
    else if (value == u"copy")
        copyPrescription(p);
    else if (value == u"pdf")
        whileAlive(this, m_documents->exportPdf(p), [](bool) {});
    else if (value == u"send")
        run(m_documents->configureAndSend(p));
    else if (value == u"copy_link")
        m_documents->copyVerificationLink(p);
    else if (value == u"sign_a1")
        run(m_documents->signWithLocalA1(p));
    else if (value == u"request_signature")
        run(m_documents->requestSignature(p));
    else if (value == u"sign_birdid" || value == u"sign_vidaas")
        run(m_documents->signWithCloud(p, value == u"sign_birdid"));
    else if (value == u"memed_authenticate")
        run(m_records->authenticateInMemed(p));
    else if (value == u"dispense_link")
        run(m_records->copyDispenseLink(p));
    else if (value == u"dispensations")
        run(m_records->showDispensations(p));
    else if (value == u"delete")
        run(m_records->deletePrescription(p));
    else if (value == u"request_deletion")
        run(m_records->requestDeletion(p));
    else if (value == u"approve_deletion" || value == u"deny_deletion")
        run(m_records->decideDeletion(p, value == u"approve_deletion"));
}

void PatientPrescriptionsPanel::copyPrescription(const QJsonObject& prescription)
{
    // The notice depends on the result, so "Prescrição copiada" is not shown when copying failed.
    if (copyToClipboard(prescriptionCopyText(prescription), this))
        AppNotice::info(this, QStringLiteral("Prescrição copiada"));
}

// Reads the patient and the rights once, through a `state` that must not be null. The inputs are
// copies, so the panel itself does not need `context` after this call.
QWidget* createPrescriptionsPanel(const DocumentKindContext& context, QWidget* parent,
    std::function<void(const RepeatPrescriptionNotification&)> onRepeat)
{
    PrescriptionsPanelInputs inputs;
    inputs.patientId = context.record.state->patientId();
    inputs.canManage = context.rights.canManageHistory;
    inputs.canDelete = context.rights.canDeleteInHistory;
    const QString name = readText(context.record.state->patient(), u"full_name").trimmed();
    // A missing or blank name leaves patientName unset rather than empty: "   " is trimmed to
    // nothing and counts as no name.
    if (!name.isEmpty())
        inputs.patientName = name;
    inputs.onRepeat = std::move(onRepeat);
    return new PatientPrescriptionsPanel(std::move(inputs), parent);
}

} // namespace oravela

#include "moc_prescriptions_panel.cpp"
