/*
 * Keeps the idle icon and label aside and rebuilds the button's look from them in refresh()
 * whenever the busy or available state changes. While busy, each spinner tick renders a new icon.
 */
#include "features/auth/widgets/busy_push_button.h"

#include "core/widgets/buttons/enter_key_click.h"
#include "features/auth/widgets/spinner_animation.h"

#include <QPainter>
#include <QPixmap>

namespace oravela {

BusyPushButton::BusyPushButton(const QString& text, QIcon idleIcon, int spinnerSize, QWidget* parent)
    : QPushButton(text, parent)
    , m_spinner(new SpinnerAnimation(this))
    , m_idleIcon(std::move(idleIcon))
    , m_label(text)
    , m_spinnerSize(spinnerSize)
{
    setCursor(Qt::PointingHandCursor);
    new EnterKeyClick(this);
    connect(m_spinner, &SpinnerAnimation::ticked, this, [this] {
        // A tick that arrives after the work has ended must not put the spinner back over the idle
        // icon.
        if (m_busy)
            setIcon(spinnerIcon());
    });
    refresh();
}

void BusyPushButton::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setRunning(busy);
    refresh();
}

void BusyPushButton::setAvailable(bool available)
{
    m_available = available;
    refresh();
}

void BusyPushButton::refresh()
{
    setEnabled(m_available && !m_busy);
    // The label comes from m_label because text() may be empty while busy; a text set directly on
    // the button lasts only until the next refresh.
    setText(m_busy && m_hidesText ? QString() : m_label);
    setIcon(m_busy ? spinnerIcon() : m_idleIcon);
}

QIcon BusyPushButton::spinnerIcon() const
{
    const QSize box = iconSize().expandedTo(QSize(m_spinnerSize, m_spinnerSize));
    // Drawn at twice the logical size to stay sharp on dense displays: an 18 px box becomes 36
    // pixels.
    QPixmap pixmap(box * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRectF spinnerBox(
        (box.width() - m_spinnerSize) / 2.0, (box.height() - m_spinnerSize) / 2.0, m_spinnerSize, m_spinnerSize);
    m_spinner->paint(painter, spinnerBox, palette().color(QPalette::ButtonText), 2);
    painter.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // A busy button is disabled, and without this entry Qt would derive a greyed spinner.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

} // namespace oravela

#include "moc_busy_push_button.cpp"
