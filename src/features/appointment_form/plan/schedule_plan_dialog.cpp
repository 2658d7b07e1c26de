/*
 * Books the weeks of a treatment plan's schedule as appointments from a single dialog. load()
 * fetches the proposal and the people and rooms to choose from, then turns each proposed visit
 * into an entry of m_visits, or stops with a message in place of the controls. Rows and entries
 * share one index: an edit of date, time, professional or room changes the state, runs check() and
 * repaints through refreshRows(). submit() posts the ticked weeks one after another through
 * postVisit(), and those that fail stay open for another try. show() tells the caller whether
 * something was, or may have been, booked.
 */
#include "features/appointment_form/plan/schedule_plan_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/error_texts.h"
#include "core/api/room/room_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/availability.h"
#include "domain/appointments/series_sender.h"
#include "features/appointment_form/plan/schedule_plan_week_row.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Waits for `task` without letting its failure end the caller's load: the failure is kept for it to tell.
template <typename T> QCoro::Task<T> keepingFailure(QCoro::Task<T> task, std::exception_ptr& failure)
{
    // `failure` is a reference kept in the coroutine frame, so the caller's variable must outlive
    // this task. After a failure the result is an empty T, which looks like an empty answer: the
    // caller has to look at `failure` before trusting it.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
        co_return T();
    }
}

QString schedulePlanTitle(const SchedulePlanRequest& request)
{
    const QString base = QStringLiteral("Agendar o plano todo");
    return request.planTitle && !request.planTitle->isEmpty() ? base + QStringLiteral(" · ") + *request.planTitle
                                                              : base;
}

QLabel* schedulePlanText(const QString& text, QWidget* parent, const QColor& color = {})
{
    auto* label = new QLabel(text, parent);
    // Plan titles, room names and error texts come from data, so they are shown as typed and never
    // read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// Joins both sources into one list for the select, members first. A member without the has_agenda
// field counts as having an agenda.
JsonList schedulePlanProfessionals(const JsonList& members, const JsonList& agendaProfessionals)
{
    JsonList professionals;
    QStringList names;
    for (const QJsonObject& member : members) {
        if (member.value("has_agenda").toBool(true)) {
            professionals.append(member);
            names.append(readText(member, u"name"));
        }
    }
    for (const QJsonObject& professional : agendaProfessionals) {
        // The same person can be in both lists, and only the name can tell, as the ids come from
        // different sources. The member wins because its id can be checked for availability.
        if (names.contains(readText(professional, u"name")))
            continue;
        // The prefix keeps these ids apart from member ids: an agenda professional 7 becomes
        // "ap:7", which professionalNumber() cannot read as a number. Such a professional is
        // booked by name, without a user id.
        const QString id = QStringLiteral("ap:") + jsonIdAsString(professional.value("id")).value_or(QString());
        professionals.append(QJsonObject { { "id", id }, { "name", professional.value("name") } });
    }
    return professionals;
}

} // namespace

// The title is read from `request` before it is moved away, since the base class is initialised
// before m_request.
SchedulePlanDialog::SchedulePlanDialog(QWidget* context, SchedulePlanRequest request)
    : AppFormDialog(context, new AppDialogTitle(schedulePlanTitle(request)), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("schedulePlanDialog"));
    m_body = new QWidget;
    fields()->addFullWidthField(m_body);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* loading = new BusySpinner(28, currentAccent().primary, m_body);
    loading->setObjectName(QStringLiteral("schedulePlanLoading"));
    m_bodyLayout->addWidget(loading, 0, Qt::AlignCenter);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("schedulePlanCancel"));
    m_confirm = makeFilledButton(QStringLiteral("Agendar"));
    m_confirm->setObjectName(QStringLiteral("schedulePlanConfirm"));
    // Stays hidden until showLoaded(): while loading, or when a message takes the place of the
    // weeks, only the cancel button is offered.
    m_confirm->setVisible(false);
    m_confirm->setIcon(appIcon(AppIconKind::calendar, currentAccent().onSecondary, 18));
    m_confirmBusy = new BusyButtonIcon(m_confirm, currentAccent().onSecondary);
    // The answer is true once a week was booked or may have been, even though the user leaves by
    // the cancel button.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(mayHaveBooked()); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { submit(); });
    setActions({ m_cancel, m_confirm });
    // Weeks on their way cannot be left unseen, and Escape after some were booked answers like "Fechar".
    setLeaveGuard([this] { return !m_submitting && !mayHaveBooked(); },
        [this] {
            if (!m_submitting)
                closeWith(true);
        });
    // Nobody awaits this task. It goes on by itself after the constructor returns and may outlast
    // the dialog.
    load();
}

