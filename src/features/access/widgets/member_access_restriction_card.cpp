/*
 * Edits when and from which computers one member may use the system. The card loads the member's
 * restriction, and each change in the editor is sent at once as a complete new restriction; the
 * fields change when the service's record comes back through apply(). showState() then brings the
 * widgets in line with the fields, so it has to follow each change of them. m_saving locks the
 * controls from the start of a write until any re-reading after it is done. The coroutines hold a
 * QPointer to the card and test it after waiting, because the card may be destroyed meanwhile.
 */
#include "features/access/widgets/member_access_restriction_card.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/access/widgets/device_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A write whose answer was lost may be stored: told as unconfirmed, not as refused. Answers whether it was so.
bool tellWriteFailure(QWidget* card, std::exception_ptr error)
{
    // The result tells the caller to read the service again, since after an unknown outcome the
    // fields here may be out of date. A refused write needs no such reading.
    if (isOutcomeUnknown(error)) {
        AppNotice::warning(card, unconfirmedSaveText(error));
        return true;
    }
    AppNotice::error(card, messageFromError(error));
    return false;
}

QString deviceNameOf(const QJsonObject& device)
{
    // A name that is missing or not a string becomes empty; revokeDevice() then asks about "este
    // computador" instead.
    const QJsonValue name = device.value(u"name");
    return name.isString() ? name.toString() : QString();
}

// "Autorizado por Ana em 03/12/2026", each part only when the service sent it.
QString deviceSubtitle(const QJsonObject& device)
{
    // With just the date this gives "em 03/12/2026"; with neither part it is empty, and
    // deviceRow() leaves the line out.
    QStringList parts;
    if (device.value(u"authorized_by").isString())
        parts.append(QStringLiteral("Autorizado por ") + device.value(u"authorized_by").toString());
    if (const std::optional<QDate> day = serviceClinicDay(device.value(u"created_at")))
        parts.append(QStringLiteral("em ") + day->toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(u' ');
}

std::optional<int> breakPosition(const WeekdayInterval& interval)
{
    // An int in source is the break's index within its day. Any other source gives nothing, which
    // onRemove takes to mean the day's working hours.
    return interval.source.typeId() == QMetaType::Int ? std::optional(interval.source.toInt()) : std::nullopt;
}

} // namespace

MemberAccessRestrictionCard::MemberAccessRestrictionCard(qint64 memberId, bool roleExempt, QWidget* parent)
    : QFrame(parent)
    , m_memberId(memberId)
    , m_roleExempt(roleExempt)
    , m_spinner(new BusySpinner(28, appColors().sage600, this))
    , m_message(makeWrappedLabel(QString(), this, "muted"))
    , m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("memberAccessRestrictionCard"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"lock_clock", appColors().sage600, 20, devicePixelRatioF()));
    heading->addWidget(icon);
    heading->addWidget(makeWrappedLabel(QStringLiteral("Horário e local de acesso"), this, "titleSmall"), 1);
    column->addLayout(heading);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addWidget(m_message);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    buildEditor(body);
    buildDevices(body);
    column->addWidget(m_body);
    column->addStretch(1);
    // Both build methods must have run by now, because showState() touches widgets made in each of
    // them. The load comes last, as a coroutine may run up to its first wait before returning
    // here.
    showState();
    whileAlive(this, load(), [] {});
}

