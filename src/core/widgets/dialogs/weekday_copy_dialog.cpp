/*
 * Shows one checkbox per target day and returns the keys of those ticked. The constructor builds
 * the checkboxes in the order of the targets, tickedKeys pairs the two lists by position, and
 * showWeekdayCopyDialog awaits the dialog and turns its answer back into a list of keys.
 */
#include "core/widgets/dialogs/weekday_copy_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

WeekdayCopyDialog::WeekdayCopyDialog(QWidget* context, const QString& dayLabel, const Targets& targets)
    : AppDialog(dialogParentFor(context))
    , m_targets(targets)
{
    setObjectName(QStringLiteral("weekdayCopyDialog"));
    const QString title = QStringLiteral("Duplicar ") + dayLabel + QStringLiteral(" para");
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(title));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // Adds exactly one checkbox per target, in order, so m_ticks and m_targets share their
    // indexes. Skipping or sorting rows here would make tickedKeys return the wrong days.
    for (const auto& [key, label] : targets) {
        auto* tick = new QCheckBox(label);
        rows->addWidget(tick);
        m_ticks.append(tick);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // resizable area.
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* copy = makeFilledButton(QStringLiteral("Duplicar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(copy, &QPushButton::clicked, this, [this] { closeWith(tickedKeys()); });
    column->addWidget(new DialogActions({ cancel, copy }));
}

QStringList WeekdayCopyDialog::tickedKeys() const
{
    QStringList keys;
    // With three targets and the first and third ticked, this returns the keys at positions 0 and
    // 2, in display order rather than the order of ticking.
    for (int i = 0; i < m_ticks.size(); ++i) {
        if (m_ticks.at(i)->isChecked())
            keys.append(m_targets.at(i).first);
    }
    return keys;
}

QCoro::Task<std::optional<QStringList>> showWeekdayCopyDialog(
    QWidget* context, QString dayLabel, WeekdayCopyDialog::Targets targets)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new WeekdayCopyDialog(context, dayLabel, targets), WeekdayCopyDialog::dialogKey);
    // Cancelling gives nullopt, while confirming with nothing ticked gives an empty list; callers
    // can tell the two apart.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toStringList();
}

} // namespace oravela

#include "moc_weekday_copy_dialog.cpp"