QCoro::Task<> SchedulePlanDialog::load()
{
    QPointer<SchedulePlanDialog> self(this);
    // Declared before the tasks that write to them, so they are still there when the tasks are
    // destroyed.
    std::exception_ptr failure;
    std::exception_ptr roomsFailure;
    // QCoro tasks start as soon as they are called, so all four requests are under way before the
    // first co_await below, and the wait is about that of the slowest.
    auto proposalTask = keepingFailure(
        readProvider(treatmentPlanApiProvider).getTreatmentPlanScheduleProposal(m_request.planId), failure);
    auto membersTask = catalogueOrEmpty(readProvider(accessMemberApiProvider).getMembers());
    auto roomsTask = keepingFailure(readProvider(roomApiProvider).getRooms(true), roomsFailure);
    auto agendaTask = catalogueOrEmpty(readProvider(roomApiProvider).getAgendaProfessionals(true));
    const QJsonObject proposal = co_await std::move(proposalTask);
    const JsonList members = co_await std::move(membersTask);
    const JsonList rooms = co_await std::move(roomsTask);
    const JsonList agendaProfessionals = co_await std::move(agendaTask);
    // One test after the last await is enough, because the awaits only fill locals of the
    // coroutine. From here on members are used, so the dialog must still exist.
    if (!self)
        co_return;
    if (failure) {
        const QString text = messageFromError(failure);
        showMessage(text.isEmpty() ? QStringLiteral("Não foi possível montar o cronograma.") : text);
        co_return;
    }
    // Without the rooms the form's room is neither shown nor checked, yet every week would be booked in it.
    if (roomsFailure && m_request.initialRoom && !m_request.initialRoom->isEmpty()) {
        const QString text = messageFromError(roomsFailure);
        showMessage(QStringLiteral("Não foi possível carregar as salas para conferir a sala %1. Feche e abra de novo "
                                   "para tentar outra vez.")
                        .arg(*m_request.initialRoom)
            + (text.isEmpty() ? QString() : QStringLiteral(" ") + text));
        co_return;
    }
    m_proposal = proposal;
    m_rooms = rooms;
    m_professionals = schedulePlanProfessionals(members, agendaProfessionals);
    // The form knows the professional by name only, so the first entry with that name gives the
    // id.
    for (const QJsonObject& professional : m_professionals) {
        if (m_request.initialProfessionalName
            && readText(professional, u"name") == *m_request.initialProfessionalName) {
            m_professionalId = jsonIdAsString(professional.value("id"));
            break;
        }
    }
    // With no match on the form's name, the signed-in user's own entry is proposed if the list has
    // one; otherwise the field starts empty and submit() asks for a choice.
    if (!m_professionalId) {
        const std::optional<QJsonObject> own
            = schedulePlanMemberForUser(m_professionals, readProvider(authProvider).user());
        m_professionalId = own ? jsonIdAsString(own->value("id")) : std::nullopt;
    }
    if (m_request.initialRoom && !m_request.initialRoom->isEmpty())
        m_roomName = m_request.initialRoom;
    // A room outside the active ones is neither offered nor checked, yet the weeks would be booked in it.
    if (m_roomName && !roomId()) {
        showMessage(QStringLiteral("Não foi possível conferir a sala %1: ela não está entre as salas ativas. Escolha "
                                   "outra sala no agendamento e abra de novo.")
                        .arg(*m_roomName));
        co_return;
    }
    m_defaultTimeText = m_request.initialTime.value_or(QTime(9, 0)).toString(u"HH:mm");
    // m_visits is filled only here and keeps its size afterwards. Row signals and pending checks
    // hold plain indexes into it, so removing or reordering entries later would make them hit the
    // wrong week.
    for (const QJsonObject& visit : readList(proposal, u"visits")) {
        // A date that cannot be read becomes a null QDate, and the week still gets its row.
        const QDate day = parseServiceDate(visit.value(u"date")).value_or(QDate());
        m_visits.append(SchedulePlanVisit {
            .visit = visit, .proposedDate = day, .chosenDate = day, .timeText = m_defaultTimeText });
    }
    // An empty proposal may bring its own reason, which is preferred to the general text.
    if (m_visits.isEmpty()) {
        showMessage(readText(proposal, u"reason", QStringLiteral("Não sobrou sessão do cronograma para agendar.")));
        co_return;
    }
    showLoaded();
    checkAll();
}

