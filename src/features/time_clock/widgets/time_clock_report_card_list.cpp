#include "features/time_clock/widgets/time_clock_report_card_list.h"

#include "core/widgets/data/card_list_view.h"
#include "core/widgets/data/list_content_fit.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/time_clock/widgets/time_clock_report_card_delegate.h"
#include "features/time_clock/widgets/time_clock_report_days.h"
#include "features/time_clock/widgets/time_clock_report_rows.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

TimeClockReportCardList::TimeClockReportCardList(QWidget* parent)
    : QWidget(parent)
    , m_rows(new TimeClockReportRows(this))
    , m_view(new QListView(this))
    , m_delegate(new TimeClockReportCardDelegate(
          m_view, m_rows, [this](int member) -> QWidget* { return m_days.value(m_rows->userId(member)).data(); }))
    , m_fit(new ListContentFit(m_view, this))
{
    setObjectName(QStringLiteral("timeClockReportCards"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("timeClockReportCardView"));
    // The cards draw their own surface: the list itself is only the page behind them.
    setUpCardListView(m_view);
    m_view->setModel(m_rows);
    m_view->setItemDelegate(m_delegate);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_fit->setEnabled(true);
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, m_view->viewport(), qOverload<>(&QWidget::update));
}

TimeClockReportCardList::~TimeClockReportCardList() = default;

void TimeClockReportCardList::setMembers(
    JsonList users, const QList<TimeClockReportMember>& summaries, const QSet<qint64>& open)
{
    m_days.clear();
    m_rows->setMembers(std::move(users), summaries, open);
    // The view lays its rows out later, by when the open members' days, whose heights are their rows', are made.
    for (int member = 0; member < m_rows->memberCount(); ++member) {
        if (m_rows->isOpen(member)) {
            m_days.insert(m_rows->userId(member), makeDays(member));
            placeDays(member);
        }
    }
    m_fit->refit();
}

void TimeClockReportCardList::noteOpenIn(QSet<qint64>& open) const
{
    for (int member = 0; member < m_rows->memberCount(); ++member) {
        if (m_rows->isOpen(member))
            open.insert(m_rows->userId(member));
        else
            open.remove(m_rows->userId(member));
    }
}

bool TimeClockReportCardList::isOpen(qint64 userId) const
{
    const int member = m_rows->memberOf(userId);
    return member >= 0 && m_rows->isOpen(member);
}

void TimeClockReportCardList::setOpen(qint64 userId, bool open)
{
    const int member = m_rows->memberOf(userId);
    if (member < 0 || m_rows->isOpen(member) == open)
        return;
    if (open)
        m_days.insert(userId, makeDays(member));
    m_rows->setOpen(member, open);
    if (open)
        placeDays(member);
    else
        m_days.remove(userId);
    // Laid out now: a key pressed next moves over the cards where they stand. The fit followed the rows' change.
    m_view->doItemsLayout();
}

void TimeClockReportCardList::toggle(int member)
{
    const qint64 id = m_rows->userId(member);
    setOpen(id, !isOpen(id));
}

QRect TimeClockReportCardList::faceRect(qint64 userId) const
{
    const int member = m_rows->memberOf(userId);
    if (member < 0)
        return {};
    return m_delegate->faceArea(m_rows->index(m_rows->cardRow(member)));
}

TimeClockReportDays* TimeClockReportCardList::daysOf(qint64 userId) const { return m_days.value(userId).data(); }

TimeClockReportDays* TimeClockReportCardList::makeDays(int member)
{
    auto* days = new TimeClockReportDays(m_rows->user(member), m_view->viewport());
    days->hide();
    const qint64 id = m_rows->userId(member);
    const QString name = m_rows->face(member).name();
    connect(days, &TimeClockReportDays::entryOpened, this,
        [this, id, name](const QJsonObject& entry) { Q_EMIT entryOpened(id, name, entry); });
    connect(days, &TimeClockReportDays::addEntryRequested, this,
        [this, id](const QString& date) { Q_EMIT addEntryRequested(id, date); });
    connect(days, &TimeClockReportDays::excuseRequested, this,
        [this, id](const QString& date) { Q_EMIT excuseRequested(id, date); });
    connect(days, &TimeClockReportDays::restoreRequested, this,
        [this, id](const QString& date) { Q_EMIT restoreRequested(id, date); });
    return days;
}

void TimeClockReportCardList::placeDays(int member)
{
    TimeClockReportDays* days = m_days.value(m_rows->userId(member)).data();
    if (days)
        m_view->setIndexWidget(m_rows->index(m_rows->daysRow(member)), days);
}

bool TimeClockReportCardList::takeKey(const QKeyEvent& key)
{
    const bool opens = key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const QModelIndex current = m_view->currentIndex();
    if (!opens || !current.isValid() || m_rows->isDaysRow(current.row()))
        return false;
    toggle(m_rows->memberAt(current.row()));
    return true;
}

bool TimeClockReportCardList::takeMouse(const QEvent& event)
{
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    if (mouse.button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse.position().toPoint();
    const QModelIndex index = m_view->indexAt(at);
    const bool onFace = m_delegate->isOnFace(index, at);
    if (event.type() == QEvent::MouseButtonPress) {
        m_delegate->setPressed(onFace ? index : QModelIndex());
        return false;
    }
    const QModelIndex pressed = m_delegate->pressed();
    const bool released = onFace && pressed.isValid() && pressed == index;
    m_delegate->setPressed({});
    if (released)
        toggle(m_rows->memberAt(index.row()));
    return released;
}

bool TimeClockReportCardList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress)
        return takeKey(static_cast<const QKeyEvent&>(*event)) || QWidget::eventFilter(watched, event);
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        return takeMouse(*event);
    if (event->type() == QEvent::Resize && m_view->viewport()->width() != m_width) {
        m_width = m_view->viewport()->width();
        // A wider or narrower page changes how tall the open days are: laid out again here, at once.
        m_view->doItemsLayout();
        m_fit->refit();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_time_clock_report_card_list.cpp"
