/*
 * Shows a thread whose rows start with guessed heights and get exact ones as they come into view,
 * without moving what the reader sees. Changes to the thread mostly run through keepPlaceWhile,
 * which notes the place (the newest end, or a message and its offset), applies the change, lays
 * out and restores the place. measureRowsInView then repeats measuring and laying out until the
 * rows in view are exact. While the view is hidden, only the place is kept, in m_hiddenPlace, and
 * the layout waits for the next resize or show. The delegate's signals name rows; the view sends
 * on the messages themselves.
 */
#include "core/widgets/conversation/message_thread_view.h"

#include "core/theme/app_colors.h"
#include "core/widgets/conversation/conversation_links.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QAbstractItemModel>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVariantAnimation>

namespace oravela {

namespace {

// Pixels short of the end that still count as being there: with a maximum of 1000, a value of 994
// is at the newest end and 993 is not.
constexpr int threadAtEndSlack = 6;

} // namespace

MessageThreadView::MessageThreadView(
    MessageBubbleAdapter adapter, MessageMediaAddresses::Fetch fetchAddress, MessageThreadLook look, QWidget* parent)
    : QListView(parent)
    , m_model(new MessageThreadModel(std::move(adapter), this))
    , m_media(new MessageMediaAddresses(std::move(fetchAddress), this))
    , m_delegate(new MessageBubbleDelegate(*m_model, *m_media, look, this))
{
    // The style sheet below selects the view by this name, so the two must change together.
    setObjectName(QStringLiteral("messageThread"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reached by Tab once it has rows, never by a click: clicking a bubble leaves the keyboard in the composer.
    setFocusPolicy(Qt::NoFocus);
    const auto takeTabWhenFilled = [this] { setFocusPolicy(m_model->rowCount() > 0 ? Qt::TabFocus : Qt::NoFocus); };
    connect(m_model, &QAbstractItemModel::modelReset, this, takeTabWhenFilled);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, takeTabWhenFilled);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, takeTabWhenFilled);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    setStyleSheet(QStringLiteral("QListView#messageThread { border: none; border-radius: 0; background: %1; }")
                      .arg(appColors().background.name()));
    new ItemHoverTracker(
        this,
        [this](const QModelIndex& index, QPoint position) {
            // Plain bubble area is left out, although a click there has a signal of its own;
            // links, buttons, attachments and the older row count.
            const MessageBubbleHit::Part part = m_delegate->hitAt(index, visualRect(index), position).part;
            return part != MessageBubbleHit::Part::none && part != MessageBubbleHit::Part::bubble;
        },
        this);
    connect(m_delegate, &MessageBubbleDelegate::olderRequested, this, &MessageThreadView::olderRequested);
    connect(m_delegate, &MessageBubbleDelegate::linkActivated, this, &MessageThreadView::linkActivated);
    // Rows shift when messages are put in front, so a row is turned into its message at once,
    // before anything outside the view hears of it.
    connect(m_delegate, &MessageBubbleDelegate::openRequested, this, [this](int row) {
        if (const std::optional<QJsonObject> message = messageOfRow(row))
            Q_EMIT openRequested(*message);
    });
    connect(m_delegate, &MessageBubbleDelegate::downloadRequested, this, [this](int row) {
        if (const std::optional<QJsonObject> message = messageOfRow(row))
            Q_EMIT downloadRequested(*message);
    });
    connect(m_delegate, &MessageBubbleDelegate::actionsRequested, this, [this](int row, QPoint at) {
        if (const std::optional<QJsonObject> message = messageOfRow(row))
            Q_EMIT actionsRequested(*message, at);
    });
    connect(m_delegate, &MessageBubbleDelegate::attachmentRequested, this, [this](int row, int attachment) {
        if (const std::optional<QJsonObject> message = messageOfRow(row))
            Q_EMIT attachmentRequested(*message, attachment);
    });
    connect(m_delegate, &MessageBubbleDelegate::footerActionRequested, this, [this](int row) {
        if (const std::optional<QJsonObject> message = messageOfRow(row))
            Q_EMIT footerActionRequested(*message);
    });
    connect(m_delegate, &MessageBubbleDelegate::bubbleClicked, this, [this](int row) {
        if (const std::optional<QJsonObject> message = messageOfRow(row))
            Q_EMIT bubbleClicked(*message);
    });
    connect(m_media, &MessageMediaAddresses::changed, this, &MessageThreadView::mediaChanged);
    if (NetworkImageCache* images = currentImageCache())
        connect(images, &NetworkImageCache::imageReady, this, &MessageThreadView::pictureArrived);
}

MessageThreadView::~MessageThreadView() = default;

// Answers a copy, which stays good even if a receiver of the signal replaces the thread.
std::optional<QJsonObject> MessageThreadView::messageOfRow(int row) const
{
    const std::optional<qsizetype> at = m_model->messageIndexOf(row);
    if (!at)
        return std::nullopt;
    return m_model->messages().at(*at);
}

void MessageThreadView::showThread(const std::optional<QString>& conversationId, const JsonList& messages)
{
    // A glide still running would go on setting scroll positions meant for the thread before.
    if (m_glide)
        m_glide->stop();
    // Showing the same conversation again keeps the addresses already fetched.
    if (conversationId != m_model->conversationId())
        m_media->clear();
    // Set before the model resets, so that the rows are laid out for the present width.
    m_delegate->setRowWidth(viewport()->width());
    m_model->showThread(conversationId, messages);
    if (!isVisible()) {
        m_hiddenPlace = HiddenPlace { true, std::nullopt };
        return;
    }
    layOutKeeping(true, std::nullopt);
    measureRowsInView();
}

// False means that another conversation is shown and the messages were dropped; an unchanged
// thread still answers true.
bool MessageThreadView::refresh(const QString& conversationId, const JsonList& messages, bool followNewest)
{
    if (m_model->conversationId() != conversationId)
        return false;
    // Every idle poll hands the same thread again: nothing to lay out or repaint.
    if (messages == m_model->messages())
        return true;
    MessageThreadModel::Change change = MessageThreadModel::Change::none;
    keepPlaceWhile([&] { change = m_model->refresh(conversationId, messages); });
    // Only messages added at the end are followed: older ones put in front, or edits, leave the
    // reader in place.
    if (followNewest && change == MessageThreadModel::Change::appended)
        scrollToNewest();
    return true;
}

void MessageThreadView::setOlder(bool hasOlder, bool loading)
{
    if (hasOlder == m_model->hasOlderRow() && loading == m_model->olderLoading())
        return;
    keepPlaceWhile([&] { m_model->setOlder(hasOlder, loading); });
}

void MessageThreadView::setMaxBubbleWidth(int width)
{
    // Clamped as the delegate clamps it, so that 80 asked for with a cap of 96 is seen as no
    // change.
    if (std::max(96, width) == m_delegate->bubbleWidthCap())
        return;
    keepPlaceWhile([&] { m_delegate->setMaxBubbleWidth(width); });
}

void MessageThreadView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // Tab lands on the newest message in view, where the reader is, not on one scrolled away.
    const QModelIndex current = currentIndex();
    if (current.isValid() && viewport()->rect().intersects(visualRect(current)))
        return;
    const QRect view = viewport()->rect();
    // Just inside the bottom edge. A thread too short to reach it has no row there, and the last
    // row is taken instead.
    QModelIndex shown = indexAt(QPoint(view.center().x(), view.bottom() - 1));
    if (!shown.isValid() && m_model->rowCount() > 0)
        shown = m_model->index(m_model->rowCount() - 1, 0);
    // NoUpdate moves the current row without selecting it.
    if (shown.isValid())
        selectionModel()->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
}