void SchedulePlanDialog::showMessage(const QString& text)
{
    // Empties the body first, the loading spinner included. Deleting a layout item does not delete
    // its widget, so both are deleted; the widget would otherwise stay visible on the body without
    // a layout.
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_bodyLayout->addWidget(schedulePlanText(text, m_body));
}

void SchedulePlanDialog::showLoaded()
{
    // Used here to clear the spinner as well as to put the introduction in place, which is then
    // item 0 and gets its muted colour below.
    showMessage(QStringLiteral("Cada semana do cronograma do plano vira um agendamento, com as sessões em sequência. "
                               "Confira data e horário: onde aparece Ocupado já tem alguém na agenda. Depois de "
                               "criado, cada um se remarca na agenda como qualquer agendamento."));
    m_bodyLayout->itemAt(0)->widget()->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    // Told only when the dates really moved: a value of 14 reads "as datas andaram 14 dias", and
    // zero shows nothing.
    if (const qint64 shifted = readInt(m_proposal, u"shifted_days"); shifted > 0) {
        m_bodyLayout->addWidget(
            schedulePlanText(QStringLiteral("O cronograma estava atrasado: as datas andaram %1 dias, "
                                            "mantendo o intervalo entre as semanas.")
                                 .arg(shifted),
                m_body, appColors().gold600));
    }
    if (const QStringList skipped = readTexts(m_proposal, u"skipped"); !skipped.isEmpty()) {
        m_bodyLayout->addWidget(schedulePlanText(
            QStringLiteral("Ficaram de fora porque não estão mais no catálogo: %1.").arg(skipped.join(u", ")), m_body));
    }
    buildControls();
    buildRows();
    // Made once the proposal is read: Tab walks them above the buttons, where they stand.
    keepTabStopsInPlace(m_body);
    m_confirm->setVisible(true);
    refreshRows();
}

void SchedulePlanDialog::buildControls()
{
    auto* grid = new FormFieldGrid(m_body);
    m_bodyLayout->addWidget(grid);
    m_professional = new AppSelectField(QStringLiteral("Profissional"));
    m_professional->setObjectName(QStringLiteral("schedulePlanProfessional"));
    QList<AppSelectOption> professionals;
    for (const QJsonObject& professional : m_professionals)
        professionals.append(
            { jsonIdAsString(professional.value("id")).value_or(QString()), readText(professional, u"name") });
    m_professional->setOptions(professionals);
    m_professional->setValue(m_professionalId.value_or(QString()));
    m_room = new AppSelectField(QStringLiteral("Sala (opcional)"));
    m_room->setObjectName(QStringLiteral("schedulePlanRoom"));
    QList<AppSelectOption> rooms;
    // The name serves as both value and label because bookings name the room by text; roomId()
    // finds the id when a check needs it.
    for (const QJsonObject& room : m_rooms)
        rooms.append({ readText(room, u"name"), readText(room, u"name") });
    m_room->setOptions(rooms);
    m_room->setValue(m_roomName.value_or(QString()));
    m_weekday = new AppSelectField(QStringLiteral("Dia da semana de todas as semanas"));
    m_weekday->setObjectName(QStringLiteral("schedulePlanWeekday"));
    const QStringList days { QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
        QStringLiteral("sábado"), QStringLiteral("domingo") };
    // No weekday: every week on the date the schedule proposed (the way back after a choice).
    QList<AppSelectOption> weekdays { { QVariant(), QStringLiteral("Dia proposto de cada semana") } };
    // Numbered from Monday as in QDate::dayOfWeek(), so 1 takes days[0], "segunda-feira", and 7
    // takes days[6], "domingo".
    for (int day = 1; day <= 7; ++day)
        weekdays.append({ day, days[day - 1] });
    m_weekday->setOptions(weekdays);
    m_weekday->setHelperText(
        QStringLiteral("Leva as semanas que você não ajustou para esse dia, a partir da data proposta."));
    m_defaultTime = new AppTimeField(QStringLiteral("Horário de todas as semanas"));
    m_defaultTime->setObjectName(QStringLiteral("schedulePlanTime"));
    m_defaultTime->setHint(QStringLiteral("08:00"));
    m_defaultTime->setRequired(false);
    m_defaultTime->setText(m_defaultTimeText);
    m_defaultTime->setHelperText(QStringLiteral("Muda o horário das semanas que você não ajustou uma a uma."));
    grid->addField(m_professional);
    grid->addField(m_room);
    grid->addField(m_weekday);
    grid->addField(m_defaultTime);

    // Connected after the starting values are set, so filling in the fields does not set off
    // checks. The professional and the room concern every week, so a change of either checks them
    // all again.
    connect(m_professional, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_professionalId = value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
        checkAll();
    });
    connect(m_room, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_roomName = value.toString().isEmpty() ? std::nullopt : std::optional(value.toString());
        checkAll();
    });
    connect(m_weekday, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The option for the proposed dates carries an invalid QVariant, which clears the choice.
        m_weekdayChoice = value.isValid() && value.toInt() >= 1 ? std::optional(value.toInt()) : std::nullopt;
        for (int i = 0; i < m_visits.size(); ++i) {
            SchedulePlanVisit& visit = m_visits[i];
            // A date picked by hand and a week already booked both keep their day.
            if (visit.dateAdjusted || visit.created)
                continue;
            // Counted from the proposed date and not from the chosen one, so trying several
            // weekdays in a row never drifts away from the schedule, and clearing the choice can
            // bring the proposal back.
            visit.chosenDate = schedulePlanWeekdayDate(visit.proposedDate, m_weekdayChoice);
            check(i);
        }
        refreshRows();
    });
    connect(m_defaultTime, &AppTimeField::textEdited, this, [this](const QString& text) {
        m_defaultTimeText = text;
        for (int i = 0; i < m_visits.size(); ++i) {
            // A week whose time was typed in its own row no longer follows the common time.
            if (m_visits[i].timeAdjusted)
                continue;
            m_visits[i].timeText = text;
            check(i);
        }
        refreshRows();
    });
}

