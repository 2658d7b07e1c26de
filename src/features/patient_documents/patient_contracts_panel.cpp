/*
 * Builds a patient's contracts page: it loads the contracts, filters them locally, draws them as a
 * wide table or as compact rows, and starts previewing, printing, signing, copying and deleting
 * from those rows. A load or a changed filter updates the members, then redraw() discards the row
 * list and builds a new one from them. Coroutines hold a QPointer to the panel and, while loading,
 * a generation number, and test these after a co_await before touching the panel. The header,
 * filter bar and scroll area must exist before the first redraw(), which uses them without testing
 * for null.
 */
#include "features/patient_documents/patient_contracts_panel.h"

#include "core/api/file/file_api.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/signature/signature_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/openable_link.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_clickable_table_row.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_documents/widgets/contract_flows.h"
#include "features/patient_documents/widgets/contract_table_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravela {

namespace {

// Translates the contract helpers' tone into the badge widget's own enum. Neutral leaves the
// switch and shares the final return, so a value outside the listed ones also comes out neutral.
// There is no default case, which lets a compiler warn when a new tone is added but not mapped.
BadgeTone toneOf(ContractBadgeTone tone)
{
    switch (tone) {
    case ContractBadgeTone::gold:
        return BadgeTone::gold;
    case ContractBadgeTone::success:
        return BadgeTone::success;
    case ContractBadgeTone::danger:
        return BadgeTone::danger;
    case ContractBadgeTone::info:
        return BadgeTone::info;
    case ContractBadgeTone::neutral:
        break;
    }
    return BadgeTone::neutral;
}

QLabel* mutedLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default, so a text that looks like markup would be rendered as
    // rich text. Plain text shows record values exactly as they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

// A missing key and a value that is not a string both give an empty string, so callers need one
// isEmpty() test to cover absent, null and empty.
QString textOf(const QJsonObject& record, QStringView key) { return record.value(key).toString(); }

// The icon is tinted with the text colour of the same tone the badge gets, so both must go through
// toneOf().
QWidget* contractStageBadge(const QJsonObject& contract, QWidget* parent)
{
    const ContractBadge badge = contractBadge(contract);
    return new StatusBadge(
        badge.label, toneOf(badge.tone), themedIcon(badge.icon, badgeColors(toneOf(badge.tone)).text), parent);
}

// The name with its badge, when it was made and how far it went, and the actions at the right.
void fillCompactRow(QWidget* row, const QJsonObject& contract, const ClinicClock& clock, QWidget* actions)
{
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    // Created without a parent because addLayout() below hands it to the column.
    auto* titleLine = new QHBoxLayout;
    const QString name = textOf(contract, u"template_name");
    auto* title = new ElidedLabel(name.isEmpty() ? QStringLiteral("—") : name, row);
    title->setObjectName(QStringLiteral("contractCompactName"));
    title->setMaxLines(2);
    title->setHeightFollowsText(true);
    titleLine->addWidget(title, 1);
    titleLine->addWidget(contractStageBadge(contract, row));
    column->addLayout(titleLine);
    column->addWidget(mutedLine(contractCreatedLine(contract, clock), row));
    // A contract with no progress to tell gets no third line at all, rather than an empty label
    // that would still take up spacing.
    const QString progress = contractProgressLine(contract, clock);
    if (!progress.isEmpty())
        column->addWidget(mutedLine(progress, row));
    // The strip comes from buildActions() without a parent; from here the row owns it and deletes
    // it.
    actions->setParent(row);
    column->addWidget(actions, 0, Qt::AlignRight);
}

ConfirmOptions contractRemovalQuestion(const QJsonObject& contract)
{
    return { .title = QStringLiteral("Excluir rascunho"),
        .message = QStringLiteral("Excluir \"%1\"?").arg(textOf(contract, u"template_name")),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
}

// A configuration the service refused or could not give reads as none; an unreadable one is thrown.
QCoro::Task<std::optional<QJsonObject>> signingConfig(QCoro::Task<QJsonObject> request)
{
    try {
        // The co_await has to stand inside the try: the failure is thrown when the result is
        // taken, not when the request was made by the caller.
        co_return co_await std::move(request);
    } catch (const RequestFailure&) {
        // Other exception types are not caught here. They travel through the task into the catch
        // in loadSigning(), which shows the notice.
        co_return std::nullopt;
    }
}

} // namespace

PatientContractsInputs PatientContractsInputs::ofPatient(
    const QString& patientId, const QJsonObject& patient, std::optional<QString> highlightContractId)
{
    // Phone and e-mail are trimmed and a blank one becomes nullopt, so "  " and a missing key read
    // alike: there is no such contact.
    const auto contact = [&patient](QStringView key) {
        const QString value = patient.value(key).toString().trimmed();
        return value.isEmpty() ? std::nullopt : std::optional(value);
    };
    // The fallback name applies when full_name is missing or not a string; an empty string in the
    // record is kept as it is.
    return { patientId, patient.value(u"full_name").toString(QStringLiteral("Paciente")), contact(u"phone"),
        contact(u"email"), std::move(highlightContractId) };
}

PatientContractsPanel::PatientContractsPanel(PatientContractsInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("patientContractsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Deliberately left out of the column layout: redraw() and resizeEvent() place it by hand over
    // the top edge.
    m_progress = new QProgressBar(this);
    // Equal minimum and maximum make QProgressBar show a moving busy indicator instead of a
    // percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    buildHeader(column);
    buildFilters(column);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    // Must come after the header, filters and scroll area are built, since it reaches into every
    // one of them.
    redraw();
    // The task is dropped on purpose: a QCoro coroutine starts at the call and keeps running
    // without its Task object. load() catches request failures itself, so nobody needs to await it
    // here.
    load();
}

// Reads the signed-in user at each call, so a row or menu built later follows the rights held at
// that moment. With no user, the check runs on an empty record.
bool PatientContractsPanel::canManage() const
{
    return hasTenantPermission(
        readProvider(authProvider).user().value_or(QJsonObject()), QStringLiteral("signatures.write"));
}

// A separate right from canManage(): a user may hold either without the other, and openRowMenu()
// asks for each on its own.
bool PatientContractsPanel::canDelete() const
{
    return canTenantAction(readProvider(authProvider).user().value_or(QJsonObject()), QStringLiteral("signatures"),
        QStringLiteral("delete"));
}

// Computed anew at each call from the full list, which stays unfiltered. The count badge, the
// creator choices and the two kinds of empty page depend on that full list.
JsonList PatientContractsPanel::shownContracts() const
{
    return filterContracts(m_contracts, m_filters, readProvider(clinicClockProvider));
}

// The page header of the kit: its actions beside the title from 960 px, under it when narrower.
void PatientContractsPanel::buildHeader(QVBoxLayout* column)
{
    auto* header = new PageHeader(QStringLiteral("Contratos e termos"), this);
    header->setObjectName(QStringLiteral("contractsHeader"));
    auto* overline = new QLabel(QStringLiteral("COMPLIANCE"));
    overline->setProperty("textRole", QStringLiteral("caption"));
    header->setAbove(overline);
    m_count = new AppBadge(QString(), BadgeTone::neutral);
    m_count->setObjectName(QStringLiteral("contractsCount"));
    QList<QWidget*> actions { m_count };
    // Asked once, when the header is built. Without the right neither button is made, which is why
    // redraw() and showAttachLabel() test the pointers before using them.
    if (canManage()) {
        auto* sendNew = new AppCreateButton(
            QStringLiteral("Enviar novo"), AppIconKind::send, AppCreateButtonStyle::primary, true);
        connect(sendNew, &AppCreateButton::clicked, this, [this] { openSendPicker(this); });
        m_sendNew = sendNew;
        QPushButton* attach = makeOutlinedButton(QStringLiteral("Anexar documento assinado"));
        attach->setIcon(themedIcon(u"upload_file", palette().color(QPalette::ButtonText)));
        connect(attach, &QPushButton::clicked, this, [this] { attachSignedDocument(this); });
        m_attach = attach;
        actions << sendNew << attach;
        // Runs after m_attach is set, because it does nothing while that pointer is null.
        showAttachLabel();
    }
    header->setActions(actions);
    header->setWideFrom(960);
    column->addWidget(header);
    m_header = header;
}

void PatientContractsPanel::buildFilters(QVBoxLayout* column)
{
    m_filterBar = new FilterBar(QString(), QStringLiteral("Buscar contrato"), this);
    m_filterBar->setClearFiltersEnabled(true);
    setFilterControls();
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("contractsRefresh"));
    connect(refresh, &AppIconButton::clicked, this, [this] { load(); });
    m_refresh = refresh;
    m_filterBar->setTrailing(refresh);
    // Typing filters the contracts already loaded; no request goes to the service.
    connect(m_filterBar, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_filters.search = text;
        redraw();
    });
    // Clears the search text alone and leaves the chips and the period as chosen. The stored text
    // is cleared here too, so the result does not depend on the field reporting its own change.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_filters.search.clear();
        redraw();
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        // Reset before setFilterControls() runs, because the new period control takes its starting
        // value from m_filters.period.
        m_filters = ContractFilters();
        m_filterBar->clearSearch();
        // New controls show the cleared values, the period's included.
        setFilterControls();
        redraw();
    });
    column->addWidget(m_filterBar);
}

