/*
 * Edits the agenda's opening window and slot length on a three-page stack and sends them through
 * the unit API. With stored hours the constructor goes straight to fill(); without them load()
 * reads the organisation first and ends in fill() or on the error page, whose retry runs load()
 * again. fill() sets m_opened and enables the save button, so it has to come before any save().
 * save() takes the two times from the text of their fields but the interval from m_settings, which
 * the select keeps up to date.
 */
#include "features/agenda_settings/widgets/agenda_general_tab.h"

#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/time_of_day.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/agenda_schedule_json.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Feeds the select and is also checked in fill(), whose fallback of 30 has to stay among these
// values.
const QList<int> intervalChoices { 15, 30, 45, 60 };

// The pages of the tab's stack.
enum GeneralPage { loadingPage = 0, errorPage, formPage };

// Minutes since midnight as clock text: 510 becomes 8 h 30 min. The hour wraps at 24, so 1440
// reads as midnight.
QString timeOfMinutes(int minutes) { return formatTimeOfDay(QTime(minutes / 60 % 24, minutes % 60)); }

// The way back from timeOfMinutes(): half past eight gives 8 * 60 + 30 = 510. Text that does not
// parse gives no value, which save() refuses and fill() replaces by the stored minute.
std::optional<int> minutesOf(const QString& text)
{
    const std::optional<QTime> time = parseTimeOfDay(text);
    if (!time)
        return std::nullopt;
    return time->hour() * 60 + time->minute();
}

// A clinic that never stored its hours works with the defaults.
QCoro::Task<AgendaScheduleSettings> readStoredSchedule()
{
    auto task = readProvider(unitApiProvider).getOrganization();
    // A failed request is not caught here but reaches the error handler in load(), so the defaults
    // stand in only for a reply that came without an agenda entry.
    const QJsonObject reply = co_await std::move(task);
    const std::optional<QJsonObject> agenda = agendaScheduleEntry(reply);
    co_return agenda ? agendaScheduleFromJson(*agenda) : AgendaScheduleSettings {};
}

// Only the "agenda" section is sent: the service keeps the clinic's other settings as they are.
QCoro::Task<> storeSchedule(AgendaScheduleSettings chosen)
{
    // The settings come by value, so the coroutine keeps its own copy while the request is under
    // way.
    QJsonObject sections;
    sections.insert(QStringLiteral("agenda"), agendaScheduleToJson(chosen));
    auto task = readProvider(unitApiProvider).updateOrganizationSettings(sections);
    co_await std::move(task);
}

} // namespace