void SchedulePlanDialog::buildRows()
{
    for (int i = 0; i < m_visits.size(); ++i) {
        auto* row = new SchedulePlanWeekRow(m_body);
        m_bodyLayout->addWidget(row);
        m_rows.append(row);
        connect(row, &SchedulePlanWeekRow::tickChanged, this, [this, i](bool selected) {
            // Ticking changes only what submit() takes, not the slot, so no new check is needed.
            m_visits[i].selected = selected;
            refreshRows();
        });
        connect(row, &SchedulePlanWeekRow::dateRequested, this, [this, i] { pickDate(i); });
        connect(row, &SchedulePlanWeekRow::timeEdited, this, [this, i](const QString& text) {
            m_visits[i].timeText = text;
            // Marks the time as the user's own, so a later edit of the common time leaves it
            // alone.
            m_visits[i].timeAdjusted = true;
            check(i);
            refreshRows();
        });
    }
}

// Paints the rows and buttons from the current state. check() and the handlers only change that
// state, so they rely on a call to this afterwards.
void SchedulePlanDialog::refreshRows()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->show(m_visits[i], m_submitting);
    // The same rule by which submit() picks its weeks. With five weeks, one unticked and one
    // already created, the button reads "Agendar 3 semanas"; with one left, "Agendar 1 semana".
    const auto targets = std::ranges::count_if(
        m_visits, [](const SchedulePlanVisit& visit) { return visit.selected && !visit.created; });
    m_confirm->setText(QStringLiteral("Agendar %1 %2").arg(targets).arg(targets == 1 ? u"semana" : u"semanas"));
    m_confirm->setEnabled(targets > 0 && !m_submitting);
    m_confirmBusy->setBusy(m_submitting);
    // After a week was booked there is nothing to cancel any more, only a dialog to close.
    m_cancel->setText(m_anyCreated ? QStringLiteral("Fechar") : QStringLiteral("Cancelar"));
    m_cancel->setEnabled(!m_submitting);
    for (QWidget* control : std::initializer_list<QWidget*> { m_professional, m_room, m_weekday, m_defaultTime })
        if (control)
            control->setEnabled(!m_submitting);
}

