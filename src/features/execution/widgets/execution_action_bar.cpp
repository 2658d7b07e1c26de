/*
 * Lays out the buttons that step through the execution tabs and finish on the last one, and
 * derives their labels, icons, visibility and enabled state from one stored ExecutionActionState.
 * setState replaces that state and apply redraws from it; a resize runs apply again, because the
 * compact form depends on the width. Clicks change nothing here: they are forwarded as signals,
 * and the owner answers with a new state.
 */
#include "features/execution/widgets/execution_action_bar.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace oravela {

namespace {

QIcon blankIcon()
{
    // A new pixmap has undefined contents, so it is filled before use; 18 x 18 matches the icon
    // size set on the button.
    QPixmap empty(18, 18);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

// Where a centred icon-and-label content of the button starts.
int iconLeft(const QPushButton* button)
{
    // With an 18 px icon, the 4 px gap and a 90 px label in a 200 px button, the content is 112 px
    // and starts at 44. A label wider than the button gives 0 instead of a negative position.
    const int content = button->iconSize().width() + 4 + button->fontMetrics().horizontalAdvance(button->text());
    return std::max(0, (button->width() - content) / 2);
}

} // namespace

ExecutionActionBar::ExecutionActionBar(QWidget* parent)
    : QWidget(parent)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar"), this))
    , m_next(makeFilledButton(QStringLiteral("Avançar"), this))
    , m_execute(makeFilledButton(QStringLiteral("Executar serviço"), this))
    , m_executeSign(makeOutlinedButton(QStringLiteral("Executar e assinar"), this))
    , m_spinner(new BusySpinner(16, currentAccent().onPrimary, m_execute))
{
    m_spinner->setObjectName(QStringLiteral("executionSubmitSpinner"));
    m_spinner->hide();
    m_execute->setIconSize(QSize(18, 18));
    m_executeSign->setIconSize(QSize(18, 18));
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

// isVisible also depends on the ancestors, so this is false while the bar itself is not on screen.
bool ExecutionActionBar::showsSpinner() const { return m_spinner->isVisible(); }

void ExecutionActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    apply();
}

void ExecutionActionBar::apply()
{
    // The compact form belongs to the last tab alone: at 479 px it applies, at 480 px it does not.
    // Two extra services then read "Executar (+2)" instead of "Executar serviço (+2)".
    const bool narrow = m_state.lastTab && width() < 480;
    QString label = narrow ? QStringLiteral("Executar") : QStringLiteral("Executar serviço");
    if (m_state.extraCount != 0)
        label += QStringLiteral(" (+%1)").arg(m_state.extraCount);
    m_execute->setText(label);
    // While sending, the spinner is drawn where the icon was (before the label when narrow, where none
    // shows): a blank icon keeps the label in its place.
    if (m_state.submitting)
        m_execute->setIcon(blankIcon());
    else
        m_execute->setIcon(narrow ? QIcon() : themedIcon(QStringLiteral("vaccines"), currentAccent().onPrimary));
    m_executeSign->setIcon(narrow ? QIcon() : themedIcon(QStringLiteral("draw"), currentAccent().primary));
    // Placed after the text is set, since iconLeft measures the current label.
    m_spinner->move(iconLeft(m_execute), (m_execute->height() - m_spinner->height()) / 2);
    m_spinner->setVisible(m_state.submitting && m_state.lastTab);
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