void MemberAccessRestrictionCard::buildEditor(QVBoxLayout* column)
{
    m_description = makeWrappedLabel(QString(), m_body, "muted");
    column->addWidget(m_description);
    m_scheduleSwitch = new AppSwitchRow(QStringLiteral("Limitar dias e horários de acesso"), QString(), m_body);
    column->addWidget(m_scheduleSwitch);
    connect(m_scheduleSwitch->toggle(), &AppSwitch::toggled, this, [this](bool on) {
        // The service takes both halves of the restriction together, so the current devices flag
        // goes along. Switching on starts from the default schedule; hours dropped by switching
        // off don't come back.
        whileAlive(this, save(m_devicesOnly, on ? std::optional(defaultAccessSchedule()) : std::nullopt), [] {});
    });
    WeekdayHoursCallbacks callbacks;
    callbacks.onToggleDay = [this](const QString& day, bool on) {
        // The callbacks change a copy of the schedule and send that. m_schedule stays as it was
        // until the service answers, so a refused change leaves nothing to undo.
        AccessSchedule next = editable();
        if (on)
            next.insert(day, { QStringLiteral("08:00"), QStringLiteral("18:00"), {} });
        else
            next.remove(day);
        saveSchedule(next);
    };
    callbacks.onSetWork = [this](const QString& day, const TimeRangeResult& range) {
        AccessSchedule next = editable();
        // Inserting replaces the whole day, so its breaks are carried over from the old entry.
        next.insert(day, { range.start, range.end, next.value(day).breaks });
        saveSchedule(next);
    };
    callbacks.onSaveBreak
        = [this](const QString& day, const TimeRangeResult& range, const std::optional<WeekdayInterval>& edited) {
              AccessSchedule next = editable();
              // Indexing an absent day would create an entry with no working hours, so a break for
              // such a day is dropped.
              if (!next.contains(day))
                  return;
              QList<AccessBreak>& breaks = next[day].breaks;
              const std::optional<int> position = edited ? breakPosition(*edited) : std::nullopt;
              // An edited break is replaced in place, a new one appended. With two breaks, index 1
              // replaces the second, while index 2 no longer exists and the break is added at the
              // end.
              if (position && *position < breaks.size())
                  breaks[*position] = { range.start, range.end };
              else
                  breaks.append({ range.start, range.end });
              saveSchedule(next);
          };
    callbacks.onRemove = [this](const QString& day, const WeekdayInterval& interval) {
        AccessSchedule next = editable();
        const std::optional<int> position = breakPosition(interval);
        // No index means the working hours were removed, and the day goes with all its breaks.
        // Otherwise just that break goes, provided the day still has it.
        if (!position)
            next.remove(day);
        else if (next.contains(day) && *position < next[day].breaks.size())
            next[day].breaks.removeAt(*position);
        saveSchedule(next);
    };
    callbacks.onDuplicate = [this](const QString& source, const QSet<QString>& targets) {
        saveSchedule(duplicateAccessDay(editable(), source, QStringList(targets.cbegin(), targets.cend())));
    };
    WeekdayHoursTexts texts;
    texts.breakNoun = QStringLiteral("intervalo");
    texts.emptyText = QStringLiteral("Sem horário definido");
    texts.offText = QStringLiteral("Sem acesso neste dia");
    m_editor = new WeekdayHoursEditor(std::move(callbacks), texts, m_body);
    column->addWidget(m_editor);
    m_devicesSwitch = new AppSwitchRow(QStringLiteral("Só nos computadores autorizados da clínica"),
        QStringLiteral("Bloqueia o celular e o computador de casa desta pessoa."), m_body);
    column->addWidget(m_devicesSwitch);
    connect(m_devicesSwitch->toggle(), &AppSwitch::toggled, this,
        [this](bool on) { whileAlive(this, save(on, m_schedule), [] {}); });
}

void MemberAccessRestrictionCard::buildDevices(QVBoxLayout* column)
{
    m_devicesSection = new QWidget(m_body);
    auto* section = new QVBoxLayout(m_devicesSection);
    section->setContentsMargins(0, 8, 0, 0);
    section->addWidget(makeWrappedLabel(QStringLiteral("Computadores autorizados"), m_body, "subtitle"));
    section->addWidget(
        makeWrappedLabel(QStringLiteral("Valem para todos da equipe com esta trava. Para autorizar outro, "
                                        "entre no sistema com a sua conta nele e clique em \"Autorizar "
                                        "este computador\"."),
            m_body, "muted"));
    m_noDevice = makeWrappedLabel(
        QStringLiteral("Nenhum computador autorizado ainda: até autorizar um, esta pessoa fica sem acesso."), m_body,
        "danger");
    section->addWidget(m_noDevice);
    m_deviceList = new QVBoxLayout;
    m_deviceList->setContentsMargins(0, 0, 0, 0);
    section->addLayout(m_deviceList);
    m_authorize = makeOutlinedButton(QStringLiteral("Autorizar este computador"), m_body);
    section->addWidget(m_authorize, 0, Qt::AlignLeft);
    connect(m_authorize, &QPushButton::clicked, this, [this] { whileAlive(this, authorizeThisDevice(), [] {}); });
    column->addWidget(m_devicesSection);
}

