/*
 * Builds a column of icon, title, optional message and optional action, where the last two each
 * have a gap widget above them that shows only when they do. Three icon sources are remembered
 * side by side. A change of source, of icon size or of palette ends in paintIcon(), which picks
 * the source and draws the pixmap again.
 */
#include "core/widgets/page/empty_state.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_state_column.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

EmptyState::EmptyState(const QString& title, const QString& message, PageStateIconKind icon, QWidget* parent)
    : QWidget(parent)
    , m_iconKind(icon)
    , m_iconSize(pageStateIconSize)
{
    setObjectName(QStringLiteral("emptyState"));
    // Fills in m_icon, which has no value before this call, so it has to run before paintIcon() at
    // the end.
    m_column = makePageStateColumn(this, m_icon);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont font = m_title->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    m_column->addWidget(m_title);
    m_message = makePageStateMessage(message, this);
    m_messageGap = new QWidget(this);
    m_messageGap->setFixedHeight(8);
    m_column->addWidget(m_messageGap);
    m_column->addWidget(m_message);
    // The gaps are widgets, not layout spacing, because a hidden widget takes no room: an empty
    // message leaves no hole under the title.
    m_messageGap->setVisible(!message.isEmpty());
    m_message->setVisible(!message.isEmpty());
    m_actionGap = new QWidget(this);
    m_actionGap->setFixedHeight(16);
    m_actionGap->hide();
    m_column->addWidget(m_actionGap);
    m_actionSlot = new QVBoxLayout;
    m_actionSlot->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_actionSlot);
    finishPageStateColumn(m_column);
    paintIcon();
}

void EmptyState::setAction(QWidget* action)
{
    // The former action is destroyed, not handed back. One already destroyed elsewhere reads as
    // null through the QPointer, and the delete then does nothing.
    delete m_action;
    m_action = action;
    m_actionGap->setVisible(action != nullptr);
    if (action) {
        m_actionSlot->addWidget(action, 0, Qt::AlignHCenter);
        action->show();
    }
}

void EmptyState::setIcon(AppIconKind icon)
{
    m_kitIcon = icon;
    paintIcon();
}

void EmptyState::setIconName(const QString& name)
{
    m_iconName = name;
    paintIcon();
}

void EmptyState::setIconSize(int pixels)
{
    m_iconSize = pixels;
    m_icon->setFixedSize(pixels, pixels);
    paintIcon();
}

QString EmptyState::title() const { return m_title->text(); }

QString EmptyState::message() const { return m_message->text(); }

void EmptyState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icon is drawn in a theme colour: draw it again when the theme changes.
    if (event->type() == QEvent::PaletteChange)
        paintIcon();
}

void EmptyState::paintIcon()
{
    const QColor color = appColors().border;
    // A registry name wins over a kit icon, whichever was set last; clearing the name brings back
    // the kit icon or, if none was set, the placeholder icon.
    if (!m_iconName.isEmpty()) {
        m_icon->setPixmap(iconPixmap(m_iconName, color, m_iconSize));
        return;
    }
    m_icon->setPixmap(
        m_kitIcon ? appIconPixmap(*m_kitIcon, color, m_iconSize) : pageStateIconPixmap(m_iconKind, color, m_iconSize));
}

} // namespace oravela

#include "moc_empty_state.cpp"
