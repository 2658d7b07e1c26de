/*
 * Builds the pill from an icon, a title cut to fit and a close button, and turns clicks into two
 * signals. The buttons handle their own clicks, so the mouse handler covers the icon and the empty
 * space around them. The pill changes nothing itself; whoever listens restores or closes the
 * editor.
 */
#include "core/widgets/floating_dock/floating_editor_pill.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace oravela {

FloatingEditorPill::FloatingEditorPill(const QString& title, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("floatingEditorPill"));
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    auto* mark = new QLabel(this);
    mark->setPixmap(iconPixmap(u"notes", appColors().inkSoft, 18));
    layout->addWidget(mark);
    m_title = new QPushButton(this);
    m_title->setObjectName(QStringLiteral("floatingEditorPillTitle"));
    m_title->setFlat(true);
    // Applies the style's font now, so the title is measured with the font it will be drawn in.
    m_title->ensurePolished();
    const QString shown = m_title->fontMetrics().elidedText(title, Qt::ElideRight, kTitleWidth);
    m_title->setText(plainButtonText(shown));
    // Only a shortened title needs the tooltip to be read in full.
    if (shown != title)
        m_title->setToolTip(title);
    m_title->setMaximumWidth(kTitleWidth);
    layout->addWidget(m_title);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this, 16, 20);
    layout->addWidget(close);
    connect(m_title, &QPushButton::clicked, this, &FloatingEditorPill::restoreRequested);
    connect(close, &AppIconButton::clicked, this, &FloatingEditorPill::closeRequested);
}

void FloatingEditorPill::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Letting go outside the pill cancels the click, as on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit restoreRequested();
}

} // namespace oravela

#include "moc_floating_editor_pill.cpp"
