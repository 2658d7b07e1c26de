#include "features/execution/widgets/execution_action_bar.h"

#include "core/widgets/buttons/app_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace oravela {

ExecutionActionBar::ExecutionActionBar(QWidget* parent)
    : QWidget(parent)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar"), this))
    , m_next(makeFilledButton(QStringLiteral("Avançar"), this))
    , m_execute(makeFilledButton(QStringLiteral("Executar serviço"), this))
    , m_executeSign(makeOutlinedButton(QStringLiteral("Executar e assinar"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cancel);
    layout->addStretch(1);
    layout->addWidget(m_next);
    layout->addWidget(m_executeSign);
    layout->addWidget(m_execute);
    connect(m_cancel, &QPushButton::clicked, this, &ExecutionActionBar::cancelRequested);
    connect(m_next, &QPushButton::clicked, this, &ExecutionActionBar::nextRequested);
    connect(m_execute, &QPushButton::clicked, this, &ExecutionActionBar::executeRequested);
    connect(m_executeSign, &QPushButton::clicked, this, &ExecutionActionBar::executeAndSignRequested);
    apply();
}

void ExecutionActionBar::setState(const ExecutionActionState& state)
{
    m_state = state;
    apply();
}

void ExecutionActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    apply();
}

void ExecutionActionBar::apply()
{
    const bool narrow = m_state.lastTab && width() < 480;
    QString label = narrow ? QStringLiteral("Executar") : QStringLiteral("Executar serviço");
    if (m_state.extraCount != 0)
        label += QStringLiteral(" (+%1)").arg(m_state.extraCount);
    if (m_state.submitting)
        label = QStringLiteral("Executando…");
    m_execute->setText(label);
    m_cancel->setVisible(!narrow);
    m_cancel->setEnabled(!m_state.submitting);
    m_next->setVisible(!m_state.lastTab);
    m_next->setEnabled(m_state.canAdvance);
    m_execute->setVisible(m_state.lastTab);
    m_execute->setEnabled(m_state.canExecute && !m_state.submitting);
    m_executeSign->setVisible(m_state.lastTab);
    m_executeSign->setEnabled(m_state.canExecute && !m_state.submitting);
}

} // namespace oravela

#include "moc_execution_action_bar.cpp"