QCoro::Task<> MemberAccessRestrictionCard::load()
{
    // Tested after each wait: once the card is gone, its members must not be touched, not even to
    // report an error.
    QPointer<MemberAccessRestrictionCard> self(this);
    try {
        QCoro::Task<QJsonObject> reading
            = readProvider(accessProfileApiProvider).getMemberAccessRestriction(m_memberId);
        const QJsonObject record = co_await std::move(reading);
        if (!self)
            co_return;
        apply(record);
    } catch (...) {
        if (!self)
            co_return;
        // A set m_error hides the editor and shows this text in its place, so nobody edits a
        // restriction that was never read.
        m_error = QStringLiteral("Não foi possível carregar o horário de acesso.");
    }
    // The computers come before the editor shows: an empty list would warn that nobody can enter.
    if (m_error.isEmpty() && m_devicesOnly)
        co_await loadDevices();
    if (!self)
        co_return;
    // Until here the spinner stays on, even though loadDevices() calls showState() itself during
    // the first load.
    m_loading = false;
    showState();
}

QCoro::Task<> MemberAccessRestrictionCard::loadDevices()
{
    QPointer<MemberAccessRestrictionCard> self(this);
    try {
        QCoro::Task<QJsonObject> reading = readProvider(accessProfileApiProvider).getAccessDevices();
        const QJsonObject answer = co_await std::move(reading);
        if (!self)
            co_return;
        m_devices = readList(answer, u"devices");
        // A missing or non-boolean flag counts as not authorised, which leaves the authorise
        // button visible.
        m_currentAuthorized = answer.value(u"current_authorized") == QJsonValue(true);
        fillDevices();
    } catch (...) {
        if (!self)
            co_return;
        // The failure ends here: callers carry on as usual, and the list read before stays on
        // screen.
        AppNotice::error(this, QStringLiteral("Não foi possível carregar os computadores."));
    }
    showState();
}

QCoro::Task<> MemberAccessRestrictionCard::save(bool devicesOnly, std::optional<AccessSchedule> schedule)
{
    QPointer<MemberAccessRestrictionCard> self(this);
    // Locks the controls before the request starts, so a second change can't be built on a
    // schedule about to be replaced.
    m_saving = true;
    showState();
    bool stored = false;
    bool unknown = false;
    try {
        // No schedule is sent as an absent body, which is different from a schedule without days.
        const std::optional<QJsonObject> body = schedule ? std::optional(accessScheduleJson(*schedule)) : std::nullopt;
        QCoro::Task<QJsonObject> saving
            = readProvider(accessProfileApiProvider).updateMemberAccessRestriction(m_memberId, body, devicesOnly);
        const QJsonObject record = co_await std::move(saving);
        if (!self)
            co_return;
        apply(record);
        stored = true;
    } catch (...) {
        if (!self)
            co_return;
        // A handler can't contain co_await, so it just notes the outcome and the reading follows
        // below.
        unknown = tellWriteFailure(this, std::current_exception());
    }
    // Without a newer record the switches go back to what the service holds.
    showState();
    // After an unknown outcome the whole restriction is read again. After a stored one that limits
    // computers, the list is read too, as its section may have just become visible.
    if (unknown)
        co_await load();
    else if (stored && devicesOnly)
        co_await loadDevices();
    if (!self)
        co_return;
    m_saving = false;
    showState();
}

void MemberAccessRestrictionCard::saveSchedule(const AccessSchedule& schedule)
{
    whileAlive(this, save(m_devicesOnly, schedule), [] {});
}

