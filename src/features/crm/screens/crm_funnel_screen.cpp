/*
 * Puts the lead funnel's page together: header, board, and the loading, error and empty states.
 * CrmFunnelState holds the data, and its changed signal leads to redraw(), which reads everything
 * shown from it. Input goes the other way: a dropped card goes to the state's moveLead(), and a
 * click goes through activate() to CrmFunnelActions, whose flows reload the same state. A change
 * of the signed-in user redraws as well, because masking depends on that user's permissions.
 */
#include "features/crm/screens/crm_funnel_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/utils/color_text.h"
#include "core/utils/money_text.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_funnel_state.h"
#include "features/crm/screens/crm_funnel_actions.h"
#include "features/crm/screens/crm_stage_restore.h"
#include "features/crm/widgets/crm_funnel_stages_dialog.h"
#include "features/crm/widgets/crm_lead_card_painter.h"

#include <QJsonArray>
#include <QMenu>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

// The actions are built on *m_state, so m_state has to be initialised before m_actions.
CrmFunnelScreen::CrmFunnelScreen(QWidget* parent)
    : QWidget(parent)
    , m_state(new CrmFunnelState(this))
    , m_actions(new CrmFunnelActions(this, *m_state))
    , m_painter(std::make_shared<CrmLeadCardPainter>())
{
    setObjectName(QStringLiteral("crmFunnelScreen"));
    // The widgets come first because redraw() uses them without null tests, then the connections,
    // and the load last so that none of its signals is missed.
    build();
    connect(m_state, &CrmFunnelState::changed, this, &CrmFunnelScreen::redraw);
    connect(
        m_state, &CrmFunnelState::moveFailed, this, [this](const QString& notice) { AppNotice::info(this, notice); });
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &CrmFunnelScreen::redraw);
    m_state->load();
}

CrmFunnelScreen::~CrmFunnelScreen() = default;

void CrmFunnelScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    m_scaffold->setScrollable(false);
    m_scaffold->setErrorMessage(QStringLiteral("Não foi possível carregar o funil."));
    auto* empty = new EmptyState(QStringLiteral("Nenhum estágio configurado"),
        QStringLiteral("Seu funil padrão será criado automaticamente. Atualize a página ou restaure o padrão."));
    empty->setIconName(QStringLiteral("view_column"));
    auto* refresh = new AppCreateButton(QStringLiteral("Atualizar"), AppIconKind::refresh);
    refresh->setObjectName(QStringLiteral("crmFunnelEmptyRefresh"));
    connect(refresh, &AppCreateButton::clicked, m_state, &CrmFunnelState::load);
    m_emptyRefresh = refresh;
    empty->setAction(refresh);
    m_scaffold->setEmptyState(empty);
    connect(m_scaffold, &PageScaffold::retryRequested, m_state, &CrmFunnelState::load);
    // The board shares this painter with the page, so the masking set in redraw() applies to the
    // cards it paints, and openMenu() measures with the same layout.
    m_board = new BoardView(m_painter);
    m_board->setEmptyColumnText(QStringLiteral("Sem leads"));
    m_board->setDropColumnText(QStringLiteral("Soltar aqui"));
    m_board->setObjectName(QStringLiteral("crmFunnelBoard"));
    m_board->setHeaderFactory([this](const BoardColumnData& column, int) { return columnHeader(column); });
    connect(m_board, &BoardView::cardActivated, this, &CrmFunnelScreen::activate);
    connect(m_board, &BoardView::cardDropped, this, [this](const QJsonObject& card, const QString& to, int) {
        // The service takes a moved lead at the end of its new stage, wherever it was let go.
        const int position = boardStoredCardCount(m_state->stages(), to, crmFunnelBoardKeys());
        // The place where the card was let go is ignored. The position is the count of leads
        // stored in the target stage, so with three there, 3 is sent. A failed move comes back
        // through moveFailed as a notice.
        m_state->moveLead(card, to, position);
    });
    m_scaffold->setContent(m_board);
    // Has to stay last: it touches the count badge, both refresh buttons and the board, all
    // created above.
    redraw();
}

QWidget* CrmFunnelScreen::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("CRM — Funil"));
    m_header->setSubtitle(QStringLiteral("Arraste os cards para mover entre estágios"));
    // The zero is only a start; redraw() writes the real count.
    m_count = new CountBadge(0, QStringLiteral("lead"), QStringLiteral("leads"), BadgeTone::sage);
    m_count->setObjectName(QStringLiteral("crmFunnelCount"));
    auto* stages = new AppIconButton(AppIconKind::viewColumnFilled, QStringLiteral("Estágios"));
    stages->setIconName(QStringLiteral("view_column"));
    stages->setObjectName(QStringLiteral("crmFunnelStages"));
    connect(stages, &AppIconButton::clicked, this, [this] {
        // The dialog only reports that a restore was asked for. The restore itself runs here once
        // the dialog has ended, so it belongs to the page and not to the dialog.
        whileAlive(this, showCrmFunnelStagesDialog(this, *m_state, m_restoring), [this](bool restore) {
            if (restore)
                restoreDefaultStages();
        });
    });
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("crmFunnelRefresh"));
    connect(refresh, &AppIconButton::clicked, m_state, &CrmFunnelState::load);
    m_refresh = refresh;
    m_header->setActions({ m_count, stages, refresh });
    return m_header;
}