// Makes a fresh set of controls and points m_creatorChip at the new one. That chip gets its
// options from redrawFilters(), so a redraw() has to follow, as it does both in the constructor
// and after the filters are cleared.
void PatientContractsPanel::setFilterControls()
{
    // The pointer to member lets one lambda serve three filters: the chip made with
    // &ContractFilters::status writes m_filters.status, and so on. It is captured by value because
    // it must outlive this call.
    const auto chooser = [this](const QString& label, std::optional<QString> ContractFilters::*field) {
        auto* chip = new AppChipSelect(label);
        connect(chip, &AppChipSelect::valueChanged, this, [this, field](const QVariant& value) {
            m_filters.*field = value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
            redraw();
        });
        return chip;
    };
    AppChipSelect* status = chooser(QStringLiteral("Status"), &ContractFilters::status);
    status->setOptions(contractStatusOptions());
    AppChipSelect* type = chooser(QStringLiteral("Tipo de documento"), &ContractFilters::type);
    type->setOptions(contractTypeOptions());
    m_creatorChip = chooser(QStringLiteral("Quem enviou"), &ContractFilters::creator);
    auto* period = new PeriodFilter(m_filters.period);
    connect(period, &PeriodFilter::selectionChanged, this, [this](const PeriodSelection& selection) {
        m_filters.period = selection;
        redraw();
    });
    m_filterBar->setFilters({ status, type, m_creatorChip, period });
}