// Keys act on the current row: Return, Enter and Space open its media or ask for older messages,
// Menu and Shift+F10 ask for its actions. Other keys, or no current row, go to the list view.
void MessageThreadView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    const bool menu = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier));
    if (row < 0 || (!opens && !menu)) {
        QListView::keyPressEvent(event);
        return;
    }
    // From here on the key is used up, even when the row has no media or actions to offer.
    event->accept();
    if (m_model->isOlderRow(row)) {
        if (opens && !m_model->olderLoading())
            Q_EMIT olderRequested();
        return;
    }
    const std::optional<QJsonObject> message = messageOfRow(row);
    if (!message)
        return;
    const MessageBubbleContent& content = m_model->contentAt(row);
    if (menu && content.hasActions)
        Q_EMIT actionsRequested(*message, viewport()->mapToGlobal(visualRect(current).center()));
    else if (opens && content.media)
        Q_EMIT openRequested(*message);
}

void MessageThreadView::resizeEvent(QResizeEvent* event)
{
    // Read before the base class handles the resize, which changes the scroll range and with it
    // the answer.
    const bool atEnd = isAtNewest();
    m_delegate->setRowWidth(viewport()->width());
    QListView::resizeEvent(event);
    if (!isVisible()) {
        // A place already noted wins, since the scroll bar says nothing reliable about changes not
        // yet laid out.
        if (atEnd && !m_hiddenPlace)
            m_hiddenPlace = HiddenPlace { true, std::nullopt };
        return;
    }
    // A view shown just now gets its size before its show: what changed while it was hidden is laid out
    // and measured here, at that size, and the show has nothing left to do.
    if (m_hiddenPlace) {
        // Taken out before laying out, so that the show event that follows finds nothing pending
        // and does not lay out again.
        const HiddenPlace place = *std::exchange(m_hiddenPlace, std::nullopt);
        layOutKeeping(place.atEnd, place.anchor);
        measureRowsInView();
        return;
    }
    if (atEnd) {
        layOutKeeping(true, std::nullopt);
        measureRowsInView();
    }
}

