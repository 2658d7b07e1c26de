/*
 * Lays out the inbox's list column and keeps it in step with InboxState. User actions go out to
 * the state and its conversation list, or as this widget's signals for the create, signature and
 * Instagram buttons. What is shown comes back through redraw, which sets the chips, buttons and
 * body page from the state, and redrawList, which refills the rows and count and then calls
 * redraw. The width of the column also decides the layout, so each resize fits the title row and
 * redraws.
 */
#include "features/atendimento/widgets/inbox_list_column.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/atendimento/widgets/inbox_adapters.h"
#include "features/atendimento/widgets/inbox_view_switch.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int inboxHeaderSide = 16;
// From this inner width the short "Nova conversa" goes with the tools.
constexpr int inboxHeaderWideFrom = 320;

QVariant inboxOptional(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

// The way back from a chip: null or empty text means no filter, so both reach the list as nullopt.
std::optional<QString> inboxChosen(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
}

QLabel* inboxCentredText(const QString& text, QWidget* parent)
{
    // Plain text keeps the label from reading its words as markup.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

} // namespace

InboxListColumn::InboxListColumn(InboxState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("inboxListColumn"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order matters to restoreFilters: header at 0, filters box at 1, body at 2.
    layout->addWidget(buildHeader());
    m_filtersBox = new QWidget(this);
    auto* filtersRow = new QVBoxLayout(m_filtersBox);
    filtersRow->setContentsMargins(12, 0, 12, 8);
    filtersRow->addWidget(buildFilterBar());
    layout->addWidget(m_filtersBox);
    // redraw picks the first three pages by number: 0 the spinner, 1 the empty text, 2 the list. A
    // page added before them would shift those numbers; the failure page is picked by pointer.
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_body->addWidget(inboxCentredText(QStringLiteral("Nenhuma conversa"), m_body));
    m_list = new ConversationListView(
        inboxConversationListAdapter(), ConversationListLook { appColors().sage600 }, m_body);
    m_list->setObjectName(QStringLiteral("inboxConversationList"));
    connect(m_list, &ConversationListView::conversationChosen, this,
        [this](const QJsonObject& conversation) { m_state.selectConversation(conversation); });
    m_body->addWidget(m_list);
    m_failure = new ErrorState(QStringLiteral("Não foi possível carregar as conversas."), m_body);
    m_failure->setObjectName(QStringLiteral("inboxListError"));
    connect(m_failure, &ErrorState::retryRequested, &m_state.list(), [this] { m_state.list().load(); });
    m_body->addWidget(m_failure);
    layout->addWidget(m_body, 1);
    // A general change redraws chips, buttons and page; new conversations also refill the rows; a
    // new selection only moves the highlight, without rebuilding the list.
    connect(&m_state, &InboxState::changed, this, &InboxListColumn::redraw);
    connect(&m_state, &InboxState::conversationsChanged, this, &InboxListColumn::redrawList);
    connect(&m_state, &InboxState::selectionChanged, this, [this] { m_list->setSelectedId(m_state.selectedId()); });
    // The signals tell only of later changes, so the state as it stands now is drawn by hand.
    redraw();
    redrawList();
}

QWidget* InboxListColumn::buildHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(inboxHeaderSide, 12, inboxHeaderSide, 8);
    column->setSpacing(8);
    // A plain QBoxLayout, since fitTitleRow turns it between a row and a column.
    auto* titleRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_titleRow = titleRow;
    auto* title = new ElidedLabel(QStringLiteral("Conversas"), header);
    title->setObjectName(QStringLiteral("inboxTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setColor(appColors().ink);
    title->setMinimumWidth(40);
    // With an ignored width hint the title gives way down to 40 pixels instead of forcing the
    // column wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(title, 1);
    m_title = title;
    m_viewSwitch = makeInboxViewSwitch(m_state, header);
    titleRow->addWidget(m_viewSwitch, 0, Qt::AlignLeft);
    column->addLayout(titleRow);
    // The count at the start; the tools and the short "Nova conversa" after it, wrapped to the end.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The count stands level with the first line of tools, however many lines they wrap to.
    auto* countBox = new QWidget(header);
    auto* countColumn = new QVBoxLayout(countBox);
    countColumn->setContentsMargins(0, 0, 0, 0);
    m_count = new AppBadge(QString(), BadgeTone::sage, {}, countBox);
    m_count->setObjectName(QStringLiteral("inboxCount"));
    countColumn->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addWidget(countBox, 0, Qt::AlignTop);
    auto* tools = new QWidget(header);
    tools->setObjectName(QStringLiteral("inboxHeaderTools"));
    auto* flow = new FlowLayout(tools, 4, 4, Qt::AlignRight);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* instagram = new AppIconButton(AppIconKind::image, QStringLiteral("Conectar o Instagram"), tools);
    instagram->setIconName(QStringLiteral("instagram"));
    instagram->setObjectName(QStringLiteral("inboxInstagramButton"));
    connect(instagram, &AppIconButton::clicked, this, &InboxListColumn::instagramRequested);
    flow->addWidget(instagram);
    auto* signature = new AppIconButton(AppIconKind::edit, QStringLiteral("Minha assinatura de e-mail"), tools);
    signature->setObjectName(QStringLiteral("inboxSignatureButton"));
    connect(signature, &AppIconButton::clicked, this, &InboxListColumn::signatureRequested);
    flow->addWidget(signature);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), tools);
    m_refresh->setObjectName(QStringLiteral("inboxRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, [this] { m_state.list().load(); });
    flow->addWidget(m_refresh);
    // One tool button's height, with the badge centred in it, is what makes the badge level with
    // the first line. The height is read from m_refresh, so this must come after that button is
    // made.
    countBox->setFixedHeight(m_refresh->sizeHint().height());
    m_compactCreate = new AppCreateButton(
        QStringLiteral("Nova conversa"), AppIconKind::add, AppCreateButtonStyle::primary, true, tools);
    m_compactCreate->setObjectName(QStringLiteral("inboxCreate"));
    connect(m_compactCreate, &AppCreateButton::clicked, this, &InboxListColumn::createRequested);
    flow->addWidget(m_compactCreate);
    row->addWidget(tools, 1);
    column->addLayout(row);
    // On a narrow header the long button takes a row of its own, whole width.
    m_wideCreate = new AppCreateButton(
        QStringLiteral("Nova conversa"), AppIconKind::add, AppCreateButtonStyle::primary, false, header);
    m_wideCreate->setObjectName(QStringLiteral("inboxCreateFull"));
    m_wideCreate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_wideCreate, &AppCreateButton::clicked, this, &InboxListColumn::createRequested);
    column->addWidget(m_wideCreate);
    return header;
}

QWidget* InboxListColumn::buildFilterBar()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Assunto ou paciente"), this);
    m_filterBar->setObjectName(QStringLiteral("inboxFilterBar"));
    // Both search signals of the bar end in the same setSearch.
    connect(m_filterBar, &FilterBar::searchRequested, &m_state.list(), &InboxConversationList::setSearch);
    connect(m_filterBar, &FilterBar::submitted, &m_state.list(), &InboxConversationList::setSearch);
    // The field's text and the list's search are separate, so clearing has to empty both.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state.list().setSearch(QString());
    });
    // Clears the search text here and the filters in the list. The chips are left alone: they take
    // their values from the state's filters in redraw.
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state.list().clearFilters();
    });
    m_status = new AppChipSelect(QStringLiteral("Status"), this);
    // The first option's null value passes through inboxChosen as nullopt, which lifts the status
    // filter.
    m_status->setOptions(
        { { QVariant(), QStringLiteral("Todos os status") }, { QStringLiteral("open"), QStringLiteral("Abertas") },
            { QStringLiteral("closed"), QStringLiteral("Fechadas") } });
    connect(m_status, &AppChipSelect::valueChanged, this,
        [this](const QVariant& value) { m_state.list().setStatusFilter(inboxChosen(value)); });
    m_channel = new AppChipSelect(QStringLiteral("Canal"), this);
    // The null entry comes first, then one entry for each known channel key with its label.
    QList<AppSelectOption> channels { { QVariant(), QStringLiteral("Todos os canais") } };
    for (const QString& key : inboxChannelKeys())
        channels.append({ key, channelLabel(key) });
    m_channel->setOptions(channels);
    connect(m_channel, &AppChipSelect::valueChanged, this,
        [this](const QVariant& value) { m_state.list().setChannelFilter(inboxChosen(value)); });
    m_unread = new AppChipSelect(QStringLiteral("Leitura"), this);
    m_unread->setObjectName(QStringLiteral("atendimento-filter-unread"));
    // This chip carries booleans, not null: false is the choice that does not filter.
    m_unread->setOptions({ { false, QStringLiteral("Lidas e não lidas") }, { true, QStringLiteral("Só não lidas") } });
    connect(m_unread, &AppChipSelect::valueChanged, this,
        [this](const QVariant& value) { m_state.list().setUnreadOnly(value.toBool()); });
    m_filterBar->setFilters({ m_status, m_channel, m_unread });
    m_filterBar->setClearFiltersEnabled(true);
    return m_filterBar;
}

