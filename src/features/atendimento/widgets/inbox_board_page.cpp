/*
 * Shows the inbox's conversations as a board of stages and turns clicks, drops and menu choices
 * into state writes or signals. What is drawn comes from InboxState: conversationsChanged rebuilds
 * the columns through redrawBoard, which ends in redraw, while changed runs redraw alone for the
 * buttons, the count and the visible face. Card actions from the board and from the card's menu
 * meet in runCardAction as text parts. Moves and priorities go to the state's board; opening and
 * editing notes leave as signals.
 */
#include "features/atendimento/widgets/inbox_board_page.h"

#include "core/theme/app_colors.h"
#include "core/utils/board_order.h"
#include "core/utils/color_text.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/color/color_dot_pixmap.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_header.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/atendimento/widgets/inbox_card_painter.h"
#include "features/atendimento/widgets/inbox_view_switch.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// These values are the page numbers of m_body: the constructor inserts the faces in this order and
// redraw selects them by the same names, so a new face needs its place in both.
enum InboxBoardFace { boardLoading, boardError, boardEmpty, boardCards };

constexpr int inboxBoardColumnWidth = 320;

// A stage whose colour does not parse gets one fixed fallback, so its column header and its dot in
// the move menu still agree.
QColor inboxStageColor(const QJsonObject& stage)
{
    const QColor color = parseHexColor(readOptionalText(stage, u"color"));
    return color.isValid() ? color : QColor(0x63, 0x66, 0xF1);
}

// A stage's 12-px dot in its colour, for the move menu.
QIcon inboxStageDot(const QColor& color) { return QIcon(colorDotPixmap(color, 12, qApp->devicePixelRatio())); }

} // namespace

InboxBoardPage::InboxBoardPage(InboxState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("inboxBoardPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    m_filtersSlot = new QVBoxLayout;
    m_filtersSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_filtersSlot);
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_body->insertWidget(boardLoading, loading);
    // Made without a text: redraw sets the message just before it shows this face.
    m_error = new ErrorState(QString(), m_body);
    m_error->setObjectName(QStringLiteral("inboxBoardError"));
    // Stage and conversation failures share this face, so a retry loads both rather than asking
    // which one failed.
    connect(m_error, &ErrorState::retryRequested, &m_state, [this] {
        m_state.board().loadStages();
        m_state.list().load();
    });
    m_body->insertWidget(boardError, m_error);
    auto* empty = new QWidget(m_body);
    m_emptySlot = new QVBoxLayout(empty);
    m_emptySlot->setContentsMargins(0, 0, 0, 0);
    m_body->insertWidget(boardEmpty, empty);
    m_painter = std::make_shared<InboxCardPainter>();
    m_board = new BoardView(m_painter, m_body);
    m_board->setObjectName(QStringLiteral("inboxBoard"));
    m_board->setColumnWidth(inboxBoardColumnWidth);
    m_board->setEmptyColumnText(QStringLiteral("Sem conversas"));
    m_board->setDropColumnText(QStringLiteral("Soltar aqui"));
    // The column's record is the stage itself, as redrawBoard stores it, so the factory reads name
    // and colour there and needs nothing from the page.
    m_board->setHeaderFactory([](const BoardColumnData& column, int) -> QWidget* {
        return new BoardColumnHeader(readText(column.column, u"name"), inboxStageColor(column.column),
            int(column.shownCards.size()), BoardColumnHeaderLook { .dotSize = 12, .countAsBadge = true });
    });
    connect(m_board, &BoardView::cardDropped, &m_state,
        [this](const QJsonObject& card, const QString& stageId, int position) {
            m_state.board().moveCard(inboxIdOf(card), stageId, position);
        });
    connect(m_board, &BoardView::cardActivated, this,
        [this](const QJsonObject& card, const QString&, const QString& part) { runCardAction(card, part); });
    m_body->insertWidget(boardCards, m_board);
    layout->addWidget(m_body, 1);
    connect(&m_state, &InboxState::changed, this, &InboxBoardPage::redraw);
    connect(&m_state, &InboxState::conversationsChanged, this, &InboxBoardPage::redrawBoard);
    // Draws the state as it already is, without waiting for a signal. It must stay last: it
    // reaches the header's buttons, the badge, the stack and the board made above.
    redrawBoard();
}