void MemberAccessRestrictionCard::apply(const QJsonObject& record)
{
    // The comparisons with true make a missing or odd value count as false, and a missing
    // restriction reads as an empty object. Clearing the error lets a successful read bring the
    // editor back.
    m_exempt = record.value(u"exempt") == QJsonValue(true);
    const QJsonObject restriction = record.value(u"restriction").toObject();
    m_schedule = parseAccessSchedule(restriction.value(u"schedule"));
    m_devicesOnly = restriction.value(u"devices_only") == QJsonValue(true);
    m_error.clear();
}

// With no schedule set, editing starts from one without days.
AccessSchedule MemberAccessRestrictionCard::editable() const { return m_schedule.value_or(AccessSchedule {}); }

void MemberAccessRestrictionCard::showState()
{
    // Either source is enough: the role passed to the constructor or the flag in the service's
    // record.
    const bool exempt = m_roleExempt || m_exempt;
    m_spinner->setVisible(m_loading);
    const bool editing = !m_loading && m_error.isEmpty() && !exempt;
    m_message->setText(m_error.isEmpty()
            ? QStringLiteral("Proprietário e administradores não têm limite de horário nem de computador.")
            : m_error);
    // The text is set even while hidden. It appears after loading when the editor can't: for an
    // exempt member, or with the error when the read failed.
    m_message->setVisible(!m_loading && !editing);
    m_body->setVisible(editing);
    if (!editing)
        return;
    m_description->setText(m_schedule || m_devicesOnly
            ? QStringLiteral("Fora disso, a pessoa vê uma tela de bloqueio e pode pedir liberação por 1 hora ou 1 "
                             "dia. As tentativas aparecem no histórico de acesso.")
            : QStringLiteral("Desligado: usa o sistema a qualquer hora e de qualquer lugar."));
    for (AppSwitchRow* row : { m_scheduleSwitch, m_devicesSwitch }) {
        // Without blocking, setChecked() would emit toggled, and its handler would start a save
        // for a change nobody made.
        const QSignalBlocker quiet(row->toggle());
        row->toggle()->setChecked(row == m_scheduleSwitch ? m_schedule.has_value() : m_devicesOnly);
        row->setEnabled(!m_saving);
    }
    m_editor->setVisible(m_schedule.has_value());
    m_editor->setDays(accessScheduleDays(editable()));
    m_editor->setReadOnly(m_saving);
    m_devicesSection->setVisible(m_devicesOnly);
    m_noDevice->setVisible(m_devices.isEmpty());
    m_authorize->setVisible(!m_currentAuthorized);
    m_authorize->setEnabled(!m_saving);
    // as_const keeps the loop from detaching the container.
    for (AppIconButton* remove : std::as_const(m_removeButtons))
        remove->setEnabled(!m_saving);
}

void MemberAccessRestrictionCard::fillDevices()
{
    // takeAt() hands the item over, and deleting it doesn't delete the widget it points to, so
    // both are deleted.
    while (QLayoutItem* item = m_deviceList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The old buttons died with their rows; showState() would reach dangling pointers if these
    // stayed.
    m_removeButtons.clear();
    m_rowTexts.clear();
    for (const QJsonObject& device : m_devices) {
        QWidget* row = deviceRow(device);
        m_deviceList->addWidget(row);
        row->show();
    }
}

// Besides building the row, this appends to m_removeButtons and m_rowTexts, so both follow the
// order of m_devices. The text of the current computer reads like "Recepção · Este computador".
QWidget* MemberAccessRestrictionCard::deviceRow(const QJsonObject& device)
{
    auto* row = new QWidget(m_devicesSection);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* icon = new QLabel(row);
    icon->setPixmap(iconPixmap(u"computer", appColors().inkMuted, 20, devicePixelRatioF()));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    const QString name = deviceNameOf(device);
    title->addWidget(makeWrappedLabel(name, row, "label"));
    QString rowText = name;
    if (device.value(u"is_current") == QJsonValue(true)) {
        title->addWidget(new AppBadge(QStringLiteral("Este computador"), BadgeTone::sage, {}, row));
        rowText += QStringLiteral(" · Este computador");
    }
    title->addStretch(1);
    texts->addLayout(title);
    const QString subtitle = deviceSubtitle(device);
    if (!subtitle.isEmpty())
        texts->addWidget(makeWrappedLabel(subtitle, row, "caption"));
    line->addLayout(texts, 1);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), row);
    remove->setIconName(QStringLiteral("delete"));
    // Rows are also rebuilt in the middle of a write, when loadDevices() runs with m_saving set,
    // so a new button may have to start disabled.
    remove->setEnabled(!m_saving);
    // The lambda keeps its own copy of the device, independent of later changes to m_devices.
    connect(remove, &QAbstractButton::clicked, this, [this, device] { whileAlive(this, revokeDevice(device), [] {}); });
    line->addWidget(remove);
    m_removeButtons.append(remove);
    m_rowTexts.append(rowText);
    return row;
}

