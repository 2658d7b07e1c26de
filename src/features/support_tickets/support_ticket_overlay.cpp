#include "features/support_tickets/support_ticket_overlay.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/support_tickets/models/support_ticket_texts.h"
#include "features/support_tickets/support_ticket_composer.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/support_tickets/support_ticket_shots.h"
#include "features/support_tickets/widgets/ticket_over_dialog_chip.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

namespace {

constexpr int edgeGap = 12;

QPushButton* barButton(const QString& icon, const QString& label, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                       "padding: 6px 10px; font-weight: 600; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 30); border-radius: 6px; }")
            .arg(appColors().surface.name()));
    button->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty())
        button->setIcon(themedIcon(icon, appColors().surface));
    return button;
}

} // namespace

SupportTicketOverlay::SupportTicketOverlay(QWidget* parent)
    : QWidget(parent)
    , m_draft(readProvider(supportTicketDraftProvider))
    , m_overDialog(new TicketOverDialogChip(this, m_draft))
{
    setObjectName(QStringLiteral("supportTicketOverlay"));
    connect(&m_draft, &Notifier::changed, this, &SupportTicketOverlay::render);
    if (parent)
        parent->installEventFilter(this);
    render();
}

// Made the first time a draft waits: most runs never show it, and it would be styled with the window.
void SupportTicketOverlay::buildBar()
{
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("supportTicketDraftBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    const QColor inverse = appColors().ink;
    const QColor onInverse = appColors().surface;
    m_bar->setStyleSheet(
        QStringLiteral("#supportTicketDraftBar { background: %1; border-radius: 10px; }"
                       "#supportTicketDraftBar QLabel, #supportTicketDraftBar QPushButton { color: %2; }")
            .arg(inverse.name(), onInverse.name()));
    auto* shadow = new QGraphicsDropShadowEffect(m_bar);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 90));
    m_bar->setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(14, 6, 8, 6);
    auto* icon = new QLabel(m_bar);
    icon->setPixmap(iconPixmap(u"receipt", onInverse, 20));
    row->addWidget(icon);
    m_text = new QLabel(m_bar);
    m_text->setObjectName(QStringLiteral("supportTicketDraftText"));
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text);
    m_attach = barButton(QStringLiteral("photo_camera"), QStringLiteral("Anexar esta tela"),
        QStringLiteral("supportTicketAttachScreen"), m_bar);
    m_back = barButton(QString(), QStringLiteral("Voltar ao chamado"), QStringLiteral("supportTicketBack"), m_bar);
    row->addWidget(m_attach);
    row->addWidget(m_back);
    connect(m_attach, &QPushButton::clicked, this, [this] {
        QWidget* context = rootContext();
        whileAlive(context, captureSupportTicketShot(context, &m_draft), [] {});
    });
    connect(m_back, &QPushButton::clicked, this, [this] {
        QWidget* context = rootContext();
        whileAlive(context, showCreateSupportTicketDialog(context), [](const std::optional<QString>&) {});
    });
}

QPushButton* SupportTicketOverlay::overDialogChip() const { return m_overDialog->chip(); }

QWidget* SupportTicketOverlay::rootContext() { return parentWidget() ? parentWidget() : this; }

bool SupportTicketOverlay::event(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        place();
    }
    return QWidget::event(event);
}

bool SupportTicketOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SupportTicketOverlay::render()
{
    const bool shown = m_draft.isActive() && m_draft.isMinimized();
    if (!m_bar && !shown) {
        place();
        return;
    }
    if (!m_bar)
        buildBar();
    m_text->setText(draftBarText(m_draft.shots().size()));
    m_bar->setVisible(shown);
    place();
}

// Only the bar's own rectangle is taken, so the page around it keeps its clicks.
void SupportTicketOverlay::place()
{
    if (!m_bar || !m_bar->isVisibleTo(this) || !parentWidget()) {
        setGeometry(0, 0, 0, 0);
        return;
    }
    const QSize size = m_bar->sizeHint();
    m_bar->setGeometry(QRect(QPoint(0, 0), size));
    setGeometry(edgeGap, parentWidget()->height() - edgeGap - size.height(), size.width(), size.height());
    raise();
}

} // namespace oravela

#include "moc_support_ticket_overlay.cpp"