// The kit's page header: the actions beside the title while it is wide, under it in a strip when narrow.
QWidget* InboxBoardPage::buildHeader()
{
    auto* box = new QWidget(this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 12, 16, 8);
    auto* header = new PageHeader(QStringLiteral("Conversas — Quadro"), box);
    header->setObjectName(QStringLiteral("inboxBoardHeader"));
    header->setSubtitle(QStringLiteral("Arraste os cards para mover entre etapas"));
    m_count = new AppBadge(QString(), BadgeTone::sage, {}, header);
    m_count->setObjectName(QStringLiteral("inboxBoardCount"));
    header->setTrailing(m_count);
    auto* instagram = new AppIconButton(AppIconKind::image, QStringLiteral("Conectar o Instagram"), header);
    instagram->setIconName(QStringLiteral("instagram"));
    instagram->setObjectName(QStringLiteral("inboxInstagramButton"));
    connect(instagram, &AppIconButton::clicked, this, &InboxBoardPage::instagramRequested);
    auto* signature = new AppIconButton(AppIconKind::edit, QStringLiteral("Minha assinatura de e-mail"), header);
    signature->setObjectName(QStringLiteral("inboxSignatureButton"));
    connect(signature, &AppIconButton::clicked, this, &InboxBoardPage::signatureRequested);
    m_stagesButton = new AppIconButton(AppIconKind::viewColumn, QStringLiteral("Etapas"), header);
    m_stagesButton->setObjectName(QStringLiteral("inboxStagesButton"));
    connect(m_stagesButton, &AppIconButton::clicked, this, &InboxBoardPage::stagesRequested);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), header);
    m_refresh->setObjectName(QStringLiteral("inboxBoardRefresh"));
    connect(m_refresh, &AppIconButton::clicked, &m_state, [this] {
        m_state.board().loadStages();
        m_state.list().load();
    });
    header->setActions({ makeInboxViewSwitch(m_state, header), instagram, signature, m_stagesButton, m_refresh });
    boxLayout->addWidget(header);
    return box;
}

void InboxBoardPage::showEmpty(const QString& title, const QString& message)
{
    // redraw can come here at each state change, so an empty state with the same two texts is kept
    // instead of being made again.
    if (m_empty && m_empty->title() == title && m_empty->message() == message)
        return;
    // Deleting a widget also takes it out of its layout, so the slot holds one empty state at a
    // time; on the first call the pointer is null and delete does nothing.
    delete m_empty;
    m_empty = new EmptyState(title, message);
    m_empty->setObjectName(QStringLiteral("inboxBoardEmpty"));
    m_empty->setIconName(QStringLiteral("view_kanban"));
    m_emptySlot->addWidget(m_empty);
}

void InboxBoardPage::redraw()
{
    m_refresh->setEnabled(!m_state.isLoading());
    m_stagesButton->setEnabled(!m_state.board().isLoadingStages());
    m_count->setLabel(CountBadge::countLabel(
        int(m_state.conversations().size()), QStringLiteral("conversa"), QStringLiteral("conversas")));
    const bool noStages = m_state.stages().isEmpty();
    // The order decides which face wins: loading hides an earlier error, an error hides emptiness,
    // and a failed stage load is reported ahead of a failed list. With the stages loaded and the
    // list still loading, for example, the spinner stays.
    if (m_state.isLoading() || m_state.board().isLoadingStages()) {
        m_body->setCurrentIndex(boardLoading);
    } else if (m_state.board().stagesError()) {
        m_error->setMessage(*m_state.board().stagesError());
        m_body->setCurrentIndex(boardError);
    } else if (m_state.list().hasFailed()) {
        // No conversations because none could be read: not an empty board.
        m_error->setMessage(QStringLiteral("Não foi possível carregar as conversas."));
        m_body->setCurrentIndex(boardError);
    } else if (noStages || m_state.conversations().isEmpty()) {
        // Missing stages outrank missing conversations, so with both empty the text is about the
        // stages. Otherwise active filters decide between the two messages.
        showEmpty(noStages ? QStringLiteral("Nenhuma etapa no quadro") : QStringLiteral("Nenhuma conversa"),
            noStages
                ? QStringLiteral("As etapas padrão são criadas automaticamente. Atualize ou crie a primeira etapa.")
                : (m_state.filters().active() ? QStringLiteral("Nenhuma conversa com os filtros atuais.")
                                              : QStringLiteral("As conversas aparecem aqui conforme chegam.")));
        m_body->setCurrentIndex(boardEmpty);
    } else {
        m_body->setCurrentIndex(boardCards);
    }
}

