/*
 * Keeps three buttons for the widget's whole life and changes only the layout around them and
 * which of them show. Width changes and the recording notifier lead to arrange(), while step
 * changes lead to showButtons(), which arrange() also runs after a rebuild. Clicks are passed on
 * as signals; the step moves only when the owner calls setStep().
 */
#include "features/budgets/widgets/budget_step_navigation.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/recording/recording_controller.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace oravela {

BudgetStepNavigation::BudgetStepNavigation(int stepCount, QWidget* parent)
    : QWidget(parent)
    , m_stepCount(stepCount)
    , m_cancel(makeOutlinedButton(QStringLiteral("Cancelar"), this))
    , m_back(makeOutlinedButton(QStringLiteral("Voltar"), this))
    , m_forward(makeFilledButton(QStringLiteral("Avançar"), this))
{
    setObjectName(QStringLiteral("budgetStepNavigation"));
    m_cancel->setObjectName(QStringLiteral("budgetEditCancel"));
    m_back->setObjectName(QStringLiteral("budgetEditBack"));
    m_forward->setObjectName(QStringLiteral("budgetEditForward"));
    m_back->setIcon(themedIcon(u"chevron_left", appColors().ink));
    connect(m_cancel, &QPushButton::clicked, this, &BudgetStepNavigation::cancelRequested);
    connect(m_back, &QPushButton::clicked, this, &BudgetStepNavigation::backRequested);
    connect(m_forward, &QPushButton::clicked, this, &BudgetStepNavigation::forwardRequested);
    // The margin follows the recording panel as it comes and goes.
    connect(&readProvider(recordingProvider), &Notifier::changed, this, [this] { arrange(m_wrapped); });
    // Builds the first layout; m_wrapped is already false, so m_arranged is what keeps this call
    // from being taken for a mere margin update.
    arrange(false);
    showButtons();
}

void BudgetStepNavigation::setStep(int step)
{
    m_step = step;
    showButtons();
}

// Disables all three buttons, so neither leaving nor a second save can be asked for from this row
// while one is running.
void BudgetStepNavigation::setSaving(bool saving)
{
    for (QPushButton* button : { m_cancel, m_back, m_forward })
        button->setEnabled(!saving);
}

// The margin for the unwrapped row; arrange() uses 0 instead while the buttons are wrapped.
int BudgetStepNavigation::rightMargin() const
{
    return readProvider(recordingProvider).showsIndicator() ? besideRecording : plainMargin;
}

void BudgetStepNavigation::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Exactly 600 px still counts as wide; 599 wraps. Rebuilding only when this answer changes
    // keeps an ordinary resize from replacing the layout.
    const bool wrapped = event->size().width() < wrapBelow;
    if (wrapped != m_wrapped)
        arrange(wrapped);
}

void BudgetStepNavigation::arrange(bool wrapped)
{
    const int margin = wrapped ? 0 : rightMargin();
    // Same arrangement as before, as when the recording panel appears: only the margin moves, from
    // 76 to 328 or back, and the layout is kept.
    if (m_arranged && wrapped == m_wrapped) {
        layout()->setContentsMargins(0, 0, margin, 0);
        return;
    }
    // Stored before showButtons() runs below, since the visibility of "Cancelar" depends on it.
    m_wrapped = wrapped;
    m_arranged = true;
    // The buttons stay; only the box that holds them is made again.
    delete layout();
    if (wrapped) {
        auto* flow = new FlowLayout(this, 8, 8, Qt::AlignRight);
        flow->setContentsMargins(0, 0, margin, 0);
        for (QPushButton* button : { m_cancel, m_back, m_forward })
            flow->addWidget(button);
    } else {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, margin, 0);
        line->setSpacing(12);
        line->addWidget(m_cancel);
        line->addStretch(1);
        line->addWidget(m_back);
        line->addWidget(m_forward);
    }
    showButtons();
}

void BudgetStepNavigation::showButtons()
{
    // Wrapped, "Voltar" stands in for "Cancelar" past the first step.
    m_cancel->setVisible(!m_wrapped || m_step == 0);
    m_back->setVisible(m_step > 0);
    // Steps count from 0: with a stepCount of 3, step 2 is the last.
    const bool last = m_step == m_stepCount - 1;
    m_forward->setText(last ? QStringLiteral("Salvar alterações") : QStringLiteral("Avançar"));
    // The icon is set again on each call because the same button serves both roles.
    m_forward->setIcon(themedIcon(last ? u"check" : u"chevron_right", appColors().surface));
    // The chevron follows "Avançar"; the check leads "Salvar alterações".
    m_forward->setLayoutDirection(last ? Qt::LeftToRight : Qt::RightToLeft);
}

} // namespace oravela

#include "moc_budget_step_navigation.cpp"
