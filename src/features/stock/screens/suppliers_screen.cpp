/*
 * Shows the suppliers as a searchable card list and keeps the page in step with one load state.
 * The constructor builds header, body and empty state, then starts the first load; each load ends
 * in a redraw, which works out the header actions, page status, cards and no-match text from that
 * state and the search text. Nothing here edits the held list: the form, details and deletion
 * dialogs lead to another load instead. The initial supplier is opened once, after the first load
 * has been drawn.
 */
#include "features/stock/screens/suppliers_screen.h"

#include "core/api/request_owner.h"
#include "core/api/supplier/supplier_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "features/stock/models/supplier_display.h"
#include "features/stock/supplier_details.h"
#include "features/stock/supplier_form.h"
#include "features/stock/widgets/supplier_rows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

SuppliersScreen::SuppliersScreen(std::optional<QString> supplier, QWidget* parent)
    : QWidget(parent)
    , m_initialSupplier(std::move(supplier))
{
    setObjectName(QStringLiteral("suppliersScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("suppliersScaffold"));
    layout->addWidget(m_scaffold);
    // Header and body must be in place before load() below: it redraws at once, and that uses the
    // search field, the cards, the no-match label and the scaffold's header.
    m_scaffold->setHeader(buildHeader());
    m_scaffold->setScrollable(false);
    m_scaffold->setContent(buildBody());
    auto* empty = new EmptyState(QStringLiteral("Nenhum fornecedor cadastrado"),
        QStringLiteral("Cadastre fornecedores para vinculá-los aos itens de estoque."));
    empty->setIconName(QStringLiteral("local_shipping"));
    auto* create = new AppCreateButton(QStringLiteral("Cadastrar fornecedor"), AppIconKind::add);
    connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
    empty->setAction(create);
    m_scaffold->setEmptyState(empty);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &SuppliersScreen::load);
    load();
}

QWidget* SuppliersScreen::buildHeader()
{
    auto* header = new PageHeader(QStringLiteral("Fornecedores"));
    header->setSubtitle(QStringLiteral("Cadastro de fornecedores usados no estoque e em compras."));
    return header;
}

// Builds a fresh set of header buttons around the new count. m_refresh has to be reassigned with
// each set, because redraw() enables or disables it right after.
void SuppliersScreen::rebuildActions(int total)
{
    m_shownTotal = total;
    auto* count = new CountBadge(total, QStringLiteral("fornecedor"), QStringLiteral("fornecedores"), BadgeTone::sage);
    count->setObjectName(QStringLiteral("suppliersCount"));
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para o estoque"));
    connect(back, &QAbstractButton::clicked, this, &SuppliersScreen::goBack);
    auto* create = new AppCreateButton(QStringLiteral("Novo fornecedor"), AppIconKind::add);
    create->setObjectName(QStringLiteral("suppliersCreate"));
    connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt); });
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &QAbstractButton::clicked, this, &SuppliersScreen::load);
    // The cast holds because the constructor gave the scaffold buildHeader()'s PageHeader; another
    // header type there would break it.
    static_cast<PageHeader*>(m_scaffold->header())->setActions({ count, back, create, m_refresh });
}

QWidget* SuppliersScreen::buildBody()
{
    auto* body = new QWidget;
    body->setMaximumWidth(1600);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("suppliersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar por nome, documento ou e-mail"));
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &SuppliersScreen::redraw);
    column->addWidget(m_search);

    RecordCardContent content = supplierCardContent(true, true);
    // Put first so that it leads the card's actions. Its key is what the handler below compares
    // with; a key matching none of the three does nothing.
    content.actions.prepend(
        RecordAction { QStringLiteral("details"), QStringLiteral("receipt"), QStringLiteral("Compras e anexos") });
    content.actionsInMenu = true;
    m_cards = new DataCardList(content, body);
    m_cards->setObjectName(QStringLiteral("suppliersCards"));
    m_cards->setShowActions(true);
    connect(m_cards, &DataCardList::cardActivated, this, &SuppliersScreen::openDetails);
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& supplier, const QString& key) {
        if (key == u"details")
            openDetails(supplier);
        else if (key == u"edit")
            openForm(supplier);
        else if (key == u"delete")
            remove(supplier);
    });
    // The list scrolls itself: grown to every card inside the page's scroll, thousands of suppliers painted
    // for seconds.
    column->addWidget(m_cards, 1);

    m_noMatch = new QLabel(body);
    m_noMatch->setObjectName(QStringLiteral("suppliersNoMatch"));
    // The label repeats what was typed in the search, so plain text keeps typed tags from being
    // read as formatting.
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noMatch);
    column->addStretch(0);
    return body;
}

