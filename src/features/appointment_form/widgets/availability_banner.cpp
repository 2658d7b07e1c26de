#include "features/appointment_form/widgets/availability_banner.h"

#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/notices/collapsible_banner.h"

#include <QColor>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QColor availabilityGreen = QColor(0x5A, 0x8B, 0x6C);
const QColor availabilityRed = QColor(0xC4, 0x5C, 0x4C);
const QColor availabilityGold = QColor(0xA0, 0x75, 0x39);
const QColor availabilityMuted = QColor(0x6F, 0x78, 0x73);

QString availabilityBoxStyle(const QColor& color)
{
    return QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,26); border: 1px solid rgba(%2,%3,%4,102);"
                          " border-radius: 6px; padding: 6px 8px; }")
        .arg(color.name())
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

} // namespace

AvailabilityBanner::AvailabilityBanner(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("availabilityBanner"));
    m_layout->setContentsMargins(0, 0, 0, 4);
    m_layout->setSpacing(4);
}

void AvailabilityBanner::clear()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_text.clear();
}

void AvailabilityBanner::addProgress()
{
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    m_layout->addWidget(bar);
    m_text = QStringLiteral("Verificando a disponibilidade");
}

void AvailabilityBanner::addLine(const QString& text, const QColor& color)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setStyleSheet(availabilityBoxStyle(color));
    m_layout->addWidget(label);
    m_text = text;
}

void AvailabilityBanner::addIssues(const AvailabilityState& state, const QStringList& messages)
{
    const bool conflict = !state.conflicts.isEmpty();
    const QColor accent = conflict ? availabilityRed : availabilityGold;
    CollapsibleBannerLook look;
    look.icon = conflict ? AppIconKind::calendar : AppIconKind::errorOutline;
    look.foreground = accent;
    look.background = conflict ? QColor(accent.red(), accent.green(), accent.blue(), 20) : QColor(0xFA, 0xF3, 0xE8);
    look.border = conflict ? QColor(accent.red(), accent.green(), accent.blue(), 102) : QColor(0xE3, 0xC2, 0x93);
    QList<QWidget*> details;
    for (const QString& message : messages) {
        auto* line = new QLabel(QStringLiteral("\u2022 ") + message);
        line->setWordWrap(true);
        details.append(line);
    }
    auto* hint = new QLabel(QStringLiteral("Você pode agendar assim mesmo \u2014 vamos pedir uma confirmação."));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(availabilityMuted.name()));
    details.append(hint);
    const QString title = availabilityBannerTitle(state, messages);
    auto* banner = new CollapsibleBanner(title, look, {}, details, this);
    banner->setExpanded(m_expandedSet ? m_expanded : conflict);
    connect(banner, &CollapsibleBanner::toggleRequested, this, [this, banner] {
        m_expandedSet = true;
        m_expanded = !banner->isExpanded();
        banner->setExpanded(m_expanded);
    });
    m_layout->addWidget(banner);
    m_text = title;
}

void AvailabilityBanner::showState(const AvailabilityState& state, const QStringList& messages, bool hasRoom)
{
    clear();
    switch (state.status) {
    case AvailabilityStatus::checking:
        addProgress();
        break;
    case AvailabilityStatus::failed:
        // Never let an unanswered check pass for a free slot.
        addLine(QStringLiteral("Não foi possível verificar a disponibilidade deste horário."), availabilityMuted);
        break;
    case AvailabilityStatus::issues:
        addIssues(state, messages);
        break;
    case AvailabilityStatus::free:
        if (hasRoom)
            addLine(QStringLiteral("Sala disponível neste horário."), availabilityGreen);
        break;
    case AvailabilityStatus::notChecked:
        break;
    }
    setVisible(!m_text.isEmpty());
    updateGeometry();
}

} // namespace oravela
