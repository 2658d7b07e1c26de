#include "features/access/widgets/members_tab.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_body.h"
#include "features/access/widgets/member_row_delegate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

MembersTab::MembersTab(MembersTabActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_search(new QLineEdit)
    , m_countSlot(new QWidget(this))
    , m_body(new PageBody(this))
    , m_empty(nullptr)
    , m_list(new QListView(m_body))
    , m_model(new JsonRecordModel(this))
    , m_delegate(new MemberRowDelegate(m_list))
{
    setObjectName(QStringLiteral("membersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_search->setObjectName(QStringLiteral("membersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Nome, e-mail ou perfil"));
    connect(m_search, &QLineEdit::textChanged, this, &MembersTab::showMembers);
    top->addWidget(new AppFieldFrame(QStringLiteral("Buscar membro"), m_search, this), 1);
    // Once in its frame: the icon's button, shown as it is added, would be styled again as the field moved.
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    auto* countRow = new QHBoxLayout(m_countSlot);
    countRow->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_countSlot, 0, Qt::AlignBottom);
    column->addLayout(top);

    m_model->setColumns({ DataColumn::text(QStringLiteral("name"), QStringLiteral("Membro")) });
    m_list->setObjectName(QStringLiteral("membersList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setMouseTracking(true);
    // Wide rows are all one height; compact rows grow when their badges wrap (see followWidth).
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->installEventFilter(this);
    connect(m_delegate, &MemberRowDelegate::rowTapped, this, &MembersTab::tap);
    connect(m_delegate, &MemberRowDelegate::actionClicked, this, &MembersTab::openMenu);
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, m_list->viewport(), qOverload<>(&QWidget::update));
    m_body->setLoading(LoadingState::list(6));
    m_body->setContent(m_list);
    connect(m_body, &PageBody::retryRequested, this, [this] {
        if (m_actions.retry)
            m_actions.retry();
    });
    column->addWidget(m_body, 1);
    followWidth(AppBreakpoints::isCompact(this));
    showMembers();
}

void MembersTab::setMembers(bool loading, const JsonList& members, const MemberViewer& viewer, const QString& failure)
{
    // The page redraws for its other lists too: an unchanged team keeps its rows and scroll place.
    if (loading == m_loading && failure == m_failure && viewer == m_delegate->viewer() && members == m_members
        && m_shown)
        return;
    m_shown = true;
    m_loading = loading;
    m_failure = failure;
    m_members = members;
    m_delegate->setViewer(viewer);
    showMembers();
}

JsonList MembersTab::shownMembers() const { return filteredMembers(m_members, m_search->text()); }

void MembersTab::showMembers()
{
    const JsonList shown = shownMembers();
    m_model->setRecords(shown);
    m_list->viewport()->update();
    delete m_count;
    m_count = nullptr;
    if (!shown.isEmpty()) {
        m_count = new CountBadge(
            int(shown.size()), QStringLiteral("membro"), QStringLiteral("membros"), BadgeTone::sage, {}, m_countSlot);
        m_count->setObjectName(QStringLiteral("membersCount"));
        m_countSlot->layout()->addWidget(m_count);
    }
    // The empty face says whether the team is empty or only the search is.
    const bool noTeam = m_members.isEmpty();
    if (!m_empty || (m_empty->title() == u"Nenhum membro") != noTeam) {
        m_empty = noTeam
            ? new EmptyState(QStringLiteral("Nenhum membro"), QStringLiteral("Adicione o primeiro membro da equipe."))
            : new EmptyState(QStringLiteral("Nenhum membro encontrado"), QStringLiteral("Ajuste a busca aplicada."),
                PageStateIconKind::search);
        m_empty->setIconName(QStringLiteral("group"));
        m_body->setEmptyState(m_empty);
    }
    if (m_loading) {
        m_body->setStatus(PageStatus::loading);
    } else if (!m_failure.isEmpty() && m_members.isEmpty()) {
        m_body->setErrorMessage(QStringLiteral("Erro ao carregar membros: ") + m_failure);
        m_body->setStatus(PageStatus::error);
    } else
        m_body->setStatus(shown.isEmpty() ? PageStatus::empty : PageStatus::data);
}

void MembersTab::tap(const QJsonObject& member)
{
    switch (memberTap(memberRowFlags(member, m_delegate->viewer()))) {
    case MemberTap::ownProfile:
        m_actions.openOwnProfile();
        break;
    case MemberTap::profile:
        m_actions.openProfile(member);
        break;
    case MemberTap::none:
        break;
    }
}

void MembersTab::openMenu(const QJsonObject& member, const QPoint& below)
{
    const MemberViewer& viewer = m_delegate->viewer();
    const MemberRowFlags row = memberRowFlags(member, viewer);
    if (memberTrailing(row, viewer, m_delegate->isCompact()) == MemberTrailing::ownProfileButton) {
        m_actions.openOwnProfile();
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("memberActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MemberMenuEntry& entry : memberMenuEntries(row, viewer)) {
        connect(menu->addAction(entry.label), &QAction::triggered, this,
            [this, value = entry.value, member] { runEntry(value, member); });
    }
    menu->popup(below);
}

void MembersTab::runEntry(const QString& value, const QJsonObject& member)
{
    if (value == u"profile")
        m_actions.openOwnProfile();
    else if (value == u"resend")
        m_actions.resend(member);
    else if (value == u"edit")
        m_actions.openProfile(member);
    else if (value == u"transfer")
        m_actions.transfer(member);
    else if (value == u"remove")
        m_actions.remove(member);
}

bool MembersTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && keyPressed(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool MembersTab::keyPressed(const QKeyEvent& press)
{
    const int key = press.key();
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return false;
    const QJsonObject member = current.data(JsonRecordModel::RecordRole).toJsonObject();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        tap(member);
        return true;
    }
    // Keyboards without a menu key open it with Shift+F10.
    if (key != Qt::Key_Menu && !(key == Qt::Key_F10 && press.modifiers() == Qt::ShiftModifier))
        return false;
    const QRect item = m_list->visualRect(current);
    const QRect action = m_delegate->actionRect(item, member);
    if (action.isValid())
        openMenu(member, m_list->viewport()->mapToGlobal(action.bottomLeft()));
    return true;
}

void MembersTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = AppBreakpoints::isCompact(this);
    if (compact == m_delegate->isCompact())
        return;
    followWidth(compact);
    // Rows change height with the layout.
    m_list->reset();
    m_list->doItemsLayout();
}

// Only compact rows can differ in height: the long wide list keeps the view's one-height layout.
void MembersTab::followWidth(bool compact)
{
    m_delegate->setCompact(compact);
    m_list->setUniformItemSizes(!compact);
}

} // namespace oravela

#include "moc_members_tab.cpp"