QCoro::Task<> PatientContractsPanel::load()
{
    QPointer<PatientContractsPanel> self(this);
    // Marks this run as the newest. If one load runs as 5 and a refresh starts 6, the first finds
    // 5 != 6 when its answers arrive and leaves without changing lists, spinner or notices.
    const int generation = ++m_generation;
    // The spinner page is for when there is nothing to show yet. A reload with data in hand keeps
    // the old rows on screen until the new ones arrive.
    if (m_contracts.isEmpty() && m_templates.isEmpty()) {
        m_loading = true;
        redraw();
    }
    std::exception_ptr failure;
    try {
        // The optionals let the tasks be created inside the guard's scope and awaited outside it.
        std::optional<QCoro::Task<JsonList>> contracts;
        std::optional<QCoro::Task<JsonList>> templates;
        std::optional<QCoro::Task<JsonList>> printTemplates;
        {
            // The guard covers the making of the requests and is gone before the first co_await,
            // so it does not stay in force while this coroutine is suspended and other code runs.
            // The three requests are made before the first is awaited, so they need not wait for
            // one another.
            const RequestOwnerGuard owner(this);
            contracts.emplace(readProvider(patientContractApiProvider).getPatientContracts(m_inputs.patientId));
            templates.emplace(readProvider(printSettingsApiProvider).getTermContractTemplates());
            printTemplates.emplace(readProvider(printSettingsApiProvider).getPrintTemplates());
        }
        // Answers go into locals first and reach the members together. If the third request fails,
        // the contracts and templates from the previous load stay as they were, never half
        // replaced.
        JsonList loadedContracts = co_await std::move(*contracts);
        JsonList loadedTemplates = co_await std::move(*templates);
        JsonList loadedPrint = co_await std::move(*printTemplates);
        if (!self || generation != m_generation)
            co_return;
        m_contracts = std::move(loadedContracts);
        m_templates = std::move(loadedTemplates);
        m_printTemplates = std::move(loadedPrint);
    } catch (...) {
        // Kept for later so that a failure passes the same liveness and generation test as a
        // success: a superseded load does not show its error.
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (failure)
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao carregar contratos"), failure));
    redraw();
    // After a failure the page keeps its old settings and signing choices, and the highlight is
    // not used up, so a later successful load can still scroll to it.
    if (!failure) {
        scrollToHighlight();
        QCoro::Task<> settings = loadSettings(generation);
        co_await std::move(settings);
        // The panel may have been destroyed while the settings were awaited; calling loadSigning()
        // on it without this test would use freed memory.
        if (!self || generation != m_generation)
            co_return;
        QCoro::Task<> signing = loadSigning(generation);
        co_await std::move(signing);
    }
}

// Only whether several contracts travel in one link; without the settings they go one by one.
QCoro::Task<> PatientContractsPanel::loadSettings(int generation)
{
    QPointer<PatientContractsPanel> self(this);
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(printSettingsApiProvider).getContractMessageSettings());
    }
    try {
        const QJsonObject settings = co_await std::move(*task);
        // Compares with a JSON true, so a missing key, the number 1 or the text "true" all count
        // as no. When the request throws, this line is not reached and the flag keeps its earlier
        // value.
        if (self && generation == m_generation)
            m_sendInOneLink = settings.value(u"bundle_documents") == QJsonValue(true);
    } catch (...) {
    }
}

