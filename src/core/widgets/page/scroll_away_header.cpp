#include "core/widgets/page/scroll_away_header.h"

#include "core/theme/app_breakpoints.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace oravela {

namespace {

constexpr const char* lastValueProperty = "scrollAwayLastValue";
// A downward drag this long on the body brings a hidden header back.
constexpr int revealDragDistance = 8;

} // namespace

ScrollAwayHeader::ScrollAwayHeader(QWidget* header, QWidget* body, QWidget* parent)
    : ScrollAwayHeader(parent)
{
    setParts(header, body);
}

ScrollAwayHeader::ScrollAwayHeader(QWidget* parent)
    : QWidget(parent)
    , m_clip(new QWidget(this))
    , m_animation(new QVariantAnimation(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header collapses upwards: the clip shrinks from the bottom while the header keeps its height
    // and is moved up, so it slides out of view instead of squeezing.
    m_clip->setObjectName(QStringLiteral("scrollAwayHeaderClip"));
    column->addWidget(m_clip);
    m_animation->setDuration(180);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { applyFactor(value.toDouble()); });
}

void ScrollAwayHeader::setParts(QWidget* header, QWidget* body)
{
    m_header = header;
    m_body = body;
    if (header) {
        // Given a parent again, even the same one, the header would be styled all over again.
        if (header->parentWidget() != m_clip)
            header->setParent(m_clip);
        // The header's own content may grow or shrink (a bar shown under it); its height follows.
        header->installEventFilter(this);
    }
    if (body) {
        static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
        // What the body needs can change without the header changing (another tab shown).
        body->installEventFilter(this);
    }
    applyFactor(1);
    watchBody();
}

void ScrollAwayHeader::setResetKey(const QVariant& key)
{
    if (key == m_resetKey)
        return;
    m_resetKey = key;
    setHidden(false);
    watchBody();
}

void ScrollAwayHeader::watchBody()
{
    if (!m_body)
        return;
    QList<QAbstractScrollArea*> areas = m_body->findChildren<QAbstractScrollArea*>();
    if (auto* self = qobject_cast<QAbstractScrollArea*>(m_body.data()))
        areas.prepend(self);
    for (QAbstractScrollArea* area : areas) {
        QScrollBar* bar = area->verticalScrollBar();
        if (bar->property(lastValueProperty).isValid())
            continue;
        bar->setProperty(lastValueProperty, bar->value());
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { onScrolled(bar, value); });
        area->viewport()->installEventFilter(this);
    }
}

void ScrollAwayHeader::onScrolled(QScrollBar* bar, int value)
{
    const int last = bar->property(lastValueProperty).toInt();
    bar->setProperty(lastValueProperty, value);
    if (!slidesAway())
        return;
    // The header going away makes the body taller, which can pull a reader at the end back to the new,
    // smaller maximum (the top itself, when the body then fits): that is not the reader scrolling up, and
    // showing the header for it would start over.
    const bool pulledBackToTheEnd = value < last && value == bar->maximum() && last > bar->maximum();
    if (pulledBackToTheEnd)
        return;
    if (value <= bar->minimum())
        setHidden(false);
    else if (value > last)
        setHidden(true);
    else if (value < last)
        setHidden(false);
}

bool ScrollAwayHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header || watched == m_body) {
        // Followed once the header has laid itself out: resizing it from inside its own layout request
        // is not safe.
        if (event->type() == QEvent::LayoutRequest && !m_refitQueued) {
            m_refitQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_refitQueued = false;
                    applyFactor(m_factor);
                },
                Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }
    // A body that fits once the header went away no longer scrolls: a turn of the wheel upwards at its top
    // brings the header back.
    if (event->type() == QEvent::Wheel && m_hidden && static_cast<QWheelEvent*>(event)->angleDelta().y() > 0) {
        const auto* area = qobject_cast<QAbstractScrollArea*>(watched->parent());
        if (area && area->verticalScrollBar()->value() <= area->verticalScrollBar()->minimum())
            setHidden(false);
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_dragStart = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseMove && m_hidden) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if ((move->buttons() & Qt::LeftButton)
            && move->globalPosition().toPoint().y() - m_dragStart.y() > revealDragDistance)
            setHidden(false);
    } else if (event->type() == QEvent::ChildAdded) {
        watchBody();
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollAwayHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!slidesAway())
        setHidden(false);
    applyFactor(m_factor);
}

// On a compact window, or one so short that the header would take half of it, the header gives the body its room
// while the reader scrolls; elsewhere it stays.
bool ScrollAwayHeader::slidesAway() const
{
    return AppBreakpoints::isCompact(this) || (m_header && 2 * fullHeaderHeight() > height());
}

int ScrollAwayHeader::fullHeaderHeight() const
{
    const int forWidth = m_header->heightForWidth(contentsRect().width());
    return forWidth > 0 ? forWidth : m_header->sizeHint().height();
}

void ScrollAwayHeader::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    m_animation->stop();
    m_animation->setStartValue(m_factor);
    m_animation->setEndValue(hidden ? 0.0 : 1.0);
    m_animation->start();
}

void ScrollAwayHeader::applyFactor(double factor)
{
    m_factor = factor;
    if (!m_header)
        return;
    const int full = fullHeaderHeight();
    // A window too short for the whole header and what the body needs gives up the header's top rather
    // than laying the body over it.
    // Until a layout has given it a size, there is nothing to fit into.
    const int room = testAttribute(Qt::WA_Resized) ? height() - bodyNeed() : full;
    const int shown = std::clamp(std::min(int(full * factor + 0.5), room), 0, full);
    m_clip->setFixedHeight(shown);
    // As wide as the clip, which the frame's own margins narrow: the header's end stays in sight.
    m_header->setGeometry(0, shown - full, contentsRect().width(), full);
}

int ScrollAwayHeader::bodyNeed() const
{
    QLayoutItem* item = m_body && layout() ? layout()->itemAt(layout()->indexOf(m_body)) : nullptr;
    if (!item)
        return 0;
    return item->hasHeightForWidth() ? item->heightForWidth(contentsRect().width()) : item->minimumSize().height();
}

} // namespace oravela

#include "moc_scroll_away_header.cpp"
