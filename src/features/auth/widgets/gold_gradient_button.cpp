/*
 * Paints the gold button itself and gathers its state in refresh(), which setBusy() and
 * setAvailable() both end in. Being enabled is derived there from the two flags, so callers should
 * use these setters rather than setEnabled(). The spinner's ticks only request repaints, and
 * paintEvent() then picks the spinner or the label from m_busy.
 */
#include "features/auth/widgets/gold_gradient_button.h"

#include "core/widgets/buttons/enter_key_click.h"
#include "features/auth/widgets/drop_shadow_underlay.h"
#include "features/auth/widgets/spinner_animation.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace oravela {

namespace {

const QColor goldDeep(0xA0, 0x75, 0x39);
const QColor goldLight(0xC7, 0x9A, 0x5E);
const QColor goldFlat(0xE3, 0xC2, 0x93);
constexpr int verticalPadding = 14;

// Shared by sizeHint() and paintEvent(), so the label is measured in the font it is drawn in.
QFont labelFont(QFont font)
{
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

GoldGradientButton::GoldGradientButton(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_spinner(new SpinnerAnimation(this))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    new EnterKeyClick(this);
    // The underlay watches this button's events, so disabling it in refresh() also hides the
    // shadow.
    new DropShadowUnderlay(this,
        DropShadowLook { .color = QColor(0xB8, 0x88, 0x4D, int(0.35 * 255)),
            .offset = { 0, 6 },
            .blurRadius = 16,
            .cornerRadius = 8,
            .hiddenWhileDisabled = true });
    connect(m_spinner, &SpinnerAnimation::ticked, this, qOverload<>(&QWidget::update));
}

GoldGradientButton::~GoldGradientButton() = default;

void GoldGradientButton::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setRunning(busy);
    refresh();
}

void GoldGradientButton::setAvailable(bool available)
{
    m_available = available;
    refresh();
}

// Qt hands the focus of a button being disabled to the next control, which would be a field with all its
// text selected: the next key typed would replace it. The button lets go of the focus instead and takes it
// back once it can be pressed again.
void GoldGradientButton::refresh()
{
    const bool enabled = m_available && !m_busy;
    // This has to run before setEnabled(false), which would already move the focus on. A further
    // refresh while disabled finds no focus and leaves m_refocus as it was, so the wish survives
    // until both flags allow a press.
    if (!enabled && hasFocus()) {
        m_refocus = true;
        clearFocus();
    }
    setEnabled(enabled);
    // The exchange clears the wish on the first enabling, even if the later tests fail, so it
    // can't pull the focus back at some later time. If another widget has the focus by then, it
    // keeps it.
    if (enabled && std::exchange(m_refocus, false) && isVisible() && !QApplication::focusWidget())
        setFocus(Qt::OtherFocusReason);
    // Busy can change while the button stays disabled as unavailable, and the switch between label
    // and spinner still needs a repaint.
    update();
}

QSize GoldGradientButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont(font()));
    // The 22 is the spinner's side, so the height suits both contents: a 20 px high label gives 22
    // + 28 = 50.
    return { metrics.horizontalAdvance(text()) + 48, std::max(metrics.height(), 22) + 2 * verticalPadding };
}

QSize GoldGradientButton::minimumSizeHint() const { return { 120, sizeHint().height() }; }

void GoldGradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    if (isEnabled()) {
        QLinearGradient fill(rect().topLeft(), rect().topRight());
        fill.setColorAt(0, goldDeep);
        fill.setColorAt(0.5, goldLight);
        fill.setColorAt(1, goldDeep);
        painter.fillPath(shape, fill);
        // Pressed wins over hover: a faint black darkens the gradient, a faint white lightens it.
        if (isDown())
            painter.fillPath(shape, QColor(0, 0, 0, 30));
        else if (underMouse())
            painter.fillPath(shape, QColor(255, 255, 255, 25));
    } else {
        painter.fillPath(shape, goldFlat);
    }
    if (hasFocus() && isEnabled()) {
        painter.setPen(QPen(QColor(255, 255, 255, 180), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
    }
    if (m_busy) {
        // In a 300 × 50 button the spinner's box starts at (139, 14).
        const QRectF box(QPointF(width() / 2.0 - 11, height() / 2.0 - 11), QSizeF(22, 22));
        m_spinner->paint(painter, box, Qt::white, 2);
        return;
    }
    painter.setPen(Qt::white);
    painter.setFont(labelFont(font()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace oravela

#include "moc_gold_gradient_button.cpp"
