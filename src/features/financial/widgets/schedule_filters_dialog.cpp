#include "features/financial/widgets/schedule_filters_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    setFixedWidth(std::min(420, int(DialogMetrics::dialogWidth(context, 420))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Filtros"), this));
    column->addWidget(labelled(isIncome ? QStringLiteral("Paciente") : QStringLiteral("Credor"), m_person));
    column->addWidget(labelled(QStringLiteral("Categoria"), m_category));
    column->addWidget(labelled(QStringLiteral("Forma"), m_method));
    column->addWidget(labelled(QStringLiteral("Status"), m_status));
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    m_clear->setObjectName(QStringLiteral("scheduleFiltersClear"));
    QPushButton* done = makeFilledButton(QStringLiteral("Ver resultado"), this);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);

    connect(m_person, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { Q_EMIT personChosen(scheduleFilterValue(value)); });
    connect(m_category, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { Q_EMIT categoryChosen(scheduleFilterValue(value)); });
    connect(m_method, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { Q_EMIT methodChosen(scheduleFilterValue(value)); });
    connect(m_status, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { Q_EMIT statusChosen(scheduleFilterValue(value)); });
    connect(m_clear, &QPushButton::clicked, this, &ScheduleFiltersDialog::clearClicked);
    connect(done, &QPushButton::clicked, this, [this] { closeWith(true); });
}

QWidget* ScheduleFiltersDialog::labelled(const QString& label, QWidget* field)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(caption);
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

void ScheduleFiltersDialog::showFilters(const ScheduleFilters& filters, const ScheduleFilterChoices& choices)
{
    showSchedulePersonChoices(m_person, choices.people, filters.person);
    showScheduleCategoryChoices(m_category, choices, filters.categoryId);
    showScheduleMethodChoices(m_method, filters.paymentMethod);
    showScheduleStatusChoices(m_status, filters.statusLabel);
    m_clear->setVisible(filters.any());
}

} // namespace oravela

#include "moc_schedule_filters_dialog.cpp"