void SuppliersScreen::load()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(supplierApiProvider).getSuppliers(),
        [this](std::exception_ptr error) { loaded(error); });
    redraw();
}

void SuppliersScreen::loaded(std::exception_ptr)
{
    redraw();
    // The flag is set before the details open: closing them loads again, and that load comes back
    // here and must not open them a second time.
    if (!m_firstLoadDone) {
        m_firstLoadDone = true;
        openInitialSupplier();
    }
}

JsonList SuppliersScreen::filtered() const
{
    return m_state.hasValue() ? filterSuppliers(*m_state.value(), m_search->text()) : JsonList();
}

void SuppliersScreen::redraw()
{
    const int total = m_state.hasValue() ? int(m_state.value()->size()) : 0;
    // m_shownTotal starts at -1, so the first redraw, with total 0, builds the actions and sets
    // m_refresh before the next line uses it. Later, 12 suppliers becoming 11 rebuilds them, while
    // typing in the search keeps the total and leaves the buttons alone.
    if (total != m_shownTotal)
        rebuildActions(total);
    // Off only while loading with nothing held; a reload over a list already held leaves it
    // pressable.
    m_refresh->setEnabled(m_state.status() != LoadStatus::loading || m_state.hasValue());
    // A failed reload shows the error with its retry even over a list still held.
    m_scaffold->setStatus(
        m_state.status() == LoadStatus::failed ? PageStatus::error : pageStatusOf(m_state, total == 0));
    // With 12 suppliers and a search that fits none, the cards hide and the label shows. With no
    // suppliers at all both hide, and the page status is told the list is empty.
    const JsonList shown = filtered();
    m_cards->setRecords(shown);
    m_cards->setVisible(!shown.isEmpty());
    m_noMatch->setText(QStringLiteral("Nenhum fornecedor para \"%1\".").arg(m_search->text()));
    m_noMatch->setVisible(shown.isEmpty() && total > 0);
}

void SuppliersScreen::goBack()
{
    AppRouter& router = readProvider(appRouterProvider);
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/estoque"));
}

void SuppliersScreen::openInitialSupplier()
{
    // The state is checked before it is dereferenced, as a first load that failed may hold no
    // list. An id found in no record also opens nothing.
    if (!m_initialSupplier || m_initialSupplier->isEmpty() || !m_state.hasValue())
        return;
    if (const std::optional<QJsonObject> supplier = recordWithId(*m_state.value(), m_initialSupplier))
        openDetails(*supplier);
}

void SuppliersScreen::openForm(const std::optional<QJsonObject>& supplier)
{
    whileAlive(this, showSupplierFormDialog(this, supplier), [this](const SupplierFormEnd& end) {
        if (end.changed())
            load();
    });
}

void SuppliersScreen::openDetails(const QJsonObject& supplier)
{
    // The callback gets no result to judge by, so the list is loaded again each time, unlike after
    // the form, which reloads only when something changed.
    whileAlive(this, showSupplierDetailsDialog(this, supplier), [this] { load(); });
}

void SuppliersScreen::remove(const QJsonObject& supplier)
{
    deleteSupplierOnce(this, m_removing, supplier, [this](SupplierRemoval removal) {
        if (removal != SupplierRemoval::kept)
            load();
    });
}

} // namespace oravela

#include "moc_suppliers_screen.cpp"