// Whether the service signs with the professional's A1 certificate or a cloud certificate, asked one after
// another. A configuration the service did not give is not offered; one it gave in a shape this program cannot
// read is told and ends the run, the ones not asked yet keeping what they were.
QCoro::Task<> PatientContractsPanel::loadSigning(int generation)
{
    QPointer<PatientContractsPanel> self(this);
    // No configuration, a missing key and anything but a JSON true all mean the method is not
    // offered.
    const auto offers = [](const std::optional<QJsonObject>& config, QStringView key) {
        return config && config->value(key) == QJsonValue(true);
    };
    // Takes the API method rather than a ready task, so the request is made while the guard is
    // alive. signingConfig() then turns a refusal into nullopt.
    const auto ask = [this](QCoro::Task<QJsonObject> (SignatureApi::*request)() const) {
        const RequestOwnerGuard owner(this);
        return signingConfig((readProvider(signatureApiProvider).*request)());
    };
    try {
        QCoro::Task<std::optional<QJsonObject>> vidaas = ask(&SignatureApi::getVidaasConfig);
        auto vidaasConfig = co_await std::move(vidaas);
        if (!self || generation != m_generation)
            co_return;
        m_vidaasConfig = vidaasConfig;
        // The flag and the configuration change together: a refused request leaves nullopt and
        // false, which removes the menu entry after a reload. No redraw is needed, since
        // openRowMenu() reads the flags when it opens.
        m_vidaas = offers(vidaasConfig, u"pades_available");
        QCoro::Task<std::optional<QJsonObject>> birdId = ask(&SignatureApi::getBirdIdConfig);
        auto birdIdConfig = co_await std::move(birdId);
        if (!self || generation != m_generation)
            co_return;
        m_birdIdConfig = birdIdConfig;
        m_birdId = offers(birdIdConfig, u"pades_available");
        QCoro::Task<std::optional<QJsonObject>> local = ask(&SignatureApi::getLocalPadesConfig);
        auto localConfig = co_await std::move(local);
        if (!self || generation != m_generation)
            co_return;
        // This configuration answers under a different key from the two cloud ones, and only its
        // flag is kept.
        m_localA1 = offers(localConfig, u"available");
    } catch (...) {
        if (self && generation == m_generation)
            AppNotice::error(self, errorNotice(QStringLiteral("Erro ao carregar contratos"), std::current_exception()));
    }
}