AgendaGeneralTab::AgendaGeneralTab(std::optional<AgendaScheduleSettings> stored, AppDialog* dialog, QWidget* parent)
    : QWidget(parent)
    , m_settings(stored.value_or(AgendaScheduleSettings {}))
    , m_loaded(stored.has_value())
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
{
    setObjectName(QStringLiteral("agendaGeneralTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    // The pages go in as spinner, error, form: their positions are the GeneralPage values used
    // with setCurrentIndex().
    m_pages->addWidget(LoadingState::spinner(m_pages));
    m_error->setObjectName(QStringLiteral("agendaGeneralLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, &AgendaGeneralTab::load);
    m_pages->addWidget(m_error);
    m_pages->addWidget(buildForm());
    // Comes after buildForm(), which creates the button and the three fields handed over here;
    // until then those pointers are null.
    m_saveAction = new SaveAction(dialog, m_save, QStringLiteral("Erro ao salvar configurações"));
    m_saveAction->lockWhileSaving({ m_start, m_end, m_interval });
    if (m_loaded)
        fill(m_settings);
    else
        load();
}

// Ownership of the flag is shared, so a holder can still read it after the tab is gone.
std::shared_ptr<const bool> AgendaGeneralTab::answerLost() const { return m_saveAction->answerLost(); }

QWidget* AgendaGeneralTab::buildForm()
{
    auto* form = new QWidget(m_pages);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(8);
    auto* clock = new QLabel(form);
    clock->setObjectName(QStringLiteral("agendaGeneralClock"));
    clock->setPixmap(appIconPixmap(AppIconKind::clock, currentAccent().primary, 20));
    headingRow->addWidget(clock);
    auto* heading = new QLabel(QStringLiteral("Horário de Funcionamento"), form);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    headingRow->addWidget(heading, 1);
    column->addLayout(headingRow);
    auto* row = new QHBoxLayout;
    m_start = new AppTimeField(QStringLiteral("Início"), form);
    m_start->setObjectName(QStringLiteral("agendaGeneralStart"));
    m_start->setHint(QStringLiteral("Selecionar"));
    m_end = new AppTimeField(QStringLiteral("Fim"), form);
    m_end->setObjectName(QStringLiteral("agendaGeneralEnd"));
    m_end->setHint(QStringLiteral("Selecionar"));
    m_interval = new AppSelectField(QStringLiteral("Intervalo Padrão"), form);
    m_interval->setObjectName(QStringLiteral("agendaGeneralInterval"));
    QList<AppSelectOption> options;
    // Each option keeps the plain number as its value, which the handler below reads back with
    // toInt(); only the label carries the unit.
    for (const int minutes : intervalChoices)
        options.append({ minutes, QString::number(minutes) + QStringLiteral(" min") });
    m_interval->setOptions(options);
    // An empty selection is ignored, so the last interval stays in m_settings and save() always
    // has one to send.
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
        form);
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(note);
    m_save = makeFilledButton(QStringLiteral("Salvar configurações"), form);
    m_save->setObjectName(QStringLiteral("agendaGeneralSave"));
    m_save->setIcon(appIcon(AppIconKind::check, currentAccent().onSecondary, 18));
    connect(m_save, &QPushButton::clicked, this, &AgendaGeneralTab::save);
    column->addWidget(m_save, 0, Qt::AlignRight);
    column->addStretch(1);
    return form;
}

void AgendaGeneralTab::load()
{
    m_pages->setCurrentIndex(loadingPage);
    // Only fill() enables the button again, so it stays off during the read and after a failed
    // one.
    m_save->setEnabled(false);
    whileAlive(
        this, readStoredSchedule(),
        [this](const AgendaScheduleSettings& settings) {
            // Set by a successful read alone; after a failure save() still returns at once.
            m_loaded = true;
            fill(settings);
        },
        [this](std::exception_ptr error) {
            m_error->setMessage(
                errorNotice(QStringLiteral("Não foi possível carregar o horário de funcionamento"), error));
            m_pages->setCurrentIndex(errorPage);
        });
}

void AgendaGeneralTab::fill(const AgendaScheduleSettings& settings)
{
    m_start->setText(timeOfMinutes(settings.startMinute));
    m_end->setText(timeOfMinutes(settings.endMinute));
    // A stored length of 20 shows as 30 here, while m_settings keeps 20 and a save sends 20 unless
    // another is picked.
    m_interval->setValue(intervalChoices.contains(settings.intervalMinutes) ? settings.intervalMinutes : 30);
    // After the select: a stored length it does not offer stays until another is picked.
    m_settings = settings;
    // The times are read back from the fields the same way save() reads them, so a difference that
    // comes only from how a field shows a time does not count as an edit.
    m_opened = AgendaScheduleSettings { minutesOf(m_start->text()).value_or(settings.startMinute),
        minutesOf(m_end->text()).value_or(settings.endMinute), settings.intervalMinutes };
    m_save->setEnabled(true);
    m_pages->setCurrentIndex(formPage);
}

void AgendaGeneralTab::save()
{
    // Defaults are never saved over hours that could not be read.
    if (!m_loaded)
        return;
    // An empty or unreadable field gives no value and ends in the refusal below. 480 to 1080
    // passes; equal times do not.
    const std::optional<int> start = minutesOf(m_start->text());
    const std::optional<int> end = minutesOf(m_end->text());
    // The window never crosses midnight: an end of 00:00 is refused like any end before the start.
    if (!start || !end || *start >= *end) {
        AppNotice::info(this, QStringLiteral("O horário final deve ser maior que o inicial"));
        return;
    }
    const AgendaScheduleSettings chosen { *start, *end, m_settings.intervalMinutes };
    // Hours left as they opened are not written again (a clinic that never stored any keeps none).
    if (chosen == m_opened) {
        // The write does nothing, yet it goes through the same action with the same kind of result
        // as a real save.
        m_saveAction->run([]() -> QCoro::Task<> { co_return; }, QVariant::fromValue(agendaScheduleToJson(chosen)));
        return;
    }
    m_saveAction->run([chosen] { return storeSchedule(chosen); }, QVariant::fromValue(agendaScheduleToJson(chosen)));
}

} // namespace oravela

#include "moc_agenda_general_tab.cpp"
