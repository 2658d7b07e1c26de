#include "core/widgets/navigation/scroll_jump_buttons.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollBar>

namespace oravela {

namespace {

constexpr int jumpSlack = 4;
constexpr int jumpMargin = 8;
constexpr int jumpGlideMs = 350;

AppIconButton* makeJumpButton(QAbstractScrollArea* area, const QString& icon, const QString& tip, const char* name)
{
    auto* button = new AppIconButton(AppIconKind::arrowUp, tip, area, 18, 32);
    button->setIconName(icon);
    button->setIconColor(appColors().sage700);
    button->setObjectName(QString::fromLatin1(name));
    button->hide();
    return button;
}

} // namespace

ScrollJumpButtons::ScrollJumpButtons(QAbstractScrollArea* area, const QString& toTopTip, const QString& toEndTip)
    : QObject(area)
    , m_area(area)
    , m_toTop(makeJumpButton(area, QStringLiteral("keyboard_double_arrow_up"), toTopTip, "scrollToTop"))
    , m_toEnd(makeJumpButton(area, QStringLiteral("keyboard_double_arrow_down"), toEndTip, "scrollToEnd"))
    , m_glide(new QPropertyAnimation(area->verticalScrollBar(), "value", this))
{
    m_glide->setDuration(jumpGlideMs);
    m_glide->setEasingCurve(QEasingCurve::OutCubic);
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ScrollJumpButtons::refresh);
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollJumpButtons::followEnd);
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollJumpButtons::refresh);
    connect(m_toTop, &AppIconButton::clicked, this, [this] { glideTo(0, false); });
    connect(m_toEnd, &AppIconButton::clicked, this, [this] { glideTo(m_area->verticalScrollBar()->maximum(), true); });
    area->installEventFilter(this);
}

void ScrollJumpButtons::setWanted(bool wanted)
{
    m_wanted = wanted;
    refresh();
}

bool ScrollJumpButtons::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the area being destroyed still sends focus events, and naming it through the
    // pointer then reads an object that is no longer a scroll area.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == m_area)
        place();
    return QObject::eventFilter(watched, event);
}

void ScrollJumpButtons::refresh()
{
    if (!m_area)
        return;
    const QScrollBar* bar = m_area->verticalScrollBar();
    m_toTop->setVisible(m_wanted && bar->value() > bar->minimum() + jumpSlack);
    m_toEnd->setVisible(m_wanted && bar->value() < bar->maximum() - jumpSlack);
    place();
}

// Over the list's own area, clear of its scroll bar.
void ScrollJumpButtons::place()
{
    if (!m_area)
        return;
    const QRect view = m_area->viewport()->geometry();
    const int right = view.right() - jumpMargin;
    m_toTop->move(right - m_toTop->width() + 1, view.top() + jumpMargin);
    m_toEnd->move(right - m_toEnd->width() + 1, view.bottom() - jumpMargin - m_toEnd->height() + 1);
    m_toTop->raise();
    m_toEnd->raise();
}

void ScrollJumpButtons::glideTo(int value, bool toEnd)
{
    m_glide->stop();
    m_glidingToEnd = toEnd;
    m_glide->setStartValue(m_area->verticalScrollBar()->value());
    m_glide->setEndValue(value);
    m_glide->start();
}

// The list's extent changes while it glides (the page's header slides away once it moves, rows are laid out
// again): a glide to the end ends at the end as it is then, not where it was at the click.
void ScrollJumpButtons::followEnd(int, int maximum)
{
    if (m_glidingToEnd && m_glide->state() == QAbstractAnimation::Running)
        m_glide->setEndValue(maximum);
}

} // namespace oravela

#include "moc_scroll_jump_buttons.cpp"
