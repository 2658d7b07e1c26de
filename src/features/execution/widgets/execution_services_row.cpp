/*
 * Shows the visit's services as chips and keeps the form's extras in step with the appointments
 * booked for them. Adding runs from the picker through the plan lookup and the booking to the
 * form; removing takes the service out of the form first and then deletes its appointment.
 * rebuildChips() draws everything from the form and the two flags m_adding and m_submitting, so it
 * has to follow a change to either. The row can be destroyed while a request is running, so the
 * coroutines hold a QPointer to it and check it after waiting, before they touch a member.
 */
#include "features/execution/widgets/execution_services_row.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/retried_write.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/widgets/execution_procedure_picker.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oravela {

ExecutionServicesRow::ExecutionServicesRow(
    ExecutionForm& form, QJsonObject appointment, JsonList procedures, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_appointment(std::move(appointment))
    , m_procedures(std::move(procedures))
    , m_chips(new QWidget(this))
    , m_chipLayout(new QHBoxLayout(m_chips))
    , m_add(new AppIconButton(AppIconKind::add, QStringLiteral("Adicionar serviço à execução"), this, 20, 36))
    , m_justification(new QPlainTextEdit)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildBand());
    layout->addWidget(new DividerLine(this));
    m_justification->setPlaceholderText(QStringLiteral("Por que os serviços extras entraram nesta sessão?"));
    m_justification->setTabChangesFocus(true);
    keepTextAreaLines(m_justification, 1, 3);
    m_justificationBox
        = new AppFieldFrame(QStringLiteral("Justificativa dos serviços incluídos *"), m_justification, this);
    layout->addWidget(m_justificationBox);
    connect(m_add, &QAbstractButton::clicked, this, [this] { addService(); });
    // The form holds the text that counts, so it is updated before edited() is announced and
    // listeners already read the new value.
    connect(m_justification, &QPlainTextEdit::textChanged, this, [this] {
        m_form.texts.justification = m_justification->toPlainText();
        emit edited();
    });
    // Comes last because it shows or hides m_addSpinner and m_justificationBox, which exist only
    // after the steps above.
    rebuildChips();
}

// The chips scroll sideways on a faint band, so that many services never widen the dialog.
QWidget* ExecutionServicesRow::buildBand()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("executionServicesBand"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QColor tint = currentAccent().primary;
    tint.setAlphaF(0.05f);
    auto* band = new QWidget(scroll);
    band->setObjectName(QStringLiteral("executionServicesStrip"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The selector names the strip alone, so the tint is not inherited by the chips and buttons
    // inside it.
    band->setStyleSheet(
        QStringLiteral("QWidget#executionServicesStrip { background: %1; }").arg(tint.name(QColor::HexArgb)));
    auto* line = new QHBoxLayout(band);
    line->setContentsMargins(8, 4, 8, 4);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    // The chips, and the add button below, were created as children of the row and move into the
    // band so that they scroll with it.
    m_chips->setParent(band);
    line->addWidget(m_chips);
    m_add->setParent(band);
    line->addWidget(m_add);
    m_addSpinner = new BusySpinner(18, currentAccent().primary, band);
    m_addSpinner->setObjectName(QStringLiteral("executionAddServiceSpinner"));
    // As large as the button it replaces, so the band does not shift when the two are swapped.
    m_addSpinner->setFixedSize(m_add->sizeHint());
    line->addWidget(m_addSpinner);
    line->addStretch(1);
    scroll->setWidget(band);
    // A button hint of 36 gives 48: the band's vertical margins take 8 and 4 are left over.
    scroll->setFixedHeight(std::max(m_add->sizeHint().height(), 32) + 12);
    return scroll;
}

bool ExecutionServicesRow::showsAddSpinner() const
{
    // isVisibleTo() asks whether the spinner would show with its window, so the answer does not
    // depend on the window being on screen.
    return m_addSpinner->isVisibleTo(window()) && m_addSpinner->isTurning();
}

void ExecutionServicesRow::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    // The flag has no effect by itself: the remove buttons and the add button take their enabled
    // state from it in rebuildChips().
    m_submitting = submitting;
    rebuildChips();
}

void ExecutionServicesRow::showTexts()
{
    // Replacing the text resets the cursor and the undo history, so an equal text is left alone.
    // The blocker keeps text that came from the form from being announced as an edit.
    if (m_justification->toPlainText() != m_form.texts.justification) {
        const QSignalBlocker quiet(m_justification);
        m_justification->setPlainText(m_form.texts.justification);
    }
}

void ExecutionServicesRow::rebuildChips()
{
    // takeAt() hands over the layout item, and deleting that does not delete the widget it holds,
    // so both are deleted here.
    while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The appointment's own service is always the first chip and has no remove button.
    m_chipLayout->addWidget(
        new AppBadge(readText(m_appointment, u"service", QStringLiteral("Serviço")), BadgeTone::sage, {}, m_chips));
    for (const QJsonObject& extra : std::as_const(m_form.extras)) {
        auto* chip
            = new AppBadge(readText(extra, u"service", QStringLiteral("Serviço")), BadgeTone::neutral, {}, m_chips);
        // plan_title is a string only when addService() found a covering plan; otherwise it is
        // null and the tooltip announces a charge.
        chip->setToolTip(extra.value(u"plan_title").isString()
                ? QStringLiteral("Coberto pelo plano ") + extra.value(u"plan_title").toString()
                : QStringLiteral("Gera pendência financeira"));
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), m_chips, 16, 28);
        remove->setEnabled(!m_submitting);
        // The handler keeps a copy of the extra rather than its position, which would be wrong
        // once an earlier one is removed.
        connect(remove, &QAbstractButton::clicked, this, [this, extra] { removeService(extra); });
        m_chipLayout->addWidget(chip);
        m_chipLayout->addWidget(remove);
    }
    // A widget created under a parent that is already visible starts hidden, so the new chips are
    // shown explicitly.
    for (QWidget* child : m_chips->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
    m_add->setEnabled(!m_adding && !m_submitting && !m_procedures.isEmpty());
    // While the new service is booked its button turns into the spinner.
    m_add->setVisible(!m_adding);
    m_addSpinner->setVisible(m_adding);
    m_justificationBox->setVisible(!m_form.extras.isEmpty());
}

