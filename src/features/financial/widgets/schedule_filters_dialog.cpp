/*
 * Lays out the four choice filters in a narrow dialog, using the same field helpers as the wide
 * table's filter row. The constructor leaves the fields without options, so showFilters() has to
 * run before they offer a choice, and again whenever the filters change. The clear button only
 * sends a signal, and the holder answers it with new filters; the other button closes the dialog.
 */
#include "features/financial/widgets/schedule_filters_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/widgets/financial_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

ScheduleFiltersDialog::ScheduleFiltersDialog(QWidget* context, bool isIncome)
    : AppDialog(dialogParentFor(context))
    , m_person(makeScheduleFilterField(QStringLiteral("Todos"), this))
    , m_category(makeScheduleFilterField(QStringLiteral("Todas"), this))
    , m_method(makeScheduleFilterField(QStringLiteral("Todas"), this))
    , m_status(makeScheduleFilterField(QStringLiteral("Todos"), this))
    , m_clear(makeTextButton(QStringLiteral("Limpar"), this))
{
    setObjectName(QStringLiteral("scheduleFiltersDialog"));
    // At most 420 pixels wide, and less when dialogWidth() returns less: a result of 360.5 is cut
    // to 360.
    setFixedWidth(std::min(420, int(DialogMetrics::dialogWidth(context, 420))));
    // Without a context there is no window to measure, and the height is left without this limit.
    if (const QWidget* window = context ? context->window() : nullptr)
        setMaximumHeight(int(DialogMetrics::dialogHeight(window->height(), window->width(), 0.9)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Filtros"), this));
    // The four filters scroll on a window too short for them; the title and the buttons stay in view.
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("scheduleFiltersFields"));
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(12);
    fieldColumn->addWidget(
        captionedField(isIncome ? QStringLiteral("Paciente") : QStringLiteral("Credor"), m_person, fields));
    fieldColumn->addWidget(captionedField(QStringLiteral("Categoria"), m_category, fields));
    fieldColumn->addWidget(captionedField(QStringLiteral("Forma"), m_method, fields));
    fieldColumn->addWidget(captionedField(QStringLiteral("Status"), m_status, fields));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scheduleFiltersScroll"));
    // The fields follow the width of the viewport, which is why the horizontal scroll bar can be
    // turned off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called once the fields have their layout, as QScrollArea needs. It also takes ownership of
    // the widget, which was made without a parent.
    scroll->setWidget(fields);
    // On the dialog's own surface: setWidget() fills the fields with the window colour.
    scroll->viewport()->setAutoFillBackground(false);
    fields->setAutoFillBackground(false);
    // The stretch gives spare height to the scroll area, the one part of the column that can
    // shrink without hiding a control for good.
    column->addWidget(scroll, 1);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    m_clear->setObjectName(QStringLiteral("scheduleFiltersClear"));
    QPushButton* done = makeFilledButton(QStringLiteral("Ver resultado"), this);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);

    connect(m_clear, &QPushButton::clicked, this, &ScheduleFiltersDialog::clearClicked);
    // The choices were applied as they were picked, so closing has none to hand over.
    connect(done, &QPushButton::clicked, this, [this] { closeWith(true); });
}

void ScheduleFiltersDialog::showFilters(const ScheduleFilters& filters, const ScheduleFilterChoices& choices)
{
    showSchedulePersonChoices(m_person, choices.people, filters.person);
    showScheduleCategoryChoices(m_category, choices, filters.categoryId);
    // Methods and statuses are filled here rather than in the constructor. On later calls
    // applyScheduleChoices() finds the same list and changes only the choice.
    showScheduleMethodChoices(m_method, filters.paymentMethod);
    showScheduleStatusChoices(m_status, filters.statusLabel);
    m_clear->setVisible(filters.any());
}

} // namespace oravela

#include "moc_schedule_filters_dialog.cpp"