void CrmFunnelScreen::redraw()
{
    switch (m_state->view()) {
    case CrmFunnelState::View::loading:
        m_scaffold->setStatus(PageStatus::loading);
        break;
    case CrmFunnelState::View::error:
        m_scaffold->setStatus(PageStatus::error);
        break;
    case CrmFunnelState::View::empty:
        m_scaffold->setStatus(PageStatus::empty);
        break;
    case CrmFunnelState::View::board:
        m_scaffold->setStatus(PageStatus::data);
        break;
    }
    const int total = m_state->totalLeadCount();
    m_count->setLabel(CountBadge::countLabel(total, QStringLiteral("lead"), QStringLiteral("leads")));
    // Both refresh buttons rest while a load is running, so clicking them cannot start a second
    // one.
    m_refresh->setEnabled(!m_state->isLoading());
    m_emptyRefresh->setEnabled(!m_state->isLoading());
    // Masks unless the user has the permission. Done before setColumns(), so the cards are handed
    // over with the painter already set for the present user.
    m_painter->setMasked(
        !hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("patients.view_sensitive_data")));
    // In the other views the board is not touched and keeps its last columns behind the status
    // shown.
    if (m_state->view() == CrmFunnelState::View::board)
        m_board->setColumns(m_state->columns());
}

QWidget* CrmFunnelScreen::columnHeader(const BoardColumnData& column)
{
    const QJsonObject& stage = column.column;
    const QString stageId = column.id();
    const QString name = readText(stage, u"name");
    // The badge counts the stage's stored cards, taken from storedCardIds.
    auto* header = new BoardColumnHeader(name, tryParseHexColor(readOptionalText(stage, u"color")),
        int(column.storedCardIds.size()), BoardColumnHeaderLook { .dotSize = 12, .countAsBadge = true });
    auto* add = new AppIconButton(AppIconKind::add, QStringLiteral("Novo lead"), nullptr, 20, 32);
    add->setObjectName(QStringLiteral("crmFunnelNewLead"));
    // Captures copies of the id and name, because the column passed in need not outlive this call
    // while the button does.
    connect(add, &AppIconButton::clicked, this, [this, stageId, name] { m_actions->createLead(stageId, name); });
    header->setTrailing({ add });
    const std::optional<qint64> sum = crmValueCents(stage.value(u"value_sum"));
    // A missing, unreadable, zero or negative sum leaves the note empty, so a stage without value
    // shows no amount.
    header->setNote(sum && *sum > 0 ? formatCents(*sum) : QString());
    return header;
}

// The "more" part is handled here because its menu needs the card's place on the screen;
// everything else needs only the lead.
void CrmFunnelScreen::activate(const QJsonObject& card, const QString& columnId, const QString& part)
{
    if (part == crmLeadCardPart::more) {
        openMenu(card, columnId);
        return;
    }
    m_actions->act(card, part);
}

void CrmFunnelScreen::openMenu(const QJsonObject& card, const QString& columnId)
{
    BoardCardList* list = m_board->cardList(columnId);
    if (!list)
        return;
    const QString cardId = crmLeadId(card);
    // The row is found by the lead's id, since the click brings the card's data and not its
    // position.
    const QRect cardRect = list->cardRectAt(list->cardModel()->rowOf(cardId));
    const QRect part = m_painter->partRect(card, cardRect.size(), crmLeadCardPart::more, list->font());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("crmLeadCardMenu"));
    // popup() returns at once, so the menu cannot live on the stack. It deletes itself on closing;
    // otherwise each opening would leave one more child on the page.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<BoardCardMenuEntry> entries = m_painter->menuEntries(card);
    for (const BoardCardMenuEntry& entry : entries) {
        if (entry.dividerBefore)
            menu->addSeparator();
        // The lead and the part are copied into the action, which fires after this method has
        // returned and the loop's entry is gone.
        menu->addAction(entry.icon, plainButtonText(entry.label), this,
            [this, card, part = entry.part] { m_actions->act(card, part); });
    }
    // The part's rectangle is relative to the card, and the card's to the list's viewport. A card
    // at (8, 100) whose part has its bottom left at (200, 30) opens the menu at (208, 130) in the
    // viewport, then mapped to the screen.
    menu->popup(list->viewport()->mapToGlobal(cardRect.topLeft() + part.bottomLeft()));
}

void CrmFunnelScreen::restoreDefaultStages()
{
    if (m_restoring)
        return;
    // Set before the request starts and cleared on both the success and the error path. Left set
    // after an error, it would make every later restore return at the check above.
    m_restoring = true;
    whileAlive(
        this, restoreCrmDefaultStages(this),
        [this](bool restored) {
            m_restoring = false;
            // Without a restore the stages are unchanged, so the board is not read again.
            if (restored)
                m_state->load();
        },
        [this](std::exception_ptr error) {
            m_restoring = false;
            reportUnexpectedError(error);
        });
}

} // namespace oravela

#include "moc_crm_funnel_screen.cpp"