// Bubbles are measured for the width they are shown at, once, rather than for a hidden view's width first.
void MessageThreadView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (!m_hiddenPlace)
        return;
    const HiddenPlace place = *std::exchange(m_hiddenPlace, std::nullopt);
    m_delegate->setRowWidth(viewport()->width());
    layOutKeeping(place.atEnd, place.anchor);
    measureRowsInView();
}

void MessageThreadView::doItemsLayout()
{
    // Layouts that Qt starts by itself come through here and get measured. The helpers below call
    // the base version directly, as they do the measuring themselves.
    QListView::doItemsLayout();
    measureRowsInView();
}

void MessageThreadView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    measureRowsInView();
}

// The row scrolled to is measured first, so that it lands where it was asked to.
void MessageThreadView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.isValid() && isVisible() && !m_delegate->isMeasured(index.row())) {
        // The height the row has in the present layout; a new layout is needed only if the
        // measured height differs.
        const int guessed = visualRect(index).height();
        if (m_delegate->measure(index.row()) != guessed)
            QListView::doItemsLayout();
    }
    QListView::scrollTo(index, hint);
}

// Measures what came into view until nothing in view is guessed any more, keeping the newest end in view
// for a reader there and otherwise a row the reader already saw where it was.
void MessageThreadView::measureRowsInView()
{
    // Laying out and scrolling call back into this method, and the flag makes those inner calls
    // return at once. The rollback clears it on every way out.
    if (m_measuring || !isVisible())
        return;
    const QScopedValueRollback measuring(m_measuring, true);
    // One pass may not do: if six rows guessed at 40 pixels fill a view of 240 and turn out 20
    // high, six more come into view unmeasured. Measured rows keep their height, so the passes
    // come to an end.
    for (;;) {
        const bool atEnd = isAtNewest();
        // Taken before measuring, after which every row in view would count as one already
        // measured.
        const std::optional<Anchor> anchor = atEnd ? std::nullopt : measuredAnchor();
        if (!measureShownRows())
            return;
        layOutKeeping(atEnd, anchor);
    }
}

// Lays out with the heights known by now and then scrolls: to the bottom when atEnd is set, else
// to the anchor if there is one, else not at all.
void MessageThreadView::layOutKeeping(bool atEnd, const std::optional<Anchor>& anchor)
{
    if (atEnd)
        measureNewestRows();
    QListView::doItemsLayout();
    if (atEnd)
        scrollToBottom();
    else if (anchor)
        restore(*anchor);
}