// The box's parent tells whether it is lent out. When it is still here nothing happens, so a
// second call is harmless; otherwise inserting it at 1 makes it a child of this column again,
// between header and body.
void InboxListColumn::restoreFilters()
{
    if (m_filtersBox->parentWidget() == this)
        return;
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_filtersBox);
}

// Both steps depend on the new width: the first stacks or joins the title and the view switch, the
// second chooses between the short and the long create button.
void InboxListColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitleRow();
    redraw();
}

// The view switch goes under the title where both would not fit whole on one line.
void InboxListColumn::fitTitleRow()
{
    // The text itself is measured, because the label may already be elided. With a 100 pixel
    // title, a 150 pixel switch and a spacing of 8, the whole is 100 + 150 + 8 + 32 = 290: a
    // column of 289 stacks them, one of 290 keeps them on one line.
    const int whole = m_title->fontMetrics().horizontalAdvance(QStringLiteral("Conversas"))
        + m_viewSwitch->sizeHint().width() + m_titleRow->spacing() + 2 * inboxHeaderSide;
    const auto direction = width() < whole ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Set only on a real change, so that an ordinary resize does not lay the row out again for
    // nothing.
    if (m_titleRow->direction() != direction)
        m_titleRow->setDirection(direction);
}

void InboxListColumn::redraw()
{
    const InboxFilters& filters = m_state.filters();
    m_status->setValue(inboxOptional(filters.status));
    m_channel->setValue(inboxOptional(filters.channel));
    m_unread->setValue(filters.unreadOnly);
    m_filterBar->setHasActiveFilters(filters.active());
    // No second reload can be asked for from this button while one is loading.
    m_refresh->setEnabled(!m_state.isLoading());
    // The header spans the column: its inside is the column less its two sides.
    const bool narrow = width() - 2 * inboxHeaderSide < inboxHeaderWideFrom;
    // Just one of the two create buttons shows. A column of 352 has 352 - 32 = 320 inside and
    // keeps the short one; at 351 the inside is 319 and the long one takes over.
    m_compactCreate->setVisible(!narrow);
    m_wideCreate->setVisible(narrow);
    // Loading comes before failure and failure before the rows, so an old error gives way to the
    // spinner on a retry, and a failed load is not shown as "Nenhuma conversa".
    if (m_state.isLoading())
        m_body->setCurrentIndex(0);
    else if (m_state.list().hasFailed())
        m_body->setCurrentWidget(m_failure);
    else
        m_body->setCurrentIndex(m_state.conversations().isEmpty() ? 1 : 2);
}

void InboxListColumn::redrawList()
{
    const qsizetype count = m_state.conversations().size();
    // With no conversations the badge goes away instead of showing a zero.
    m_count->setVisible(count > 0);
    m_count->setLabel(CountBadge::countLabel(int(count), QStringLiteral("conversa"), QStringLiteral("conversas")));
    m_list->setConversations(m_state.conversations(), false);
    // The selection is set again after the rows are replaced, so the highlight matches the state.
    m_list->setSelectedId(m_state.selectedId());
    // The number of conversations decides between the empty page and the list, so the page is
    // chosen anew.
    redraw();
}

} // namespace oravela
