/*
 * Wraps a scroll area in a layout and floats a band with a button over its bottom while enough
 * content remains below. The area's vertical scroll bar drives it all: its value and range signals
 * call refresh, which shows or hides the band and places it. A click animates that same bar, so
 * the movement comes back through refresh and the band goes away near the end. The button is a
 * child of the band and is hidden with it.
 */
#include "core/widgets/navigation/scroll_more_hint.h"

#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

// With a font no taller than the 16 px arrow the button is 2 + 16 + 2 = 20 px high, which makes
// the band 24 + 20 + 4 = 48 px.
constexpr int kFadeAbove = 24;
constexpr int kBelow = 4;
constexpr int kPadding = 12;
constexpr int kArrow = 16;

// The transparent "Mais itens ↓" button. In a list narrower than it (the rail's "Mais") it gives up its side
// padding and keeps its label centred.
class MoreButton : public QAbstractButton
{
public:
    MoreButton(const QString& label, const QColor& color, QWidget* parent)
        : QAbstractButton(parent)
        , m_color(color)
    {
        setObjectName(QStringLiteral("scroll-more-hint"));
        setText(label);
        setCursor(Qt::PointingHandCursor);
        QFont small = font();
        small.setPixelSize(12);
        small.setWeight(QFont::DemiBold);
        setFont(small);
        resize(sizeHint());
        setFocusPolicy(Qt::TabFocus);
        new EnterKeyClick(this);
    }

    QSize sizeHint() const override
    {
        return { kPadding + contentWidth() + kPadding, 2 + std::max(kArrow, fontMetrics().height()) + 2 };
    }

    // Without its side padding the label and arrow still show whole (the rail's width).
    QSize minimumSizeHint() const override { return { contentWidth(), sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(m_color, isDown() ? 0.2 : 0.1));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        paintFocusRing(painter, *this, QRectF(rect()), 6, m_color);
        painter.setPen(m_color);
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // With 80 px of content the size hint is 104 px; squeezed to 90 px the label starts at x =
        // 5, and below 80 px it stays at 0 rather than going negative.
        const int x = std::max(0, (width() - contentWidth()) / 2);
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter, text());
        painter.drawPixmap(QRect(x + textWidth + 2, (height() - kArrow) / 2, kArrow, kArrow),
            appIconPixmap(AppIconKind::expandMore, m_color, kArrow));
    }

private:
    int contentWidth() const { return fontMetrics().horizontalAdvance(text()) + 2 + kArrow; }

    QColor m_color;
};

// The band over the list's bottom: a fade into the background, solid behind the button so that the entry
// passing under it does not show through the label.
class HintBand : public QWidget
{
public:
    HintBand(const QColor& fade, QWidget* parent)
        : QWidget(parent)
        , m_fade(fade)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, withOpacity(m_fade, 0));
        // In a 48 px band the colour is full from 24 / 48 = 0.5 down, just where place() puts the
        // button's top. The bounds keep the stop within 1 and avoid dividing by a zero height.
        gradient.setColorAt(std::min(1.0, double(kFadeAbove) / std::max(1, height())), m_fade);
        gradient.setColorAt(1, m_fade);
        painter.fillRect(rect(), gradient);
    }

private:
    QColor m_fade;
};

} // namespace

// A ready-made area ignores the offered parent; adding it to the layout in the other constructor
// reparents it.
ScrollMoreHint::ScrollMoreHint(QAbstractScrollArea* area, const QString& label, const QColor& fadeColor,
    const QColor& foregroundColor, QWidget* parent)
    : ScrollMoreHint([area](QWidget*) { return area; }, label, fadeColor, foregroundColor, parent)
{
}

// Initialisation follows the declaration order of the members: the button needs the band as its
// parent, and the animation needs the area's scroll bar, so makeArea must not return null.
ScrollMoreHint::ScrollMoreHint(const AreaMaker& makeArea, const QString& label, const QColor& fadeColor,
    const QColor& foregroundColor, QWidget* parent)
    : QWidget(parent)
    , m_band(new HintBand(fadeColor, this))
    , m_button(new MoreButton(label, foregroundColor, m_band))
    , m_area(makeArea(this))
    , m_animation(new QPropertyAnimation(m_area->verticalScrollBar(), "value", this))
{
    setObjectName(QStringLiteral("scrollMoreHint"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_area);
    m_animation->setDuration(250);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_button, &QAbstractButton::clicked, this, &ScrollMoreHint::scrollDown);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollMoreHint::refresh);
    connect(m_area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollMoreHint::refresh);
    m_band->hide();
    refresh();
}

// Asks for the band's own hidden flag, not isVisible(), which would be false as long as the whole
// widget is off screen.
bool ScrollMoreHint::isHintShown() const { return !m_band->isHidden(); }

void ScrollMoreHint::refresh()
{
    const QScrollBar* bar = m_area->verticalScrollBar();
    // With a maximum of 1000 the band shows at 995 and is gone at 996.
    const bool show = bar->maximum() - bar->value() > 4;
    if (show != isHintShown())
        m_band->setVisible(show);
    place();
}

void ScrollMoreHint::place()
{
    m_button->resize(std::min(m_button->sizeHint().width(), width()), m_button->sizeHint().height());
    const int height = kFadeAbove + m_button->height() + kBelow;
    m_band->setGeometry(0, this->height() - height, width(), height);
    m_button->move((width() - m_button->width()) / 2, kFadeAbove);
    // The area is created after the band and would otherwise lie above it.
    m_band->raise();
}

void ScrollMoreHint::scrollDown()
{
    QScrollBar* bar = m_area->verticalScrollBar();
    // A 500 px viewport moves on by 400 px; from 700 with a maximum of 1000 the target is 1000,
    // not 1100.
    const int target
        = std::clamp(bar->value() + int(0.8 * m_area->viewport()->height()), bar->minimum(), bar->maximum());
    m_animation->stop();
    m_animation->setStartValue(bar->value());
    m_animation->setEndValue(target);
    m_animation->start();
}

void ScrollMoreHint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace oravela

#include "moc_scroll_more_hint.cpp"
