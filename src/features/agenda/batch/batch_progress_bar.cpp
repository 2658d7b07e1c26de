/*
 * Shows a batch snapshot as a summary, a chip row and two buttons. setBatch is the entry for data:
 * it refills the chip model, decides whether the bar shows, runs or stops the spin timer and
 * rewrites the labels. The timer stores an angle on the chip view, where the delegate reads it
 * while painting. The buttons only emit signals, so the batch itself changes elsewhere and comes
 * back through setBatch.
 */
#include "features/agenda/batch/batch_progress_bar.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/agenda/batch/batch_chip_delegate.h"
#include "features/agenda/batch/batch_chip_model.h"
#include "features/agenda/batch/batch_rules.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace oravela {

namespace {

// A chip and the sideways scroll bar under it when the chips overflow.
constexpr int batchChipRowHeight = 34;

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
    // The stretch of 1 gives the chips the spare width, keeping the summary at the left and the
    // buttons at the right.
    row->addWidget(buildChipRow(), 1);
    m_spin = new QTimer(this);
    m_spin->setInterval(40);
    // Twelve degrees every 40 ms makes 30 steps, or a full turn in about 1.2 seconds. The property
    // alone does not repaint the chips, so the viewport is updated explicitly.
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 12) % 360;
        m_chipView->setProperty(batchChipSpinAngleProperty, m_spinAngle);
        m_chipView->viewport()->update();
    });
    m_retry = makeOutlinedButton(QStringLiteral("Tentar novamente os que falharam"), this);
    m_retry->setObjectName(QStringLiteral("batchRetry"));
    m_retry->setIcon(themedIcon(u"refresh", colors.sage600));
    connect(m_retry, &QPushButton::clicked, this, &BatchProgressBar::retryRequested);
    row->addWidget(m_retry);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Encerrar lote"), this, 18, 32);
    close->setObjectName(QStringLiteral("batchClose"));
    connect(close, &QAbstractButton::clicked, this, &BatchProgressBar::closeRequested);
    row->addWidget(close);
    // Stays hidden until setBatch brings at least two items.
    setVisible(false);
}

QListView* BatchProgressBar::buildChipRow()
{
    m_chips = new BatchChipModel(this);
    auto* view = new QListView(this);
    view->setObjectName(QStringLiteral("batchChips"));
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setStyleSheet(QStringLiteral("QListView#batchChips { background: transparent; border: none; }"));
    view->viewport()->setAutoFillBackground(false);
    // A view does not take ownership of its delegate, so the delegate is given the view as its
    // parent.
    view->setItemDelegate(new BatchChipDelegate(view));
    view->setModel(m_chips);
    view->setFixedHeight(batchChipRowHeight);
    m_chipView = view;
    return view;
}

// An absent batch is handled as an empty list. Below two items the chips are cleared and the timer
// stops, while the summary labels keep their last texts behind the hidden bar.
void BatchProgressBar::setBatch(const std::optional<QList<BatchItem>>& items, const std::optional<QString>& currentId)
{
    const QList<BatchItem> shown = items.value_or(QList<BatchItem>());
    m_chips->setItems(shown.size() >= 2 ? shown : QList<BatchItem>(), currentId);
    setVisible(shown.size() >= 2);
    const bool running = shown.size() >= 2 && std::any_of(shown.begin(), shown.end(), [](const BatchItem& item) {
        return item.status == BatchItemStatus::running;
    });
    // An active timer is left alone, because starting it again would restart its interval and
    // frequent updates would hold the mark still.
    if (running && !m_spin->isActive())
        m_spin->start();
    else if (!running)
        m_spin->stop();
    if (shown.size() < 2)
        return;
    const BatchCounts counts = batchCounts(shown);
    m_summary->setText(QString::fromUtf8("Lote: %1/%2 concluídos").arg(counts.done).arg(counts.total));
    m_failed->setText(QString::fromUtf8(" · %1 com erro").arg(counts.failed));
    m_failed->setVisible(counts.failed > 0);
    // Retry needs each item to have ended and at least one failure: with 5 items, 3 done and 1
    // failed, 4 is not 5 and it stays hidden; once the last one succeeds, 4 + 1 = 5 and it
    // appears.
    m_retry->setVisible(counts.finished() && counts.failed > 0);
}

bool BatchProgressBar::isSpinning() const { return m_spin->isActive(); }

QString BatchProgressBar::summaryText() const
{
    // isVisibleTo asks whether the label would show if the bar did, so the text is right even
    // while the bar or its window is hidden.
    return m_failed->isVisibleTo(this) ? m_summary->text() + m_failed->text() : m_summary->text();
}

} // namespace oravela

#include "moc_batch_progress_bar.cpp"