// "42" gives 42, while "ap:7" and an empty choice give none, as neither names a user whose agenda
// can be queried.
std::optional<qint64> SchedulePlanDialog::professionalNumber() const
{
    bool ok = false;
    const qint64 number = m_professionalId.value_or(QString()).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// None means that no room is chosen or that the name is not among the loaded rooms. load() relies
// on the second case to refuse a room that is not active.
std::optional<QString> SchedulePlanDialog::roomId() const
{
    for (const QJsonObject& room : m_rooms) {
        if (m_roomName && readText(room, u"name") == *m_roomName)
            return jsonIdAsString(room.value("id"));
    }
    return std::nullopt;
}

void SchedulePlanDialog::check(int index)
{
    SchedulePlanVisit& visit = m_visits[index];
    // Raised before the early return below, so an answer still on its way is also dropped when the
    // week can no longer be checked. After edits to 10:00 and then 10:30, the answer for 10:00
    // carries ticket 1 while the week is at 2, and is ignored.
    const int ticket = ++visit.checkTicket;
    const std::optional<QDateTime> start = visit.start();
    const std::optional<qint64> professional = professionalNumber();
    const std::optional<QString> room = roomId();
    visit.issues.clear();
    // Nobody to check against is not a free slot: the week says it was not checked.
    if (!start || (!professional && !room)) {
        visit.check = SchedulePlanCheck::notChecked;
        return;
    }
    visit.check = SchedulePlanCheck::checking;
    // The row holds clinic time, while the query is made in UTC.
    const QDateTime startsAt = readProvider(clinicClockProvider).toUtc(*start);
    const AvailabilityQuery query { .start = startsAt,
        .end = startsAt.addSecs(qint64(schedulePlanVisitMinutes(visit.visit)) * 60),
        .professionalUserId = professional,
        .roomId = room };
    whileAlive(this, checkAvailability(query, AvailabilityTransport::bookingValidation),
        [this, index, ticket](const AvailabilityVerdict& verdict) {
            SchedulePlanVisit& current = m_visits[index];
            if (current.checkTicket != ticket)
                return;
            // An answer that could not be obtained is kept apart from a busy slot: it shows as
            // failed, with its reason. The result only informs the user, as submit() does not look
            // at it.
            current.check = verdict.isFree() ? SchedulePlanCheck::free
                : verdict.isUnchecked()      ? SchedulePlanCheck::failed
                                             : SchedulePlanCheck::issues;
            current.issues = verdict.isUnchecked()
                ? QStringList { QStringLiteral("Não foi possível conferir este horário: ") + verdict.reasonText }
                : schedulePlanIssues(verdict);
            refreshRows();
        });
}

bool SchedulePlanDialog::mayHaveBooked() const
{
    // A lost answer counts too: the server may have booked the week although the reply never came.
    return m_anyCreated
        || std::ranges::any_of(m_visits, [](const SchedulePlanVisit& visit) { return visit.answerLost; });
}

void SchedulePlanDialog::checkAll()
{
    for (int i = 0; i < m_visits.size(); ++i)
        check(i);
    refreshRows();
}

QCoro::Task<> SchedulePlanDialog::pickDate(int index)
{
    QPointer<SchedulePlanDialog> self(this);
    const QDate today = readProvider(clinicClockProvider).today();
    const std::optional<QDate> picked
        = co_await showAppDatePicker(this, today.addDays(-1), m_visits[index].chosenDate, today.addDays(730));
    // Closing the picker without a date leaves the week as it was.
    if (!self || !picked)
        co_return;
    m_visits[index].chosenDate = *picked;
    // From now on the common weekday no longer moves this week, even if the same date was picked
    // again.
    m_visits[index].dateAdjusted = true;
    check(index);
    refreshRows();
}

// Posts one week and returns whether it went through. The week must have a valid start, which
// submit() makes sure of before it calls. The booking is taken by value so that it lives as long
// as the coroutine.
QCoro::Task<bool> SchedulePlanDialog::postVisit(int index, PlanWeekBooking booking)
{
    QPointer<SchedulePlanDialog> self(this);
    SchedulePlanVisit& visit = m_visits[index];
    const QDateTime start = *visit.start();
    // A week nothing was sent of follows its row as it stands now; one stopped half-way goes on as it began,
    // and so does one whose answer was lost while the row and the booking are unchanged.
    const bool unchanged = visit.seriesStart == start && visit.seriesBooking == booking;
    // For example, a week stopped after one of three sessions keeps its series on the next try,
    // even if its row now shows another time. With nothing sent and a known failure, the series is
    // built again from the row.
    if (!visit.series || (visit.series->sentCount() == 0 && !(visit.answerLost && unchanged))) {
        visit.series = std::make_shared<AppointmentSeries>(
            planWeekSeries(visit.visit, booking, start, readProvider(clinicClockProvider)));
        visit.seriesStart = start;
        visit.seriesBooking = booking;
    }
    // Held here: the dialog may go away while the week is posted.
    const std::shared_ptr<AppointmentSeries> series = visit.series;
    std::optional<QString> failure;
    bool lost = false;
    try {
        auto send = sendAppointmentSeries(series);
        co_await std::move(send);
    } catch (...) {
        // Decided inside the handler, where the exception is still current. An unknown outcome
        // matters twice: mayHaveBooked() counts it, and the next try may keep the same series.
        lost = isOutcomeUnknown(std::current_exception());
        failure = writeFailureText(std::current_exception(), QStringLiteral("Não foi possível agendar esta semana."));
    }
    // The week's result is still returned, but no member may be touched once the dialog is gone.
    if (!self)
        co_return !failure;
    SchedulePlanVisit& current = m_visits[index];
    // Set on success as well, so a retry that works clears the reason left by the earlier try.
    current.failure = failure;
    current.created = !failure;
    current.answerLost = lost;
    co_return !failure;
}

QCoro::Task<> SchedulePlanDialog::submit()
{
    QPointer<SchedulePlanDialog> self(this);
    const auto professional = std::ranges::find_if(m_professionals, [this](const QJsonObject& entry) {
        return m_professionalId && jsonIdAsString(entry.value("id")) == *m_professionalId;
    });
    // Reached with nothing chosen or with an id outside the list. These checks come before any
    // state changes, so a refusal leaves the dialog ready for another try.
    if (professional == m_professionals.end()) {
        AppNotice::info(this, QStringLiteral("Escolha o profissional que atende as sessões."));
        co_return;
    }
    // Fixed before the first post. Weeks already created are left out, so pressing the button
    // again sends only what is still open.
    QList<int> targets;
    for (int i = 0; i < m_visits.size(); ++i) {
        if (m_visits[i].selected && !m_visits[i].created)
            targets.append(i);
    }
    if (targets.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Marque pelo menos uma semana para agendar."));
        co_return;
    }
    // One ticked week with an unreadable start holds back the whole run, because postVisit() reads
    // the start without testing it.
    if (std::ranges::any_of(targets, [this](int i) { return !m_visits[i].start(); })) {
        AppNotice::info(this, QStringLiteral("Confira o horário das semanas marcadas (use HH:MM)."));
        co_return;
    }
    // One booking for the whole run, so every week names the same professional and room.
    const PlanWeekBooking booking { .patientId = m_request.patientId,
        .professionalName = readText(*professional, u"name"),
        .professionalUserId = professionalNumber(),
        .room = m_roomName };
    // Set before the first await: it disables the buttons and fields, and the leave guard keeps
    // the dialog open while weeks are on their way.
    m_submitting = true;
    refreshRows();
    int created = 0;
    // One week at a time, and a failed one does not stop those after it.
    for (const int index : targets) {
        const bool ok = co_await postVisit(index, booking);
        if (!self)
            co_return;
        if (ok) {
            ++created;
            // Set after each week rather than at the end, so the cancel button and the answer on
            // closing already reflect a run that fails later.
            m_anyCreated = true;
        }
        refreshRows();
    }
    m_submitting = false;
    refreshRows();
    if (created == targets.size()) {
        // Shown on the parent, since the dialog itself closes on the next line.
        AppNotice::info(parentWidget(),
            QStringLiteral("%1 %2. Para mudar uma data, abra o agendamento na agenda e remarque.")
                .arg(created)
                .arg(created == 1 ? u"semana agendada" : u"semanas agendadas"));
        closeWith(true);
        co_return;
    }
    // The dialog stays open with the failed weeks still ticked. With three weeks sent and two
    // booked, the second number is 3 - 2 = 1.
    AppNotice::error(this,
        QStringLiteral("%1 e %2 com problema: veja o motivo em cada semana.")
            .arg(countedText(created, QStringLiteral("agendada"), QStringLiteral("agendadas")))
            .arg(targets.size() - created));
}

QCoro::Task<bool> SchedulePlanDialog::show(QWidget* context, SchedulePlanRequest request)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new SchedulePlanDialog(context, std::move(request)), dialogKey);
    // A dialog dismissed without an answer counts as false, the same as cancelling before anything
    // was booked.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_schedule_plan_dialog.cpp"