// At the newest end the rows in view are known before any layout: measured first, they spare laying a long
// thread out a second time once they turn out taller or shorter than guessed.
void MessageThreadView::measureNewestRows()
{
    // In a view 500 high, newest rows of 200, 180 and 160 add up to 540, and the loop stops after
    // the third.
    const int room = viewport()->height();
    int filled = 0;
    for (int row = m_model->rowCount() - 1; row >= 0 && filled < room; --row)
        filled += m_delegate->measure(row);
}

// Answers whether a row in view turned out taller or shorter than guessed.
bool MessageThreadView::measureShownRows()
{
    // No row at the top edge means starting from row 0.
    const QModelIndex first = indexAt(QPoint(viewport()->width() / 2, 0));
    bool changed = false;
    for (int row = first.isValid() ? first.row() : 0; row < m_model->rowCount(); ++row) {
        const QRect shown = visualRect(m_model->index(row));
        if (shown.top() >= viewport()->height())
            break;
        // measure stands before the || so that it runs for every unmeasured row; the other way
        // round, the first difference found would leave the rest unmeasured.
        if (!m_delegate->isMeasured(row))
            changed = m_delegate->measure(row) != shown.height() || changed;
    }
    return changed;
}

bool MessageThreadView::isAtNewest() const
{
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() >= bar->maximum() - threadAtEndSlack;
}

// In pixels; 0 at the very end.
int MessageThreadView::distanceFromNewest() const
{
    const QScrollBar* bar = verticalScrollBar();
    return bar->maximum() - bar->value();
}

// Fades the highlighted bubble's border in or out, then calls done once. A call made during a fade
// takes its place, and the earlier done is not called.
void MessageThreadView::fadeHighlight(bool in, std::function<void()> done)
{
    m_highlightFaded = std::move(done);
    if (!m_highlightFade) {
        m_highlightFade = new QVariantAnimation(this);
        m_highlightFade->setDuration(250);
        connect(m_highlightFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& level) {
            m_delegate->setHighlightLevel(level.toReal());
            viewport()->update();
        });
        connect(m_highlightFade, &QVariantAnimation::finished, this, [this] {
            // Emptied before the call, so that faded may itself start another fade with a callback
            // of its own.
            if (const std::function<void()> faded = std::exchange(m_highlightFaded, {}))
                faded();
        });
    }
    m_highlightFade->stop();
    const qreal target = in ? 1.0 : 0.0;
    // With reduced motion the level jumps to its target and done runs before this method returns.
    if (motionReduced()) {
        m_delegate->setHighlightLevel(target);
        viewport()->update();
        if (const std::function<void()> faded = std::exchange(m_highlightFaded, {}))
            faded();
        return;
    }
    // Starts from the level reached so far: a fade out interrupted at 0.4 turns back from 0.4 to 1
    // with no jump.
    m_highlightFade->setStartValue(m_delegate->highlightLevel());
    m_highlightFade->setEndValue(target);
    m_highlightFade->start();
}

// Answers false when the thread holds no message with that id, and then leaves the scroll position
// and any glide alone.
bool MessageThreadView::scrollToMessage(const QString& messageId)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (m_model->data(index, MessageThreadModel::IdRole).toString() == messageId) {
            // The next step of a running glide would otherwise undo the jump.
            if (m_glide)
                m_glide->stop();
            scrollTo(index, QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

// Glides to the end, or jumps there when the view is hidden. Calling it during a glide starts
// again from the present position towards the present end.
void MessageThreadView::scrollToNewest()
{
    QScrollBar* bar = verticalScrollBar();
    if (!isVisible()) {
        bar->setValue(bar->maximum());
        return;
    }
    if (!m_glide) {
        m_glide = new QPropertyAnimation(bar, "value", this);
        m_glide->setDuration(300);
        m_glide->setEasingCurve(QEasingCurve::OutCubic);
        // Rows measured on the way may have moved the end.
        connect(m_glide, &QPropertyAnimation::finished, bar, [bar] { bar->setValue(bar->maximum()); });
    }
    m_glide->stop();
    m_glide->setStartValue(bar->value());
    m_glide->setEndValue(bar->maximum());
    m_glide->start();
}

// Finds the first message from the top, probing every 24 pixels, and notes its id and its top in
// the viewport. The older row is passed over: it has no id and may go away with the very change
// the place is kept for.
std::optional<MessageThreadView::Anchor> MessageThreadView::topAnchor() const
{
    for (int y = 1; y < viewport()->height(); y += 24) {
        const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, y));
        if (!top.isValid())
            continue;
        if (m_model->isOlderRow(top.row()))
            continue;
        return Anchor { m_model->data(top, MessageThreadModel::IdRole).toString(), visualRect(top).top() };
    }
    return std::nullopt;
}

