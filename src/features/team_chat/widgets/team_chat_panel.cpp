/*
 * Shows the team chat's conversations and settings as two tabs under a title bar. The conversation
 * tab is itself a stack of list, spinner and failure message; follow() rebuilds the list's model
 * and picks among the three when the conversations controller signals a change. Clicks and keys go
 * the other way: activateRow() asks the controller to open a conversation, and createGroup() opens
 * the group dialog. Two flags hold back a second request while one is pending.
 */
#include "features/team_chat/widgets/team_chat_panel.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/widgets/team_chat_group_dialogs.h"
#include "features/team_chat/widgets/team_chat_notification_settings_tab.h"
#include "features/team_chat/widgets/team_chat_panel_delegate.h"
#include "features/team_chat/widgets/team_chat_panel_model.h"
#include "features/team_chat/widgets/team_chat_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The title's stretch takes the spare width and pushes the close button to the right edge. Closing
// is asked of the controller; nothing here hides the panel itself.
QWidget* teamChatPanelHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 8, 8);
    auto* icon = new QLabel(header);
    icon->setPixmap(iconPixmap(u"forum", currentAccent().primary, 22));
    row->addWidget(icon);
    row->addSpacing(8);
    auto* title = new QLabel(QStringLiteral("Chat da equipe"), header);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("title"));
    row->addWidget(title, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), header, 20, 32);
    QObject::connect(
        close, &AppIconButton::clicked, header, [] { readProvider(teamChatConversationsProvider).close(); });
    row->addWidget(close);
    return header;
}

} // namespace

TeamChatPanel::TeamChatPanel(QWidget* parent)
    : QWidget(parent)
    , m_model(new TeamChatPanelModel(readProvider(teamChatConversationsProvider), this))
{
    setObjectName(QStringLiteral("teamChatPanel"));
    QVBoxLayout* column = teamChatSheetColumn(this);
    column->addWidget(teamChatPanelHeader(this));
    column->addWidget(new DividerLine(this));
    m_tabs
        = new AppTabBar({ AppTab { QStringLiteral("Conversas") }, AppTab { QStringLiteral("Configurações") } }, this);
    column->addWidget(m_tabs);
    auto* pages = new QWidget(this);
    m_pages = new QStackedLayout(pages);
    column->addWidget(pages, 1);
    auto* body = new QWidget(pages);
    m_pages->addWidget(body);
    m_settings = new TeamChatNotificationSettingsTab(pages);
    m_pages->addWidget(m_settings);
    // The tab's index is used as the page's index, so pages must be added in the order of the
    // tabs: 0 conversations, 1 settings.
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedLayout::setCurrentIndex);
    m_stack = new QStackedLayout(body);

    m_list = new QListView(body);
    m_list->setObjectName(QStringLiteral("teamChatPanelList"));
    m_list->setModel(m_model);
    auto* delegate = new TeamChatPanelDelegate(*m_model, m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &TeamChatPanelDelegate::actionClicked, this, &TeamChatPanel::createGroup);
    m_list->installEventFilter(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The delegate gives lines of 56, 32 and 9 px, so the view must not take one row's height for
    // all.
    m_list->setUniformItemSizes(false);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    m_stack->addWidget(m_list);

    auto* loading = new QWidget(body);
    auto* loadingColumn = new QVBoxLayout(loading);
    m_spinner = new BusySpinner(28, currentAccent().primary, loading);
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    // Must be added second, after the list: follow() shows the spinner by index 1.
    m_stack->addWidget(loading);

    m_failure = new QWidget(body);
    auto* failureColumn = new QVBoxLayout(m_failure);
    failureColumn->addStretch();
    m_error = new QLabel(m_failure);
    // The controller's message is shown as it stands, with no tag in it read as rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    failureColumn->addWidget(m_error);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_failure);
    connect(retry, &QPushButton::clicked, this, [] { readProvider(teamChatConversationsProvider).refresh(); });
    failureColumn->addWidget(retry, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    m_stack->addWidget(m_failure);

    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this, &TeamChatPanel::follow);
    // The signal only tells of later changes, so the present state is drawn here, last, once the
    // list, stack and error label exist.
    follow();
}

void TeamChatPanel::follow()
{
    const TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    // A refresh that changed a line resets the list: the keyboard stays on the entry it was on.
    const QModelIndex current = m_list->currentIndex();
    // A copy of the row, not a reference: rebuild() may replace the rows.
    const std::optional<TeamChatPanelRow> was
        = current.isValid() ? std::optional(m_model->rowAt(current.row())) : std::nullopt;
    m_model->rebuild();
    // A reset leaves the list without a current row; unchanged lines keep theirs and skip this.
    // With the general room and one group, the first contact is row 6; when a second group
    // arrives, rowOf() finds it at row 7. An entry that is gone leaves no current row.
    if (was && !m_list->currentIndex().isValid()) {
        if (const std::optional<int> row = m_model->rowOf(*was))
            m_list->setCurrentIndex(m_model->index(*row));
    }
    // Spinner and failure replace the list only while there is no conversation to show, so a
    // refresh over existing ones leaves them up. Loading is tested first, so it wins over an error
    // that is still set.
    if (conversations.conversations().isEmpty() && conversations.loading()) {
        m_stack->setCurrentIndex(1);
    } else if (conversations.conversations().isEmpty() && conversations.error()) {
        m_error->setText(*conversations.error());
        m_stack->setCurrentWidget(m_failure);
    } else {
        m_stack->setCurrentWidget(m_list);
    }
}

// True means that a row was found, even when its opening is held back or fails later.
bool TeamChatPanel::activate(const QString& title)
{
    const std::optional<int> row = m_model->rowTitled(title);
    if (row)
        activateRow(*row);
    return row.has_value();
}

void TeamChatPanel::activateRow(int row)
{
    const TeamChatPanelRow& line = m_model->rowAt(row);
    TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    // A section's action answers a click on itself (the delegate) or a key on its row (eventFilter).
    if (line.kind == TeamChatPanelRow::Kind::conversation) {
        conversations.openConversation(line.conversationId);
    } else if (line.kind == TeamChatPanelRow::Kind::member) {
        if (m_openingDirect)
            return;
        // Set before the call: were the result to arrive at once, setting it afterwards would
        // leave it on and drop later clicks.
        m_openingDirect = true;
        whileAlive(this, conversations.openDirect(line.memberId), [this](std::optional<QString> opened) {
            m_openingDirect = false;
            if (!opened)
                AppNotice::info(this, QStringLiteral("Não foi possível abrir a conversa."));
        });
    }
}

void TeamChatPanel::createGroup()
{
    if (m_creatingGroup)
        return;
    m_creatingGroup = true;
    // Either outcome clears the flag, or a failed dialog would block the next one. The dialog's
    // result is not used here; the lines change only through follow().
    whileAlive(
        this, showCreateGroupDialog(this), [this](std::optional<QString>) { m_creatingGroup = false; },
        [this](std::exception_ptr) { m_creatingGroup = false; });
}

bool TeamChatPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        const QModelIndex current = m_list->currentIndex();
        const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        // Only a section with an action takes the key here, and returning true keeps it from the
        // list. On other rows Enter goes on to the list, whose activated signal leads to
        // activateRow().
        if (press && current.isValid() && !m_model->rowAt(current.row()).action.isEmpty()) {
            createGroup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela
#include "moc_team_chat_panel.cpp"