QStringList MemberAccessRestrictionCard::deviceRows() const { return m_rowTexts; }

QCoro::Task<> MemberAccessRestrictionCard::authorizeThisDevice()
{
    QPointer<MemberAccessRestrictionCard> self(this);
    const std::optional<QString> name = co_await showDeviceNameDialog(this);
    // Covers a card destroyed while the dialog was open, a cancelled dialog and an empty answer.
    if (!self || !name || name->isEmpty())
        co_return;
    m_saving = true;
    showState();
    bool unknown = false;
    try {
        // The optional lets the task be created inside the block and awaited outside it. The guard
        // is thus destroyed before the wait and spans just the call that starts the request.
        std::optional<QCoro::Task<>> sending;
        {
            const WriteActionGuard keys(m_authorizeWrites.begin(*name));
            sending.emplace(readProvider(accessProfileApiProvider).authorizeCurrentDevice(*name));
        }
        co_await std::move(*sending);
        if (!self)
            co_return;
        // The list is read before the success notice, so the new computer is already in it when
        // that read succeeds.
        co_await loadDevices();
        if (!self)
            co_return;
        AppNotice::success(this, QStringLiteral("Computador autorizado."));
    } catch (...) {
        if (!self)
            co_return;
        // The failure is recorded under the same name that begin() was given.
        m_authorizeWrites.failed(*name, std::current_exception());
        unknown = tellWriteFailure(this, std::current_exception());
    }
    // The list says whether this computer was authorised after all.
    if (unknown)
        co_await loadDevices();
    if (!self)
        co_return;
    m_saving = false;
    showState();
}

QCoro::Task<> MemberAccessRestrictionCard::revokeDevice(QJsonObject device)
{
    QPointer<MemberAccessRestrictionCard> self(this);
    const QString name = deviceNameOf(device);
    ConfirmOptions question { QStringLiteral("Remover ") + (name.isEmpty() ? QStringLiteral("este computador") : name)
            + QStringLiteral("?"),
        QStringLiteral("Quem tem a trava de computador deixa de entrar por ele."), QStringLiteral("Remover") };
    question.destructive = true;
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed)
        co_return;
    m_saving = true;
    showState();
    bool unknown = false;
    try {
        const QString id = jsonIdAsString(device.value(u"id")).value_or(QString());
        QCoro::Task<> removing = readProvider(accessProfileApiProvider).revokeAccessDevice(id);
        co_await std::move(removing);
        if (!self)
            co_return;
        // loadDevices() handles its own errors, so the handler below deals with a failed removal
        // and not with a failed reading.
        co_await loadDevices();
    } catch (...) {
        if (!self)
            co_return;
        unknown = tellWriteFailure(this, std::current_exception());
    }
    // The computer may be gone despite the error, and a new list settles it. After a refusal the
    // list on screen still holds.
    if (unknown && self)
        co_await loadDevices();
    if (!self)
        co_return;
    m_saving = false;
    showState();
}

} // namespace oravela

#include "moc_member_access_restriction_card.cpp"