// Prefers the first row in view with an exact height. When the reader scrolls up, guessed rows
// enter above it, and holding this row still lets them grow upwards, out of sight. With none
// measured, the topmost message serves.
std::optional<MessageThreadView::Anchor> MessageThreadView::measuredAnchor() const
{
    const QModelIndex first = indexAt(QPoint(viewport()->width() / 2, 0));
    for (int row = first.isValid() ? first.row() : 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        const QRect shown = visualRect(index);
        if (shown.top() >= viewport()->height())
            break;
        if (!m_model->isOlderRow(row) && m_delegate->isMeasured(row))
            return Anchor { m_model->data(index, MessageThreadModel::IdRole).toString(), shown.top() };
    }
    return topAnchor();
}

// Searches by id, since rows may have shifted. A message noted at 30 and now at 110 moves the bar
// from 500 to 580, which brings it back to 30. If the message is gone, the position stays as it
// is.
void MessageThreadView::restore(const Anchor& anchor)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row), MessageThreadModel::IdRole).toString() != anchor.id)
            continue;
        const QRect now = visualRect(m_model->index(row));
        verticalScrollBar()->setValue(verticalScrollBar()->value() + now.top() - anchor.offset);
        return;
    }
}

void MessageThreadView::keepPlaceWhile(const std::function<void()>& change)
{
    // With a place still pending from hiding, that one is carried on: the present scroll position
    // does not yet reflect the earlier changes.
    const bool atEnd = m_hiddenPlace ? m_hiddenPlace->atEnd : isAtNewest();
    const std::optional<Anchor> anchor = m_hiddenPlace ? m_hiddenPlace->anchor : (atEnd ? std::nullopt : topAnchor());
    change();
    if (!isVisible()) {
        m_hiddenPlace = HiddenPlace { atEnd, anchor };
        return;
    }
    layOutKeeping(atEnd, anchor);
    measureRowsInView();
}

// Measures rows again whose media changed. The old height has to be read before it is forgotten; a
// row that had none counts as resized.
void MessageThreadView::remeasure(const QList<int>& rows)
{
    bool resized = false;
    const int width = m_delegate->measureWidth();
    for (const int row : rows) {
        const std::optional<int> before = m_model->keptHeight(row, width);
        m_model->forgetHeight(row);
        const int after = m_delegate->measure(row);
        resized = resized || before != after;
    }
    if (resized)
        keepPlaceWhile([] {});
    else
        viewport()->update();
}

void MessageThreadView::mediaChanged(const QString& storedFileId)
{
    remeasure(m_model->drawnRowsWithFile(storedFileId));
}

// The cache reports any picture, so the rows showing it are found by address. Rows without a kept
// height are skipped, since they are measured when they come into view; this also spares working
// out their contents.
void MessageThreadView::pictureArrived(const QUrl& address)
{
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->isOlderRow(row) || !m_model->keptHeight(row, m_delegate->measureWidth()))
            continue;
        const MessageBubbleContent& content = m_model->contentAt(row);
        if (!content.media || content.media->kind != MessageMediaKind::image)
            continue;
        const std::optional<QString> known = m_media->address(content.media->storedFileId);
        // The stored address is put through conversationOpenableAddress before comparing, as the
        // signal carries a URL and not the fetched string.
        if (known && conversationOpenableAddress(*known) == address)
            rows.append(row);
    }
    if (!rows.isEmpty())
        remeasure(rows);
}

} // namespace oravela

#include "moc_message_thread_view.cpp"
