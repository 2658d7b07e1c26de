/*
 * Adds a punch by hand or adjusts an existing one. The constructor fills the fields from the
 * target, save() checks them and hands the request to m_saveAction, which runs it and words its
 * failures. Whether m_entry has a value decides the mode throughout: with it there is no member
 * field and the entry is updated by id, without it m_member exists and a new entry is created. The
 * chosen day is held in m_shownDate, not read back from the field.
 */
#include "features/time_clock/widgets/time_clock_entry_dialog.h"

#include "core/api/time_clock/time_clock_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_records.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTime>

namespace oravela {

namespace {

QList<AppSelectOption> typeOptions()
{
    QList<AppSelectOption> options;
    for (const TimeClockPunchType& type : timeClockPunchTypes())
        options.append({ QVariant(type.key), type.label });
    return options;
}

} // namespace

// The title looks at target.entry before it is moved into m_entry, as the base class is
// initialised first. After that the body must ask m_entry.
TimeClockEntryDialog::TimeClockEntryDialog(QWidget* context, const JsonList& members, TimeClockEntryTarget target)
    : AppFormDialog(context, target.entry ? QStringLiteral("Ajustar batida") : QStringLiteral("Adicionar batida"),
        Sizing { .baseWidth = 760, .cap = 1100 })
    , m_entry(std::move(target.entry))
    , m_date(new AppDateField(QStringLiteral("Data")))
    , m_time(new AppTimeField(QStringLiteral("Horário")))
    , m_type(new AppSelectField(QStringLiteral("Tipo")))
    , m_reason(new QPlainTextEdit)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_saveButton(makeFilledButton(QStringLiteral("Salvar")))
{
    setObjectName(QStringLiteral("timeClockEntryDialog"));
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDate today = clock.today();
    // These starting values serve a new entry, and also stand in for whatever an adjusted entry
    // lacks: today or the given day, 08:00 and the type "in".
    QDate day = target.day.value_or(today);
    QTime time(8, 0);
    QString type = QStringLiteral("in");
    if (m_entry) {
        // The stored moment is turned into the clinic's time. If it cannot be read, the defaults
        // above remain.
        if (const std::optional<QDateTime> at = serviceClinicTime(m_entry->value(u"punched_at"), clock)) {
            day = at->date();
            // Seconds are dropped because the field shows minutes: 08:15:42 becomes 08:15, and
            // saving sends 08:15:00.
            time = QTime(at->time().hour(), at->time().minute());
        }
        type = readText(*m_entry, u"type", type);
    } else {
        m_member = new AppSelectField(QStringLiteral("Colaborador"));
        QList<AppSelectOption> options;
        for (const QJsonObject& member : members)
            options.append(memberOptionUserId(member));
        m_member->setOptions(options);
        m_member->setPlaceholder(QStringLiteral("Selecionar"));
        // Preselects the member the caller named. When no option has that id, the field keeps its
        // placeholder and save() asks for a choice.
        for (const AppSelectOption& option : options) {
            if (target.userId && option.value.toLongLong() == *target.userId)
                m_member->setValue(option.value);
        }
        fields()->addField(m_member);
    }
    m_shownDate = day;
    // An entry always has a day: the field offers no clearing.
    m_date->setClearable(false);
    // The range runs from 365 days ago to tomorrow and is widened to hold the starting day. A
    // punch from two years ago moves the lower limit to its own day, so it can still be adjusted.
    m_date->setLimits(std::min(day, today.addDays(-365)), std::max(day, today.addDays(1)));
    m_date->setValue(day);
    // The day is never empty: a cleared field shows the last day again.
    connect(m_date, &AppDateField::valueChanged, this, [this](QDate value) {
        if (value.isValid())
            m_shownDate = value;
        else
            m_date->setValue(m_shownDate);
    });
    fields()->addField(m_date);
    m_time->setText(time.toString(QStringLiteral("HH:mm")));
    m_time->setRequired(true);
    fields()->addField(m_time);
    m_type->setOptions(typeOptions());
    m_type->setValue(type);
    fields()->addField(m_type);
    m_reason->setObjectName(QStringLiteral("time-clock-entry-reason"));
    m_reason->setPlaceholderText(QStringLiteral("Ex.: Esqueceu de bater na entrada"));
    m_reason->setTabChangesFocus(true);
    // Room for two lines of text, plus 20 pixels.
    m_reason->setFixedHeight(QFontMetrics(m_reason->font()).lineSpacing() * 2 + 20);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo (obrigatório)"), m_reason));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &TimeClockEntryDialog::save);
    setActions({ m_cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Não foi possível salvar a batida."));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording([](std::exception_ptr failure) {
        return timeClockErrorText(failure, QStringLiteral("Não foi possível salvar a batida."));
    });
    QList<QWidget*> locked { m_cancel, m_date, m_time, m_type, m_reason };
    // m_member is null when adjusting, so it joins the list only when it exists.
    if (m_member)
        locked.append(m_member);
    m_saveAction->lockWhileSaving(locked);
}

// Joins day and time as text with no offset and no conversion; 5 March at 08:30 ends in "-03-05
// 08:30:00". The time is taken as typed, so save() validates it before calling this.
QString TimeClockEntryDialog::punchedAt() const
{
    return m_shownDate.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + m_time->text() + QStringLiteral(":00");
}

// Stops at the first thing missing, in the order reason, member, time, and nothing is sent until
// the three are in place.
void TimeClockEntryDialog::save()
{
    // Trimming first makes a reason of blanks count as empty.
    const QString reason = m_reason->toPlainText().trimmed();
    if (reason.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Informe o motivo do lançamento."));
        return;
    }
    if (m_member && m_member->value().isNull()) {
        AppNotice::info(this, QStringLiteral("Selecione o colaborador."));
        return;
    }
    if (!m_time->validate())
        return;
    const QString typed = m_type->value().toString();
    const TimeClockEntry entry { punchedAt(), typed.isEmpty() ? QStringLiteral("in") : typed, reason };
    if (m_entry) {
        const QString id = readText(*m_entry, u"id");
        // The request carries copies of the id and the entry, so it does not depend on the fields
        // while it runs.
        m_saveAction->run([id, entry]() -> QCoro::Task<> {
            QCoro::Task<QJsonObject> saving = readProvider(timeClockApiProvider).updateTimeClockEntry(id, entry);
            co_await std::move(saving);
        });
        return;
    }
    // Without m_entry the constructor has made m_member, and the check above has refused an empty
    // choice, so the value can be read directly.
    const qint64 userId = m_member->value().toLongLong();
    m_saveAction->run([userId, entry]() -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saving = readProvider(timeClockApiProvider).createTimeClockEntry(userId, entry);
        co_await std::move(saving);
    });
}

std::shared_ptr<const bool> TimeClockEntryDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showTimeClockEntryDialog(QWidget* context, JsonList members, TimeClockEntryTarget target)
{
    auto* dialog = new TimeClockEntryDialog(context, members, std::move(target));
    // The flag is fetched while the dialog surely exists. Being shared, it can still be read after
    // the dialog is gone.
    std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, TimeClockEntryDialog::dialogKey, std::move(answerLost));
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_time_clock_entry_dialog.cpp"