// The flag must be set before the redraw, because the progress bar, the header buttons, the
// refresh button and the rows' attach buttons all take their enabled or visible state from it
// there.
void PatientContractsPanel::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void PatientContractsPanel::redraw()
{
    // Over the top edge rather than in the column: the header does not move while an action runs.
    m_progress->setGeometry(0, 0, width(), m_progress->height());
    m_progress->setVisible(m_busy);
    // The header, filter bar and scroll area were created later and would otherwise be painted
    // above the bar.
    m_progress->raise();
    if (m_sendNew)
        m_sendNew->setEnabled(!m_busy);
    if (m_attach)
        m_attach->setEnabled(!m_busy);
    m_filterBar->setHasActiveFilters(m_filters.active());
    const JsonList shown = shownContracts();
    m_count->setVisible(!m_contracts.isEmpty());
    // With 12 contracts loaded and 3 passing the filters this reads "3 de 12". The badge is hidden
    // when nothing is loaded, not when the filters hide everything.
    m_count->setLabel(QStringLiteral("%1 de %2").arg(shown.size()).arg(m_contracts.size()));
    m_refresh->setEnabled(!m_loading && !m_busy);
    redrawFilters();
    // The marked row belongs to the list about to be replaced; buildRow() sets the pointer again
    // if the contract is still shown.
    m_highlightRow = nullptr;
    // Zero has to hold for the spinner and empty pages too: the minimum width and the scroll bar
    // policy below read it, and only the branch with rows sets it again.
    m_tableTermWidth = 0;
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("contractsList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The first load shows nothing but its spinner: no header or filters over a list that is not there yet.
    m_header->setVisible(!m_loading);
    m_filterBar->setVisible(!m_loading);
    if (m_loading) {
        auto* spinner = new BusySpinner(32, appColors().sage700, list);
        spinner->setObjectName(QStringLiteral("contractsLoading"));
        column->addStretch(1);
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (shown.isEmpty()) {
        auto* card = new AppSurfaceCard(list);
        card->setObjectName(QStringLiteral("contractsEmptyCard"));
        card->setContent(buildEmpty());
        column->addWidget(card);
    } else {
        // Fixed before the header and rows are built. buildRow() reads this member to choose its
        // layout, so all of them get the same column width.
        m_tableTermWidth = tableTermWidth();
        if (m_tableTermWidth > 0)
            column->addWidget(buildContractTableHeader(m_tableTermWidth, list));
        for (const QJsonObject& contract : shown)
            column->addWidget(buildRow(contract, list));
    }
    // Takes the spare height so that a few rows stay at the top instead of spreading over the
    // viewport.
    column->addStretch(1);
    // The wide table keeps its columns and scrolls sideways when the panel is narrower.
    list->setMinimumWidth(m_tableTermWidth > 0 ? contract_table::fixedWidth + m_tableTermWidth : 0);
    m_scroll->setHorizontalScrollBarPolicy(m_tableTermWidth > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Read before setWidget(), which deletes the old list and returns to the top. Putting it back
    // keeps the reader's place when a filter or the busy state rebuilds the rows; the scroll bar
    // holds the value within its range.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_scroll->setWidget(list);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_list = list;
}

// The "Termo" column's width where the whole table fits the list, outside compact windows; 0 for compact rows.
int PatientContractsPanel::tableTermWidth() const
{
    // Measured on the viewport, not the panel, so the space taken by a visible vertical scroll bar
    // is already left out.
    const int available = m_scroll->viewport()->width();
    if (AppBreakpoints::isCompact(this) || available < contract_table::fromWidth)
        return 0;
    return contract_table::termWidth(available);
}

void PatientContractsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages this bar, so its width has to follow the panel's by hand.
    m_progress->setGeometry(0, 0, width(), m_progress->height());
    showAttachLabel();
    // Rows are rebuilt only when the column width really changes, for instance on crossing between
    // table and compact rows. The first two tests matter because the spinner and empty pages store
    // 0: on a wide panel the widths would then differ at every resize and rebuild the page each
    // time.
    if (!m_loading && !shownContracts().isEmpty() && tableTermWidth() != m_tableTermWidth)
        redraw();
}

void PatientContractsPanel::showAttachLabel()
{
    // A compact window keeps the short form, so the header's buttons stay on the title's line.
    if (m_attach)
        m_attach->setText(AppBreakpoints::isCompact(this) ? QStringLiteral("Anexar assinado")
                                                          : QStringLiteral("Anexar documento assinado"));
}

void PatientContractsPanel::redrawFilters()
{
    // Taken from the full list, not the filtered one; otherwise choosing one sender would remove
    // the others from the choices.
    const QStringList names = contractCreatorNames(m_contracts);
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos") } };
    for (const QString& name : names)
        options.append({ name, name });
    m_creatorChip->setOptions(options);
    // Puts the stored choice back after the options are replaced, so the chip and m_filters agree.
    m_creatorChip->setValue(m_filters.creator ? QVariant(*m_filters.creator) : QVariant());
    m_creatorChip->setVisible(!names.isEmpty());
}

QWidget* PatientContractsPanel::buildEmpty()
{
    // Tells "nothing sent yet" from "hidden by the filters" by the full list. The first text
    // mentions the header's two buttons only to users who can manage contracts.
    if (m_contracts.isEmpty()) {
        const QString text = canManage()
            ? QStringLiteral("Use Enviar novo para mandar um termo ao paciente, ou Anexar documento assinado para "
                             "guardar um assinado no papel.")
            : QStringLiteral("Os contratos enviados para este paciente aparecerão aqui.");
        auto* none = new EmptyState(QStringLiteral("Nenhum termo enviado"), text);
        none->setIconName(QStringLiteral("description_outline"));
        return none;
    }
    auto* filtered = new EmptyState(QStringLiteral("Nenhum contrato encontrado"),
        QStringLiteral("Ajuste os filtros ou limpe a busca para ver outros contratos."));
    filtered->setIconName(QStringLiteral("filter_alt_off"));
    return filtered;
}

// A row of the wide table, or a compact row; either opens the contract's preview when clicked.
QWidget* PatientContractsPanel::buildRow(const QJsonObject& contract, QWidget* parent)
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // A record without a usable id gives an empty string here, so the row is still built and can
    // be clicked.
    const QString id = jsonIdAsString(contract.value(u"id")).value_or(QString());
    auto* content = new QWidget(parent);
    if (m_tableTermWidth > 0) {
        auto* line = new QVBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(buildContractTableCells(contract_table::cellsOf(contract, clock), m_tableTermWidth,
            contractStageBadge(contract, content), buildActions(contract), content));
    } else {
        fillCompactRow(content, contract, clock, buildActions(contract));
    }
    auto* row = new AppClickableTableRow(content, parent);
    row->setObjectName(QStringLiteral("contractRow"));
    row->setProperty("contractId", id);
    // The contract is captured by value: the parameter refers to an element of a list local to
    // redraw(), gone long before a click.
    connect(row, &AppClickableTableRow::clicked, this, [this, contract] { preview(contract); });
    const bool highlighted = m_inputs.highlightContractId && id == *m_inputs.highlightContractId;
    // Without this attribute a QWidget subclass may not paint the background its style sheet asks
    // for, and the highlight would be missing.
    row->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the row itself, so the border and tint are not inherited by the labels
    // and buttons inside it.
    row->setStyleSheet(highlighted ? QStringLiteral("#contractRow { border-bottom: 1px solid palette(mid);"
                                                    " background: rgba(47, 111, 94, 0.06); }")
                                   : QStringLiteral("#contractRow { border-bottom: 1px solid palette(mid); }"));
    if (highlighted)
        m_highlightRow = row;
    return row;
}

// Returns a strip without a parent; the compact or wide row adopts it. Which buttons appear
// depends on the record's addresses and status, so a changed contract needs a new row.
QWidget* PatientContractsPanel::buildActions(const QJsonObject& contract)
{
    const QString status = contractStatus(contract);
    auto* strip = new QWidget;
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    // Returns the button so a caller can adjust it, as the attach action does. Capturing by
    // reference is fine because the lambda is used only within this method, while the actions
    // given to it capture by value.
    const auto add = [&](const QString& icon, const QString& tip, auto action) {
        auto* button = new AppIconButton(AppIconKind::description, tip, strip, 18, 32);
        button->setIconName(icon);
        connect(button, &AppIconButton::clicked, this, action);
        line->addWidget(button);
        return button;
    };
    add(QStringLiteral("visibility"), QStringLiteral("Visualizar"), [this, contract] { preview(contract); });
    const QString original = textOf(contract, u"original_pdf_url");
    if (!original.isEmpty())
        add(QStringLiteral("description"), QStringLiteral("Abrir PDF original"),
            [this, original] { openLink(original, QStringLiteral("PDF original")); });
    // Passes the whole contract rather than the address, since openSignedPdf() looks first for the
    // stored file's id.
    const QString signedPdf = textOf(contract, u"signed_pdf_url");
    if (!signedPdf.isEmpty())
        add(QStringLiteral("picture_as_pdf"), QStringLiteral("Abrir PDF assinado"),
            [this, contract] { openSignedPdf(contract); });
    if (canManage() && (status == u"draft" || status == u"pending")) {
        auto* join = add(QStringLiteral("upload_file"), QStringLiteral("Assinar na hora ou anexar assinado"),
            [this, contract] { showJuntarDialog(this, contract); });
        // Correct for this build of the row only; setBusy() rebuilds the rows, which turns the
        // button on or off again.
        join->setEnabled(!m_busy);
    }
    const QString link = textOf(contract, u"autentique_signature_link");
    if (!link.isEmpty())
        add(QStringLiteral("link"), QStringLiteral("Copiar link de assinatura"),
            [this, link] { copyLink(link, QStringLiteral("Link")); });
    auto* more = new AppIconButton(AppIconKind::description, QStringLiteral("Mais ações"), strip, 18, 32);
    more->setIconName(QStringLiteral("more_vert"));
    connect(more, &AppIconButton::clicked, this, [this, contract, more] { openRowMenu(contract, more); });
    line->addWidget(more);
    return strip;
}

void PatientContractsPanel::openRowMenu(const QJsonObject& contract, QWidget* anchor)
{
    // Made anew at each opening, so it reflects the current rights and the signing methods known
    // by then, and it deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(themedIcon(u"print", palette().color(QPalette::Text)), QStringLiteral("Imprimir"), this,
        [this, contract] { print(contract); });
    if (contractIsDraft(contract))
        menu->addAction(themedIcon(u"edit", palette().color(QPalette::Text)), QStringLiteral("Editar"), this,
            [this, contract] { editContract(this, contract); });
    const QString original = textOf(contract, u"original_pdf_url");
    if (!original.isEmpty())
        menu->addAction(QStringLiteral("Copiar URL do PDF original"), this,
            [this, original] { copyLink(original, QStringLiteral("URL do PDF original")); });
    const QString signedPdf = textOf(contract, u"signed_pdf_url");
    if (!signedPdf.isEmpty())
        menu->addAction(QStringLiteral("Copiar URL do PDF assinado"), this,
            [this, signedPdf] { copyLink(signedPdf, QStringLiteral("URL do PDF assinado")); });
    // A pending contract can still be signed or have a signed copy joined, while sending and
    // deleting below ask for a draft. A manager therefore sees "Juntar" on a pending one but not
    // "Enviar para assinatura".
    const bool signable = contractStatus(contract) == u"draft" || contractStatus(contract) == u"pending";
    // The last argument of the signing call selects the provider: false for VIDaaS, true for
    // BirdID in the next entry.
    if (canManage() && signable && m_vidaas)
        menu->addAction(QStringLiteral("Assinar com VIDaaS (ICP-Brasil)"), this,
            [this, contract] { signWithCloudCertificate(this, contract, false); });
    if (canManage() && signable && m_birdId)
        menu->addAction(QStringLiteral("Assinar com BirdID (ICP-Brasil)"), this,
            [this, contract] { signWithCloudCertificate(this, contract, true); });
    if (canManage() && signable && m_localA1)
        menu->addAction(
            QStringLiteral("Assinar com certificado A1"), this, [this, contract] { signWithLocalA1(this, contract); });
    if (canManage() && signable)
        menu->addAction(QStringLiteral("Juntar"), this, [this, contract] { showJuntarDialog(this, contract); });
    const bool draft = contractIsDraft(contract);
    if (canManage() && draft)
        menu->addAction(
            QStringLiteral("Enviar para assinatura"), this, [this, contract] { sendForSignature(this, contract); });
    if (canDelete() && draft)
        menu->addAction(QStringLiteral("Excluir"), this, [this, contract] { remove(contract); });
    // Opens at the anchor's lower left corner. popup() returns at once, unlike exec(), so this
    // method ends while the menu is still open; the actions hold their own copies for that reason.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void PatientContractsPanel::scrollToHighlight()
{
    if (!m_inputs.highlightContractId || m_highlightScrolled)
        return;
    // Set before the scrolling is even tried, so it happens once per panel: a later refresh does
    // not pull the reader back to the row.
    m_highlightScrolled = true;
    QPointer<PatientContractsPanel> self(this);
    // Where the marked row rests: a tenth of the list's height from its top, as laid out now.
    const auto target = [self]() -> int {
        // A result of -1 stands for both a destroyed panel and a row that is not in the list, so
        // callers that get 0 or more may use the panel.
        if (!self || !self->m_highlightRow)
            return -1;
        const int top = self->m_highlightRow->mapTo(self->m_list, QPoint(0, 0)).y();
        QScrollBar* bar = self->m_scroll->verticalScrollBar();
        // With the row at 900 and a viewport 600 high the result is 900 - 60 = 840, or 700 if the
        // bar ends there. A row at 40 gives -20, raised to 0.
        return std::clamp(top - self->m_scroll->viewport()->height() / 10, 0, bar->maximum());
    };
    // The rows were created moments ago in redraw() and have no reliable positions yet; waiting
    // for a frame lets the layout place them first.
    afterNextFrame(this, [self, target] {
        const int end = target();
        if (end < 0)
            return;
        QScrollBar* bar = self->m_scroll->verticalScrollBar();
        if (motionReduced()) {
            bar->setValue(end);
            return;
        }
        // Owned by the scroll area and not by the row list, so a redraw() during the glide does
        // not delete the animation.
        auto* glide = new QVariantAnimation(self->m_scroll);
        glide->setDuration(300);
        glide->setEasingCurve(QEasingCurve::InOutCubic);
        glide->setStartValue(bar->value());
        glide->setEndValue(end);
        // The bar is the context object: if it is destroyed, the connection goes with it and the
        // captured pointer is not used again.
        connect(glide, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& value) { bar->setValue(value.toInt()); });
        // Rows laid out again during the glide (a slow machine) move the resting place: it ends where the row is.
        connect(glide, &QVariantAnimation::finished, bar, [bar, target] {
            if (const int now = target(); now >= 0)
                bar->setValue(now);
        });
        glide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void PatientContractsPanel::openLink(const QString& address, const QString& label)
{
    if (address.isEmpty())
        return;
    // Addresses come from the service: one unfit for the browser reads as invalid and stays in the program.
    if (!openableLink(address))
        AppNotice::info(this, QStringLiteral("URL do %1 inválida").arg(label));
    else if (!openServiceLink(address))
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o %1").arg(label));
}

void PatientContractsPanel::copyLink(const QString& address, const QString& label)
{
    // The notice appears only when the copy succeeded; an empty address or a failed copy passes
    // without a message here.
    if (!address.isEmpty() && copyToClipboard(address, this))
        AppNotice::info(this, label + QStringLiteral(" copiado"));
}

void PatientContractsPanel::preview(const QJsonObject& contract)
{
    // Patient and contract ids are copied into locals so that the dialog's callback captures no
    // pointer to the panel.
    const QString patientId = m_inputs.patientId;
    const QString id = jsonIdAsString(contract.value(u"id")).value_or(QString());
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.patientName = m_inputs.patientName;
    const QString name = textOf(contract, u"template_name");
    DocumentPrintPreviewDialog::show(
        this,
        [patientId, id](std::optional<QString>) {
            // The callback's argument goes unused, in keeping with the template selector being
            // switched off in the options above.
            return readProvider(patientContractApiProvider).getPatientContractPdf(patientId, id);
        },
        name.isEmpty() ? QStringLiteral("Contrato") : name, options);
}

// Takes the contract by value because a coroutine's reference parameter could dangle after the
// first suspension.
QCoro::Task<> PatientContractsPanel::print(QJsonObject contract)
{
    QPointer<PatientContractsPanel> self(this);
    const QString id = jsonIdAsString(contract.value(u"id")).value_or(QString());
    setBusy(true);
    try {
        std::optional<QCoro::Task<QByteArray>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(readProvider(patientContractApiProvider).getPatientContractPdf(m_inputs.patientId, id));
        }
        const QByteArray bytes = co_await std::move(*task);
        if (!self)
            co_return;
        // The bar is for the download; the reader opening is not waited on by it.
        setBusy(false);
        QCoro::Task<> printing = readProvider(pdfFileActionsProvider).printPdfBytes(bytes);
        co_await std::move(printing);
    } catch (...) {
        if (self) {
            AppNotice::error(self, errorNotice(QStringLiteral("Erro ao imprimir"), std::current_exception()));
            // The catch also covers the printing step, when the busy state is already off; setting
            // it off again only costs a redraw.
            self->setBusy(false);
        }
    }
}

// The stored signed file is the one to trust; its address from the contract is the fallback.
QCoro::Task<> PatientContractsPanel::openSignedPdf(QJsonObject contract)
{
    QPointer<PatientContractsPanel> self(this);
    const QString storedId = textOf(contract, u"signed_stored_file_id");
    if (!storedId.isEmpty()) {
        try {
            QCoro::Task<QJsonObject> asking = readProvider(fileApiProvider).getStoredFileDownloadUrl(storedId);
            const QJsonObject reply = co_await std::move(asking);
            const QString address = reply.value(u"download_url").toString();
            // Ends here only if the stored file's address was really opened. An empty address, a
            // failed opening or an exception from the request all fall through to the address in
            // the contract.
            if (self && !address.isEmpty() && openServiceLink(address))
                co_return;
        } catch (...) {
        }
        // Reached after a suspension, so the panel is tested before openLink() uses it for its
        // notices.
        if (!self)
            co_return;
    }
    openLink(textOf(contract, u"signed_pdf_url"), QStringLiteral("PDF assinado"));
}

QCoro::Task<> PatientContractsPanel::remove(QJsonObject contract)
{
    // A second press while a deletion travels would delete what is already gone, and say it failed.
    if (!contractIsDraft(contract) || isBusy())
        co_return;
    QPointer<PatientContractsPanel> self(this);
    QCoro::Task<bool> asking = confirmAction(this, contractRemovalQuestion(contract));
    // The user may take any time to answer and the panel may close meanwhile, so the answer and
    // the panel are both tested before going on. The busy state starts after this, leaving the
    // page untouched by a cancelled question.
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    const QString id = jsonIdAsString(contract.value(u"id")).value_or(QString());
    setBusy(true);
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<void>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(readProvider(patientContractApiProvider).deletePatientContract(m_inputs.patientId, id));
        }
        co_await std::move(*task);
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, and a failure may lead to awaiting
        // load() below, so the exception is carried out of it.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao excluir"), failure));
        // A lost answer may have removed it: the list read again shows which.
        if (!isOutcomeUnknown(failure)) {
            // The failure is certain here, so the draft is still there and the list needs no
            // reload; the page just becomes usable again.
            setBusy(false);
            co_return;
        }
    } else {
        AppNotice::info(this, QStringLiteral("Rascunho excluído."));
    }
    // Runs while still busy, so the refresh and header buttons stay disabled until the list no
    // longer shows the deleted draft.
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
    if (self)
        self->setBusy(false);
}

} // namespace oravela

#include "moc_patient_contracts_panel.cpp"