void InboxBoardPage::redrawBoard()
{
    QList<BoardColumnData> columns;
    const JsonList stages = sortedStages(m_state.stages());
    const QList<std::pair<QString, JsonList>> grouped = groupConversationsByStage(stages, m_state.conversations());
    // Stage and group are paired by index, so groupConversationsByStage must answer at most one
    // group per stage, in the sorted order. Pairing with the unsorted stages could put cards under
    // the wrong header.
    for (qsizetype index = 0; index < grouped.size(); ++index) {
        QStringList ids;
        for (const QJsonObject& card : grouped.at(index).second)
            ids.append(inboxIdOf(card));
        columns.append(BoardColumnData { stages.at(index), grouped.at(index).second, ids });
    }
    // The painter gets the stages before the board gets the columns, so the move entries it offers
    // already match those columns when the board takes them.
    m_painter->setStages(stages);
    m_board->setColumns(columns);
    redraw();
}

// Clicks on the board and choices in the card's popup menu both end here. The exact parts are
// tested first, then the prefixed ones; a part that matches none does nothing.
void InboxBoardPage::runCardAction(const QJsonObject& card, const QString& part)
{
    const QString id = inboxIdOf(card);
    // An empty part is a click on the card outside its button, as InboxCardPainter::partAt answers
    // it.
    if (part.isEmpty() || part == inboxCardPart::open) {
        Q_EMIT openRequested(card);
    } else if (part == inboxCardPart::menu) {
        openCardMenu(card);
    } else if (part == inboxCardPart::notes) {
        Q_EMIT notesRequested(card);
    } else if (part.startsWith(inboxCardPart::priorityPrefix)) {
        // The text after the prefix is the value: "priority:normal" loses its 9 leading characters
        // and "normal" is written.
        m_state.board().patchCard(id, QJsonObject { { "priority", part.mid(inboxCardPart::priorityPrefix.size()) } });
    } else if (part.startsWith(inboxCardPart::stagePrefix)) {
        // A menu choice has no drop place, so position 0 is passed; "stage:7" moves the card to
        // stage "7".
        m_state.board().moveCard(id, part.mid(inboxCardPart::stagePrefix.size()), 0);
    }
}

void InboxBoardPage::openCardMenu(const QJsonObject& card)
{
    // On the heap because popup returns at once while the menu is still open; WA_DeleteOnClose
    // frees it afterwards.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("inboxCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The card is captured by value, so an action still has its record even if the state's list is
    // replaced while the menu is open.
    const auto add = [this, menu, card](QMenu* into, const QString& label, const QString& part) {
        QAction* action = into->addAction(plainButtonText(label));
        connect(action, &QAction::triggered, this, [this, card, part] { runCardAction(card, part); });
        return action;
    };
    const QColor ink = appColors().inkSoft;
    add(menu, QStringLiteral("Abrir conversa"), inboxCardPart::open)->setIcon(themedIcon(u"forum", ink));
    QMenu* priorities = menu->addMenu(themedIcon(u"flag", ink), QStringLiteral("Prioridade"));
    const QString current = readText(card, u"priority", QStringLiteral("normal"));
    for (const QString& key : atendimentoPriorityKeys()) {
        QAction* action = add(priorities, atendimentoPriorityLabel(key), inboxCardPart::priorityPrefix + key);
        action->setObjectName(QStringLiteral("inboxPriority-") + key);
        action->setIcon(themedIcon(key == current ? u"radio_button_checked" : u"radio_button_unchecked", ink));
        // A radio mark rather than a tick; a key none of the four is leaves every entry unmarked.
        action->setProperty("current", key == current);
    }
    add(menu, QStringLiteral("Editar notas"), inboxCardPart::notes)->setIcon(themedIcon(u"sticky_note_2", ink));
    QMenu* stages = menu->addMenu(themedIcon(u"move_down", ink), QStringLiteral("Mover para etapa"));
    // An empty optional differs from every id, so a card with no stage id can be sent to any
    // stage; otherwise the card's own stage is the entry left disabled.
    const std::optional<QString> stageId = jsonIdAsString(card.value(u"stage_id"));
    for (const QJsonObject& stage : sortedStages(m_state.stages())) {
        QAction* action = add(stages, readText(stage, u"name"), inboxCardPart::stagePrefix + inboxIdOf(stage));
        action->setIcon(inboxStageDot(inboxStageColor(stage)));
        action->setEnabled(stageId != inboxIdOf(stage));
    }
    menu->popup(QCursor::pos());
}

} // namespace oravela
