#include "features/agenda_settings/widgets/agenda_general_tab.h"

#include "core/time/time_of_day.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QList<int> intervalChoices { 15, 30, 45, 60 };

QString timeOfMinutes(int minutes) { return formatTimeOfDay(QTime(minutes / 60 % 24, minutes % 60)); }

std::optional<int> minutesOf(const QString& text)
{
    const std::optional<QTime> time = parseTimeOfDay(text);
    if (!time)
        return std::nullopt;
    return time->hour() * 60 + time->minute();
}

} // namespace

AgendaGeneralTab::AgendaGeneralTab(
    AgendaScheduleSettings current, std::function<void(AgendaScheduleSettings)> accepted, QWidget* parent)
    : QWidget(parent)
    , m_settings(current)
    , m_accepted(std::move(accepted))
    , m_start(new AppTimeField(QStringLiteral("Início"), this))
    , m_end(new AppTimeField(QStringLiteral("Fim"), this))
    , m_interval(new AppSelectField(QStringLiteral("Intervalo Padrão"), this))
{
    setObjectName(QStringLiteral("agendaGeneralTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("Horário de Funcionamento"), this);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    auto* row = new QHBoxLayout;
    m_start->setText(timeOfMinutes(m_settings.startMinute));
    m_start->setHint(QStringLiteral("Selecionar"));
    m_end->setText(timeOfMinutes(m_settings.endMinute));
    m_end->setHint(QStringLiteral("Selecionar"));
    QList<AppSelectOption> options;
    for (const int minutes : intervalChoices)
        options.append({ minutes, QString::number(minutes) + QStringLiteral(" min") });
    m_interval->setOptions(options);
    m_interval->setValue(intervalChoices.contains(m_settings.intervalMinutes) ? m_settings.intervalMinutes : 30);
    connect(m_interval, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isValid() && !value.isNull())
            m_settings.intervalMinutes = value.toInt();
    });
    row->addWidget(m_start, 1);
    row->addWidget(m_end, 1);
    row->addWidget(m_interval, 1);
    column->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Cada profissional conecta a própria agenda do Google em Meu Perfil. O "
                                           "compromisso de fora aparece como horário ocupado, e nada é gravado no "
                                           "Google."),
        this);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(note);
    auto* save = makeFilledButton(QStringLiteral("Salvar configurações"), this);
    save->setObjectName(QStringLiteral("agendaGeneralSave"));
    connect(save, &QPushButton::clicked, this, &AgendaGeneralTab::save);
    column->addWidget(save, 0, Qt::AlignRight);
    column->addStretch(1);
}

void AgendaGeneralTab::save()
{
    const std::optional<int> start = minutesOf(m_start->text());
    const std::optional<int> end = minutesOf(m_end->text());
    // The window never crosses midnight: an end of 00:00 is refused like any end before the start.
    if (!start || !end || *start >= *end) {
        AppNotice::info(this, QStringLiteral("O horário final deve ser maior que o inicial"));
        return;
    }
    m_accepted(AgendaScheduleSettings { *start, *end, m_settings.intervalMinutes });
}

} // namespace oravela

#include "moc_agenda_general_tab.cpp"
