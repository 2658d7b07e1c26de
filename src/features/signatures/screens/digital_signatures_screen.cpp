/*
 * Shows the signature requests as a list under a search and status filter, with a menu on each row
 * to open, copy or delete. Whatever may change the list (a filter, a refresh, another unit, the
 * shared refresh notifier, a deletion) goes through load(), which asks the service again and
 * leaves the answer in m_state. redraw() then derives the header count, the page status, the empty
 * text and the rows from m_state, so they can't drift apart. Row actions reach act() as a key and
 * the row's record.
 */
#include "features/signatures/screens/digital_signatures_screen.h"

#include "core/api/request_owner.h"
#include "core/api/signature/signature_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/unit_scope.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/signatures/models/digital_signatures_refresh.h"
#include "features/signatures/models/signature_records.h"
#include "features/signatures/widgets/signature_filter_bar.h"
#include "features/signatures/widgets/signature_links.h"
#include "features/signatures/widgets/signature_tones.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// An id that can't be read gives an empty string, which deleteRequest() takes as nothing to
// delete.
QString signatureIdOf(const QJsonObject& request) { return jsonIdAsString(request.value(u"id")).value_or(QString()); }

RecordCardContent signatureListCard()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject& request, int) {
        return signatureToneColor(signatureTone(request.value(u"status"), true));
    };
    // Compared as JSON values: a missing status, or one that is not the text "signed", gets the
    // pending icon.
    content.icon = [](const QJsonObject& request) {
        return request.value(u"status") == QJsonValue(QStringLiteral("signed")) ? QStringLiteral("check_circle")
                                                                                : QStringLiteral("pending");
    };
    // The icon itself in the status colour.
    content.tintedCircle = true;
    content.title = [](const QJsonObject& request) { return readText(request, u"title"); };
    content.subtitle
        = [](const QJsonObject& request) { return signatureListSubtitle(request, readProvider(clinicClockProvider)); };
    // act() compares with these same keys, so a key renamed in one place alone leaves its action
    // doing nothing. Copy is offered with a non-empty sign_url, delete when signatureDeletable
    // accepts the record.
    content.actions = { RecordAction { QStringLiteral("open"), QStringLiteral("open_in_new"), QStringLiteral("Abrir") },
        RecordAction { QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copiar link"), false,
            [](const QJsonObject& request) { return !readText(request, u"sign_url").isEmpty(); } },
        RecordAction {
            QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true, signatureDeletable } };
    // One menu of the row's actions, and the rows of one list.
    content.actionsInMenu = true;
    content.joinedRows = true;
    return content;
}

} // namespace

DigitalSignaturesScreen::DigitalSignaturesScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("digitalSignaturesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    m_filters = new SignatureFilterBar;
    connect(m_filters, &SignatureFilterBar::filtersChanged, this, &DigitalSignaturesScreen::load);
    m_scaffold->setToolbar(m_filters);
    m_list = new DataCardList(signatureListCard());
    m_list->setObjectName(QStringLiteral("digitalSignaturesList"));
    m_list->setFitsContent(true);
    m_list->setShowActions(true);
    // Pressing a row does what "open" in its menu does, through the same act().
    connect(m_list, &DataCardList::cardActivated, this,
        [this](const QJsonObject& request) { act(request, QStringLiteral("open")); });
    connect(m_list, &DataCardList::actionTriggered, this, &DigitalSignaturesScreen::act);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_list);
    // The task ends at once instead of waiting for the answer; how the load goes is shown through
    // m_state and redraw().
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &DigitalSignaturesScreen::load);
    connect(&readProvider(digitalSignaturesRefreshProvider), &Notifier::changed, this, &DigitalSignaturesScreen::load);
    new UnitScopeListener(this, [this] { load(); });
    // Last, because load() reads m_filters and redraw() writes to the scaffold, the filters and
    // the list: all three must exist by now.
    load();
}

DigitalSignaturesScreen::~DigitalSignaturesScreen() = default;

QWidget* DigitalSignaturesScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Assinaturas Digitais"));
    header->setSubtitle(unitScopePageSubtitle(QStringLiteral("Gerencie documentos para assinatura eletrônica")));
    return header;
}

void DigitalSignaturesScreen::load()
{
    // A QCoro task starts running when it is made, so it has to be made inside the guard's scope
    // for the request to start under this owner. The optional carries it out of that scope.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        const QString search = m_filters->search();
        // An empty search is passed as no search at all, not as an empty term.
        task.emplace(
            readProvider(signatureApiProvider)
                .getDigitalSignatures(search.isEmpty() ? std::nullopt : std::optional(search), m_filters->status()));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr) { redraw(); });
    // Drawn now as well as on completion, so the page reflects the started load without waiting
    // for the answer.
    redraw();
}