QCoro::Task<> ExecutionServicesRow::addService()
{
    QPointer<ExecutionServicesRow> self(this);
    auto pick = pickExecutionProcedure(this, m_procedures);
    const std::optional<QJsonObject> procedure = co_await std::move(pick);
    // The picker may have been open for long: besides a cancelled choice, the row itself may be
    // gone.
    if (!procedure || !self)
        co_return;
    const QString service = executionProcedureName(*procedure).trimmed();
    // Going through QVariant accepts an id sent as a number or as text: 12 and "12" both become
    // "12".
    const QString patientId = m_appointment.value(u"patient_id").toVariant().toString();
    if (patientId.isEmpty() || service.isEmpty()) {
        AppNotice::info(this, QStringLiteral("Agendamento sem paciente para incluir o serviço."));
        co_return;
    }
    m_adding = true;
    rebuildChips();
    // The failure is kept and handled after the try block, so that success and failure share the
    // lines that end the busy state.
    std::exception_ptr failure;
    try {
        // The new service starts where this appointment ends, or now when ends_at cannot be read.
        // With an end at 14:00 and a duration of 45 it is booked from 14:00 to 14:45; without a
        // whole number of minutes it takes 30. Both instants are sent in UTC.
        const QDateTime start = parseServiceInstant(m_appointment.value(u"ends_at"))
                                    .value_or(readProvider(clinicClockProvider).currentInstant());
        const qint64 minutes = jsonWholePart(procedure->value(u"duration_minutes")).value_or(30);
        auto coverage = coveringPlan(patientId, procedure->value(u"id"));
        const auto [planId, planTitle] = co_await std::move(coverage);
        if (!self)
            co_return;
        QJsonObject record { { "patient_id", m_appointment.value(u"patient_id") }, { "service", service },
            { "professional_name", readText(m_appointment, u"professional_name") },
            { "starts_at", start.toUTC().toString(Qt::ISODate) },
            { "ends_at", start.addSecs(minutes * 60).toUTC().toString(Qt::ISODate) }, { "status", "scheduled" } };
        // Copied only when the appointment has them, so that a missing key stays missing instead
        // of being sent as null.
        for (const char* key : { "professional_user_id", "room" })
            if (m_appointment.contains(QLatin1String(key)))
                record.insert(QLatin1String(key), m_appointment.value(QLatin1String(key)));
        if (planId) {
            record.insert("treatment_plan_id", *planId);
            record.insert("is_plan_session", true);
        }
        // Picking the same service again after a lost answer is its retry: the service books it once.
        QCoro::Task<QJsonObject> create = [&] {
            // The lambda ends the guard's life as soon as the call has returned its task, so the
            // guard is not held across the co_await below.
            const WriteActionGuard keys(m_creates.begin(*procedure));
            return readProvider(appointmentApiProvider).createAppointment(record);
        }();
        const QJsonObject reply = co_await std::move(create);
        if (!self)
            co_return;
        // The answer may wrap the booking in "appointment" or be the booking itself.
        const QJsonObject created
            = reply.value(u"appointment").isObject() ? reply.value(u"appointment").toObject() : reply;
        // An answer without an id is stored with an empty one, which tells removeService() that
        // there is no appointment it can delete.
        m_form.extras.append(QJsonObject { { "id", jsonIdAsString(created.value(u"id")).value_or(QString()) },
            { "service", service }, { "plan_title", planId ? QJsonValue(planTitle) : QJsonValue() } });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Reported under the same procedure that was given to begin(), which is how a later attempt is
    // matched to this one.
    if (failure)
        m_creates.failed(*procedure, failure);
    m_adding = false;
    rebuildChips();
    emit extrasChanged();
    if (failure)
        AppNotice::info(this, errorNotice(QStringLiteral("Não foi possível incluir o serviço"), failure));
}

QCoro::Task<std::pair<std::optional<QString>, QString>> ExecutionServicesRow::coveringPlan(
    QString patientId, QJsonValue procedureId)
{
    const std::optional<QString> id = jsonIdAsString(procedureId);
    if (!id)
        co_return std::pair(std::nullopt, QString());
    try {
        auto check = readProvider(treatmentPlanApiProvider).checkTreatmentPlanCoverage(patientId, id);
        const QJsonObject reply = co_await std::move(check);
        // The first plan with sessions left wins: with remaining 0 and then 3, the second is used.
        // A missing or unreadable count is taken as 0.
        for (const QJsonObject& match : executionMapList(reply.value(u"matches")))
            if (jsonWholePart(match.value(u"remaining")).value_or(0) > 0)
                co_return std::pair(jsonIdAsString(match.value(u"treatment_plan_id")), readText(match, u"title"));
    } catch (...) {
        // Without coverage the service is booked outside any plan.
    }
    co_return std::pair(std::nullopt, QString());
}

// The chip disappears at once and does not return if the deletion fails; the user is then told
// that the appointment is still booked.
QCoro::Task<> ExecutionServicesRow::removeService(QJsonObject extra)
{
    QPointer<ExecutionServicesRow> self(this);
    // Only the chip pressed: the same service added twice, both answers without an id, reads alike.
    m_form.extras.removeOne(extra);
    rebuildChips();
    emit extrasChanged();
    if (!extra.value(u"id").isString() || extra.value(u"id").toString().isEmpty())
        co_return;
    std::exception_ptr failure;
    try {
        auto remove = readProvider(appointmentApiProvider).deleteAppointment(extra.value(u"id").toString());
        co_await std::move(remove);
    } catch (...) {
        failure = std::current_exception();
    }
    // The deletion goes on even if the row is destroyed meanwhile; only the notice needs the row.
    if (failure && self)
        AppNotice::info(this,
            errorNotice(QStringLiteral("Serviço retirado da sessão, mas o agendamento continua na agenda"), failure));
}

QCoro::Task<> ExecutionServicesRow::removeAll()
{
    QPointer<ExecutionServicesRow> self(this);
    // A copy, because removeService() takes entries out of m_form.extras while this loop runs.
    const JsonList extras = m_form.extras;
    for (const QJsonObject& extra : extras) {
        auto remove = removeService(extra);
        co_await std::move(remove);
        // Gone with its dialog (the app closing): the form the next removal reads is gone too.
        if (!self)
            co_return;
    }
}

} // namespace oravela

#include "moc_execution_services_row.cpp"
