/*
 * Shows a failed load as an icon, a message and a retry button, and does no retrying itself: a
 * click is passed on as retryRequested() for the owner to act on. The constructor builds the
 * column once; later changes of icon or palette go through paintIcons(), which redraws both icons.
 */
#include "core/widgets/page/error_state.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/page/page_state_column.h"
#include "core/widgets/page/page_state_icon.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ErrorState::ErrorState(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorState"));
    // Sets m_icon. It and m_retry must both exist before paintIcons() runs, which uses them
    // unchecked.
    QVBoxLayout* column = makePageStateColumn(this, m_icon);
    m_message = makePageStateMessage(message, this);
    column->addWidget(m_message);
    column->addSpacing(16);
    m_retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), this);
    m_retry->setObjectName(QStringLiteral("errorStateRetry"));
    m_retry->setIconSize(QSize(18, 18));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    finishPageStateColumn(column);
    connect(m_retry, &QPushButton::clicked, this, &ErrorState::retryRequested);
    paintIcons();
}

void ErrorState::setMessage(const QString& message) { m_message->setText(message); }

void ErrorState::setIcon(PageStateIconKind icon)
{
    m_iconKind = icon;
    paintIcons();
}

QString ErrorState::message() const { return m_message->text(); }

void ErrorState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icons are drawn in theme colours: draw them again when the theme changes.
    if (event->type() == QEvent::PaletteChange)
        paintIcons();
}

void ErrorState::paintIcons()
{
    const AppColorsExt& colors = appColors();
    m_icon->setPixmap(pageStateIconPixmap(m_iconKind, colors.danger, pageStateIconSize));
    // A pixmap does not tell which icon it shows, so the name is kept readable on the label and
    // updated with each redraw.
    m_icon->setProperty("iconName", pageStateIconName(m_iconKind));
    // Drawn at 18 to match the icon size given to the button in the constructor.
    m_retry->setIcon(pageStateIcon(PageStateIconKind::refresh, colors.ink, 18));
}

} // namespace oravela

#include "moc_error_state.cpp"