void DigitalSignaturesScreen::redraw()
{
    // Rows still held while another load runs, or after it failed, count as shown; with no value
    // yet the list is empty.
    const JsonList shown = m_state.hasValue() ? signaturesNewestFirst(*m_state.value()) : JsonList {};
    // The count starts at -1, so even a first drawing with 0 rows differs and builds the header
    // actions. m_refresh is null until then, which is why this comes before it is used below.
    // Later, 3 rows after 3 rows leaves the buttons alone, and 2 after 3 builds them again with a
    // new badge.
    if (int(shown.size()) != m_shownCount) {
        m_shownCount = int(shown.size());
        rebuildHeaderActions();
    }
    m_refresh->setEnabled(!m_state.isLoading());
    m_filters->setHasActiveFilters(m_filters->hasActiveFilters());
    // An empty list under a filter suggests changing the filter; without one it points to creating
    // the first request.
    auto* empty = m_filters->hasActiveFilters()
        ? new EmptyState(QStringLiteral("Nenhuma assinatura encontrada"), QStringLiteral("Ajuste a busca ou o status."))
        : new EmptyState(QStringLiteral("Nenhuma assinatura ainda"),
            QStringLiteral("Use \"Nova assinatura\" para criar a primeira."));
    empty->setIcon(AppIconKind::draw);
    m_scaffold->setEmptyState(empty);
    // A failure says so; the rows held come back with the next load that works.
    if (m_state.status() == LoadStatus::failed) {
        m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar as assinaturas."));
        m_scaffold->setStatus(PageStatus::error);
    } else {
        m_scaffold->setStatus(pageStatusOf(m_state, shown.isEmpty()));
    }
    m_list->setRecords(shown);
}

void DigitalSignaturesScreen::rebuildHeaderActions()
{
    auto* count
        = new CountBadge(m_shownCount, QStringLiteral("assinatura"), QStringLiteral("assinaturas"), BadgeTone::sage);
    auto* create = new AppCreateButton(QStringLiteral("Nova assinatura"), AppIconKind::add);
    create->setObjectName(QStringLiteral("digitalSignaturesCreate"));
    connect(create, &AppCreateButton::clicked, this,
        [this] { emit navigationRequested(QStringLiteral("/assinaturas/novo")); });
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("digitalSignaturesRefresh"));
    connect(refresh, &AppIconButton::clicked, this, &DigitalSignaturesScreen::load);
    // The earlier button is replaced along with the other actions, so m_refresh must move to the
    // new one before redraw() enables or disables it.
    m_refresh = refresh;
    // The cast relies on buildHeader() having made the scaffold's header a PageHeader; another
    // header type there would break it.
    static_cast<PageHeader*>(m_scaffold->header())->setActions({ count, create, refresh });
}

void DigitalSignaturesScreen::act(const QJsonObject& request, const QString& key)
{
    // The id is encoded so that it stays one segment of the path: an id of 42 opens
    // /assinaturas/42.
    if (key == u"open")
        emit navigationRequested(QStringLiteral("/assinaturas/") + encodePathSegment(signatureIdOf(request)));
    else if (key == u"copy")
        copySignatureLink(this, readText(request, u"sign_url"));
    else if (key == u"delete" && signatureDeletable(request))
        deleteRequest(request);
}

void DigitalSignaturesScreen::deleteRequest(const QJsonObject& request)
{
    const QString id = signatureIdOf(request);
    if (id.isEmpty())
        return;
    const ConfirmOptions question { QStringLiteral("Excluir assinatura"),
        QStringLiteral("Deseja excluir \"%1\"?").arg(readText(request, u"title")), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    // The write runs after the user has answered, when the request reference may be gone, so the
    // lambdas capture the id by value. m_deleting is handed over with the id to keep a second
    // press from starting another deletion. A failure with an error shows a notice and leaves the
    // rows as they are.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(signatureApiProvider).deleteDigitalSignature(id); },
            [this] {
                AppNotice::info(this, QStringLiteral("Assinatura excluída."));
                load();
            },
            [this](std::exception_ptr error) {
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir assinatura"), error));
            },
            [this] { load(); } });
}

} // namespace oravela

#include "moc_digital_signatures_screen.cpp"
