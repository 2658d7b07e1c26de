#include "features/agenda/batch/batch_progress_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/agenda/batch/batch_rules.h"
#include "features/agenda/batch/batch_status_icon.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace oravela {

namespace {

constexpr int batchChipLabelWidth = 160;
// A chip and the sideways scroll bar under it when the chips overflow.
constexpr int batchChipRowHeight = 34;

struct BatchChipLook
{
    QColor background;
    QColor border;
    QColor text;
    QString tooltip;
};

QColor batchWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QString batchRgba(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QString batchStatusTooltip(const BatchItem& item)
{
    switch (item.status) {
    case BatchItemStatus::success:
        return QStringLiteral("Concluído com sucesso");
    case BatchItemStatus::error:
        return item.error && !item.error->isEmpty() ? *item.error : QStringLiteral("Falhou");
    case BatchItemStatus::running:
        return QString::fromUtf8("Em execução");
    case BatchItemStatus::pending:
        break;
    }
    return QString::fromUtf8("Aguardando execução");
}

BatchChipLook batchChipLook(const BatchItem& item, bool current)
{
    const AppColorsExt& colors = appColors();
    const QString tooltip = batchStatusTooltip(item);
    if (current)
        return { batchWithAlpha(colors.sage600, 0.10), colors.sage600, colors.sage600, tooltip };
    switch (item.status) {
    case BatchItemStatus::success:
        return { batchWithAlpha(colors.success, 0.10), batchWithAlpha(colors.success, 0.40), colors.success, tooltip };
    case BatchItemStatus::error:
        return { batchWithAlpha(colors.danger, 0.08), batchWithAlpha(colors.danger, 0.40), colors.danger, tooltip };
    case BatchItemStatus::pending:
    case BatchItemStatus::running:
        break;
    }
    return { colors.background, colors.border, colors.inkSoft, tooltip };
}

} // namespace

BatchProgressBar::BatchProgressBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("batchProgressBar"));
    const AppColorsExt& colors = appColors();
    setStyleSheet(QStringLiteral("#batchProgressBar { background: %1; border: none; border-bottom: 1px solid %2; }")
                      .arg(colors.surface.name(), colors.border.name()));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    m_summary = new QLabel(this);
    m_summary->setStyleSheet(QStringLiteral("font-weight: 600;"));
    m_failed = new QLabel(this);
    m_failed->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(colors.danger.name()));
    auto* summary = new QHBoxLayout;
    summary->setSpacing(0);
    summary->addWidget(m_summary);
    summary->addWidget(m_failed);
    row->addLayout(summary);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_chipRow = new QWidget(scroll);
    m_chipLayout = new QHBoxLayout(m_chipRow);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    m_chipLayout->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_chipLayout->setSpacing(6);
    scroll->setWidget(m_chipRow);
    scroll->setFixedHeight(batchChipRowHeight);
    row->addWidget(scroll, 1);
    m_retry = makeOutlinedButton(QStringLiteral("Tentar novamente os que falharam"), this);
    m_retry->setIcon(themedIcon(u"refresh", colors.sage600));
    connect(m_retry, &QPushButton::clicked, this, &BatchProgressBar::retryRequested);
    row->addWidget(m_retry);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Encerrar lote"), this, 18, 32);
    connect(m_close, &QAbstractButton::clicked, this, &BatchProgressBar::closeRequested);
    row->addWidget(m_close);
    setVisible(false);
}

void BatchProgressBar::setBatch(const std::optional<QList<BatchItem>>& items, const std::optional<QString>& currentId)
{
    while (QLayoutItem* old = m_chipLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    const QList<BatchItem> shown = items.value_or(QList<BatchItem>());
    setVisible(shown.size() >= 2);
    if (shown.size() < 2)
        return;
    const BatchCounts counts = batchCounts(shown);
    m_summary->setText(QString::fromUtf8("Lote: %1/%2 concluídos").arg(counts.done).arg(counts.total));
    m_failed->setText(QString::fromUtf8(" · %1 com erro").arg(counts.failed));
    m_failed->setVisible(counts.failed > 0);
    for (int index = 0; index < shown.size(); ++index) {
        const BatchItem& item = shown[index];
        QFrame* chip = buildChip(index, item, currentId && *currentId == item.id, m_chipRow);
        m_chipLayout->addWidget(chip);
        // At once, not on the layout's next pass: the bar redraws while a dialog waits over the page.
        chip->show();
    }
    m_chipLayout->addStretch(1);
    m_retry->setVisible(counts.finished() && counts.failed > 0);
}

QFrame* BatchProgressBar::buildChip(int index, const BatchItem& item, bool current, QWidget* parent)
{
    const BatchChipLook look = batchChipLook(item, current);
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("batchChip"));
    chip->setProperty("itemId", item.id);
    chip->setToolTip(look.tooltip);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setStyleSheet(QStringLiteral("#batchChip { background: %1; border: 1px solid %2; border-radius: 6px; }")
                            .arg(batchRgba(look.background), batchRgba(look.border)));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(new BatchStatusIcon(item.status, look.text, chip));
    auto* position = new QLabel(QStringLiteral("%1.").arg(index + 1), chip);
    position->setStyleSheet(QStringLiteral("color: %1;").arg(batchRgba(batchWithAlpha(look.text, 0.70))));
    row->addWidget(position);
    auto* label = new QLabel(chip);
    label->setObjectName(QStringLiteral("batchChipLabel"));
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: %2;")
                             .arg(look.text.name(), current ? QStringLiteral("700") : QStringLiteral("400")));
    // Measured with the font the style sheets give it, not the default one.
    label->ensurePolished();
    label->setText(label->fontMetrics().elidedText(item.label, Qt::ElideRight, batchChipLabelWidth));
    row->addWidget(label);
    return chip;
}

QString BatchProgressBar::summaryText() const
{
    return m_failed->isVisibleTo(this) ? m_summary->text() + m_failed->text() : m_summary->text();
}

QList<QFrame*> BatchProgressBar::chips() const
{
    return m_chipRow->findChildren<QFrame*>(QStringLiteral("batchChip"), Qt::FindDirectChildrenOnly);
}

} // namespace oravela

#include "moc_batch_progress_bar.cpp"
