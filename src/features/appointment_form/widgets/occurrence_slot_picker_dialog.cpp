#include "features/appointment_form/widgets/occurrence_slot_picker_dialog.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/api/error_texts.h"
#include "core/api/unit/unit_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/color_text.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/agenda_schedule_json.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QString slotPickerDayKey(const QDate& day) { return day.toString(u"yyyy-MM-dd"); }

QString slotPickerCapitalised(const QString& text) { return text.left(1).toUpper() + text.mid(1); }

QString slotPickerStateLabel(const OccurrenceSlot& slot)
{
    if (!slot.reason.isEmpty())
        return slot.reason;
    switch (slot.state) {
    case OccurrenceSlotState::free:
        return QStringLiteral("Livre");
    case OccurrenceSlotState::busy:
        return QStringLiteral("Ocupado");
    case OccurrenceSlotState::blocked:
        return QStringLiteral("Bloqueado");
    case OccurrenceSlotState::offHours:
        return QStringLiteral("Fora do expediente");
    case OccurrenceSlotState::unchecked:
        break;
    }
    return QStringLiteral("Não verificado");
}

QColor slotPickerStateColor(OccurrenceSlotState state)
{
    switch (state) {
    case OccurrenceSlotState::free:
        return appColors().success;
    case OccurrenceSlotState::busy:
        return appColors().danger;
    default:
        break;
    }
    return appColors().inkMuted;
}

void slotPickerClear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout())
            slotPickerClear(inner);
        delete item;
    }
}

// Widgets added to a shown box stay hidden until the next pass; tests and the first paint need them now.
void slotPickerShowAll(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            widget->show();
        else if (QLayout* inner = item->layout())
            slotPickerShowAll(inner);
    }
}

QString slotPickerStateIcon(OccurrenceSlotState state)
{
    switch (state) {
    case OccurrenceSlotState::free:
        return QStringLiteral("check_circle");
    case OccurrenceSlotState::busy:
        return QStringLiteral("event_busy");
    case OccurrenceSlotState::offHours:
        return QStringLiteral("dark_mode");
    default:
        break;
    }
    return QStringLiteral("block");
}

QLabel* slotPickerIcon(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("slotPickerIcon"));
    icon->setProperty("iconName", name);
    icon->setPixmap(iconPixmap(name, color, size));
    return icon;
}

// A tint of `fill` bordered by `border`, the look of the banners of this dialog.
QString slotPickerTint(const QString& name, const QColor& fill, int fillAlpha, const QColor& border, int borderAlpha)
{
    return QStringLiteral("#%1 { background: rgba(%2,%3,%4,%5); border: 1px solid rgba(%6,%7,%8,%9); "
                          "border-radius: 6px; }")
        .arg(name)
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fillAlpha)
        .arg(border.red())
        .arg(border.green())
        .arg(border.blue())
        .arg(borderAlpha);
}

QPixmap slotPickerDot(const QColor& color)
{
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 10, 10));
    return dot;
}

QString slotPickerBoxStyle(const QColor& color)
{
    return QStringLiteral("#slotInsight { background: rgba(%1,%2,%3,26); border: 1px solid rgba(%1,%2,%3,102);"
                          " border-radius: 6px; }")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

} // namespace

OccurrenceSlotPickerDialog::OccurrenceSlotPickerDialog(QWidget* context, OccurrenceSlotPickerInputs inputs)
    : AppFormDialog(context, QStringLiteral("Ajustar este horário"), Sizing { .requestedWidth = 720 })
    , m_inputs(std::move(inputs))
    , m_day(m_inputs.initial.date())
    , m_reference(m_inputs.initial.time())
    , m_room(m_inputs.room)
{
    setObjectName(QStringLiteral("occurrenceSlotPickerDialog"));
    const QString professional = m_inputs.professionalName.value_or(QString()).trimmed();
    if (!professional.isEmpty())
        m_professional = professional;
    buildHeader();
    buildFilters();
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setActions({ cancel });
    redraw();
    load();
}

void OccurrenceSlotPickerDialog::buildHeader()
{
    auto* navigator = new QWidget;
    fields()->addFullWidthField(navigator);
    auto* row = new QHBoxLayout(navigator);
    row->setContentsMargins(0, 0, 0, 0);
    auto* previous = makeTextButton(QStringLiteral("Dia anterior"), navigator);
    previous->setIcon(appIcon(AppIconKind::chevronLeft, appColors().inkSoft, 18));
    m_dayLabel = makeTextButton(QString(), navigator);
    connect(m_dayLabel, &QPushButton::clicked, this, [this] { pickDay(); });
    auto* next = makeTextButton(QStringLiteral("Próximo dia"), navigator);
    next->setIcon(appIcon(AppIconKind::chevronRight, appColors().inkSoft, 18));
    next->setLayoutDirection(Qt::RightToLeft);
    // Calendar days: a clock change inside the day never skips or repeats one.
    connect(previous, &QPushButton::clicked, this, [this] { goToDay(m_day.addDays(-1)); });
    connect(next, &QPushButton::clicked, this, [this] { goToDay(m_day.addDays(1)); });
    row->addWidget(previous);
    row->addStretch(1);
    row->addWidget(m_dayLabel);
    row->addStretch(1);
    row->addWidget(next);
    m_week = new QWidget;
    new QHBoxLayout(m_week);
    m_week->layout()->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_week);
}

QCoro::Task<> OccurrenceSlotPickerDialog::pickDay()
{
    QPointer<OccurrenceSlotPickerDialog> self(this);
    const QDate today = readProvider(clinicClockProvider).today();
    auto task = showAppDatePicker(this, today.addDays(-365), m_day, today.addDays(730));
    const std::optional<QDate> picked = co_await std::move(task);
    if (self && picked)
        self->goToDay(*picked);
}

void OccurrenceSlotPickerDialog::redrawWeek()
{
    slotPickerClear(m_week->layout());
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const QDate monday = m_day.addDays(1 - m_day.dayOfWeek());
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        auto* chip = makeOutlinedButton(slotPickerCapitalised(locale.toString(day, QStringLiteral("ddd dd"))), m_week);
        chip->setCheckable(true);
        chip->setChecked(day == m_day);
        if (day == m_day)
            chip->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; border: 2px solid %1; }")
                                    .arg(appColors().sage600.name()));
        connect(chip, &QPushButton::clicked, this, [this, day] { goToDay(day); });
        m_week->layout()->addWidget(chip);
    }
    slotPickerShowAll(m_week->layout());
}

void OccurrenceSlotPickerDialog::setProfessional(const std::optional<QString>& name)
{
    m_professional = name;
    const QSignalBlocker block(m_professionalSelect);
    m_professionalSelect->setValue(name ? QVariant(*name) : QVariant());
    redraw();
    load();
}

void OccurrenceSlotPickerDialog::setRoom(const std::optional<QString>& room)
{
    m_room = room;
    const QSignalBlocker block(m_roomSelect);
    m_roomSelect->setValue(room ? QVariant(*room) : QVariant());
    redraw();
}

void OccurrenceSlotPickerDialog::buildFilters()
{
    QStringList names = m_inputs.extraProfessionalNames;
    for (const QJsonObject& member : m_inputs.members)
        names.append(readText(member, u"name").trimmed());
    names.removeAll(QString());
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    m_professionalNames = names;
    QList<AppSelectOption> professionals { { QVariant(), QStringLiteral("Qualquer um") } };
    for (const QJsonObject& member : m_inputs.members)
        professionals.append(memberOptionByName(member));
    for (const QString& name : m_inputs.extraProfessionalNames)
        professionals.append({ name, name });
    if (m_professional && !names.contains(*m_professional))
        professionals.append({ *m_professional, *m_professional });
    m_professionalSelect = new AppSelectField(QStringLiteral("Profissional"));
    m_professionalSelect->setObjectName(QStringLiteral("slotProfessional"));
    m_professionalSelect->setOptions(professionals);
    m_professionalSelect->setValue(m_professional ? QVariant(*m_professional) : QVariant());
    connect(m_professionalSelect, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        setProfessional(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    QList<AppSelectOption> rooms { { QVariant(), QStringLiteral("Sem sala") } };
    for (const QString& room : m_inputs.rooms)
        rooms.append({ .value = room, .label = room, .color = roomColor(room) });
    if (m_room && !m_inputs.rooms.contains(*m_room))
        rooms.append({ *m_room, *m_room });
    m_roomSelect = new AppSelectField(QStringLiteral("Sala"));
    m_roomSelect->setObjectName(QStringLiteral("slotRoom"));
    m_roomSelect->setOptions(rooms);
    m_roomSelect->setValue(m_room ? QVariant(*m_room) : QVariant());
    connect(m_roomSelect, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        setRoom(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    // Side by side unless the window is compact.
    auto* filters = new FormFieldGrid;
    filters->addFieldRow({ m_professionalSelect, m_roomSelect });
    filters->setTwoColumns(!AppBreakpoints::isCompact(this));
    connect(this, &AppFormDialog::wideWindowChanged, filters,
        [this, filters](bool wide) { filters->setTwoColumns(wide || !AppBreakpoints::isCompact(this)); });
    fields()->addFullWidthField(filters);

    m_errorBox = new QWidget;
    m_errorBox->setObjectName(QStringLiteral("slotLoadError"));
    m_errorBox->setAttribute(Qt::WA_StyledBackground);
    m_errorBox->setStyleSheet(slotPickerTint(m_errorBox->objectName(), appColors().danger, 20, appColors().danger, 90));
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->addWidget(
        slotPickerIcon(QStringLiteral("error_outline"), appColors().danger, 18, m_errorBox), 0, Qt::AlignTop);
    m_errorText = new QLabel(m_errorBox);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    auto* retry = makeTextButton(QStringLiteral("Tentar de novo"), m_errorBox);
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    errorRow->addWidget(m_errorText, 1);
    errorRow->addWidget(retry);
    fields()->addFullWidthField(m_errorBox);

    m_insight = new QWidget;
    m_insight->setObjectName(QStringLiteral("slotInsight"));
    m_insight->setAttribute(Qt::WA_StyledBackground);
    new QVBoxLayout(m_insight);
    fields()->addFullWidthField(m_insight);
    m_caption = new QLabel;
    m_caption->setProperty("textRole", QStringLiteral("caption"));
    fields()->addFullWidthField(m_caption);
    m_slotScroll = new QScrollArea;
    m_slotScroll->setFixedHeight(260);
    m_slotScroll->setWidgetResizable(true);
    m_slotList = new QWidget;
    new QVBoxLayout(m_slotList);
    m_slotScroll->setWidget(m_slotList);
    fields()->addFullWidthField(m_slotScroll);
    m_actorLine = new QLabel;
    m_actorLine->setWordWrap(true);
    m_actorLine->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().gold700.name()));
    fields()->addFullWidthField(m_actorLine);
}

void OccurrenceSlotPickerDialog::goToDay(const QDate& day)
{
    m_day = day;
    redraw();
    load();
}

QCoro::Task<> OccurrenceSlotPickerDialog::load()
{
    QPointer<OccurrenceSlotPickerDialog> self(this);
    const QDate day = m_day;
    const QString key = slotPickerDayKey(day);
    const std::optional<QString> professional = m_professional;
    const bool needDay = !m_appointmentsByDay.contains(key);
    const bool needProfessional = professional && !m_intervalsByProfessional.contains(*professional);
    if (!needDay && !needProfessional)
        co_return;
    ++m_runningLoads;
    m_loadError.reset();
    redraw();
    try {
        if (needDay) {
            auto appointmentsTask = readProvider(appointmentApiProvider).getAppointments(day, QStringLiteral("day"));
            auto blocksTask = readProvider(agendaApiProvider).getAgendaTimeBlocks(day, QStringLiteral("day"));
            const JsonList appointments = co_await std::move(appointmentsTask);
            const JsonList blocks = co_await std::move(blocksTask);
            if (!self)
                co_return;
            // Both lists or none: a day is shown as checked only once its blocks are in too.
            m_appointmentsByDay.insert(key, appointments);
            m_blocksByDay.insert(key, blocks);
        }
        if (needProfessional) {
            auto intervalsTask = readProvider(agendaApiProvider).getProfessionalWorkIntervalsByName(*professional);
            const JsonList intervals = co_await std::move(intervalsTask);
            if (!self)
                co_return;
            m_intervalsByProfessional.insert(*professional, intervals);
        }
    } catch (...) {
        if (!self)
            co_return;
        m_loadError = messageFromError(std::current_exception());
    }
    if (!self)
        co_return;
    if (!m_settingsLoaded) {
        m_settingsLoaded = true;
        co_await loadScheduleSettings();
        if (!self)
            co_return;
    }
    --m_runningLoads;
    redraw();
}

QCoro::Task<> OccurrenceSlotPickerDialog::loadScheduleSettings()
{
    QPointer<OccurrenceSlotPickerDialog> self(this);
    try {
        auto task = readProvider(unitApiProvider).getOrganization();
        const QJsonObject reply = co_await std::move(task);
        if (!self)
            co_return;
        if (const std::optional<QJsonObject> agenda = agendaScheduleEntry(reply))
            m_settings = agendaScheduleFromJson(*agenda);
    } catch (...) {
        // The default opening hours serve when the clinic's own cannot be read.
    }
}

OccurrenceSlotSources OccurrenceSlotPickerDialog::sourcesOf(const QDate& day) const
{
    const QString key = slotPickerDayKey(day);
    OccurrenceSlotSources sources { .roomObjects = m_inputs.roomObjects, .durationMinutes = m_inputs.durationMinutes };
    if (m_appointmentsByDay.contains(key)) {
        sources.appointments = m_appointmentsByDay.value(key);
        sources.blocks = m_blocksByDay.value(key);
    }
    if (m_professional && m_intervalsByProfessional.contains(*m_professional))
        sources.workIntervals = m_intervalsByProfessional.value(*m_professional);
    return sources;
}

OccurrenceSlotFilters OccurrenceSlotPickerDialog::filters() const
{
    return OccurrenceSlotFilters { .professional = m_professional, .room = m_room };
}

QList<OccurrenceSlot> OccurrenceSlotPickerDialog::daySlots() const
{
    return occurrenceDaySlots(sourcesOf(m_day), m_settings, readProvider(clinicClockProvider), m_day, filters());
}

void OccurrenceSlotPickerDialog::redraw()
{
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    m_dayLabel->setText(slotPickerCapitalised(locale.toString(m_day, QStringLiteral("dddd, dd/MM/yyyy"))));
    redrawWeek();
    m_errorBox->setVisible(m_loadError.has_value());
    m_errorText->setText(
        QStringLiteral("Não consegui carregar a agenda deste dia. O que aparece abaixo pode estar incompleto."));
    const int duration = m_inputs.durationMinutes >= 1 ? m_inputs.durationMinutes : m_settings.intervalMinutes;
    m_caption->setText(QStringLiteral("Agenda do dia \u00B7 blocos de %1 min").arg(duration));
    const QList<OccurrenceSlot> shown = daySlots();
    redrawInsight(shown);
    redrawSlots(shown);
    slotPickerShowAll(m_insight->layout());
    slotPickerShowAll(m_slotList->layout());
    // Drawn anew on every change: Tab walks the week, the suggestions and the slots where they stand.
    for (QWidget* rebuilt : { m_week, m_insight, m_slotList })
        keepTabStopsInPlace(rebuilt);
    // Open on the wanted time rather than at the start of the day.
    if (QPushButton* wanted = m_slotButtons.value(QDateTime(m_day, m_reference))) {
        m_slotList->layout()->activate();
        m_slotScroll->ensureWidgetVisible(wanted, 0, 60);
    }
    const QString inputProfessional = m_inputs.professionalName.value_or(QString()).trimmed();
    const bool changed = m_professional.value_or(QString()) != inputProfessional || m_room != m_inputs.room;
    QStringList actor;
    if (m_professional)
        actor.append(QStringLiteral("com ") + *m_professional);
    if (m_room)
        actor.append(QStringLiteral("em ") + *m_room);
    m_actorLine->setText(QStringLiteral("Ao usar um horário desta tela, todo o agendamento passa a ser ")
        + (actor.isEmpty() ? QStringLiteral("sem profissional e sem sala") : actor.join(u' ')) + QStringLiteral("."));
    m_actorLine->setVisible(changed);
}

QColor OccurrenceSlotPickerDialog::roomColor(const QString& room) const
{
    for (const QJsonObject& record : m_inputs.roomObjects) {
        if (readText(record, u"name") == room)
            return tryParseHexColor(readText(record, u"color")).value_or(QColor());
    }
    return {};
}

QPushButton* OccurrenceSlotPickerDialog::addChip(QHBoxLayout* row, const QString& text)
{
    // Rooms and people are named as the clinic wrote them: an "&" is shown, not taken for a shortcut.
    auto* chip = makeOutlinedButton(plainButtonText(text), m_insight);
    row->addWidget(chip);
    return chip;
}

void OccurrenceSlotPickerDialog::redrawInsight(const QList<OccurrenceSlot>& shown)
{
    auto* layout = static_cast<QVBoxLayout*>(m_insight->layout());
    slotPickerClear(layout);
    m_insightText = nullptr;
    if (m_runningLoads > 0) {
        auto* bar = new QProgressBar(m_insight);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(3);
        layout->addWidget(bar);
        m_insight->setStyleSheet(QString());
        return;
    }
    const QDateTime reference(m_day, m_reference);
    const OccurrenceSlot wanted
        = evaluateOccurrenceSlot(sourcesOf(m_day), m_settings, readProvider(clinicClockProvider), reference, filters());
    const bool free = wanted.state == OccurrenceSlotState::free;
    const AppColorsExt& colors = appColors();
    m_insight->setStyleSheet(free ? slotPickerBoxStyle(colors.success)
                                  : slotPickerTint(m_insight->objectName(), colors.gold50, 255, colors.gold200, 255));
    auto* head = new QHBoxLayout;
    layout->addLayout(head);
    head->addWidget(free ? slotPickerIcon(QStringLiteral("check_circle"), colors.success, 18, m_insight)
                         : slotPickerIcon(QStringLiteral("event_busy"), colors.gold700, 18, m_insight),
        0, Qt::AlignTop);
    auto* text = new QLabel(m_insight);
    m_insightText = text;
    text->setWordWrap(true);
    head->addWidget(text, 1);
    if (free) {
        text->setText(reference.toString(u"HH:mm") + QStringLiteral(" está livre neste dia."));
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        connect(addChip(row, QStringLiteral("Usar este horário")), &QPushButton::clicked, this,
            [this, reference] { choose(reference); });
        row->addStretch(1);
        return;
    }
    text->setText(reference.toString(u"HH:mm") + QStringLiteral(" não está livre: ")
        + (wanted.reason.isEmpty() ? QStringLiteral("indisponível") : wanted.reason) + QStringLiteral("."));
    addSuggestions(layout, reference, shown);
}

void OccurrenceSlotPickerDialog::addSuggestions(
    QVBoxLayout* layout, const QDateTime& reference, const QList<OccurrenceSlot>& shown)
{
    const OccurrenceSlotSources sources = sourcesOf(m_day);
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QString at = reference.toString(u"HH:mm");
    const auto newRow = [this, layout](const QString& caption) {
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        row->addWidget(new QLabel(caption, m_insight));
        return row;
    };
    const QList<QDateTime> nearby = nearestFreeSlots(shown, reference);
    if (!nearby.isEmpty()) {
        QHBoxLayout* row = newRow(QStringLiteral("Livres mais perto:"));
        for (const QDateTime& start : nearby)
            connect(
                addChip(row, start.toString(u"HH:mm")), &QPushButton::clicked, this, [this, start] { choose(start); });
        row->addStretch(1);
    }
    QStringList rooms;
    for (const QString& room : m_inputs.rooms)
        if (room != m_room
            && evaluateOccurrenceSlot(sources, m_settings, clock, reference, { .room = room }).state
                == OccurrenceSlotState::free)
            rooms.append(room);
    if (!rooms.isEmpty()) {
        QHBoxLayout* row = newRow(QStringLiteral("Sala vaga às ") + at + QStringLiteral(":"));
        for (const QString& room : rooms) {
            QPushButton* chip = addChip(row, room);
            if (const QColor color = roomColor(room); color.isValid())
                chip->setIcon(QIcon(slotPickerDot(color)));
            connect(chip, &QPushButton::clicked, this, [this, room] { setRoom(room); });
        }
        row->addStretch(1);
    }
    QStringList people;
    for (const QString& name : m_professionalNames) {
        if (people.size() == 6)
            break;
        const OccurrenceSlotFilters only { .professional = name, .checkProfessionalSchedule = false };
        if (name != m_professional
            && evaluateOccurrenceSlot(sources, m_settings, clock, reference, only).state == OccurrenceSlotState::free)
            people.append(name);
    }
    if (!people.isEmpty()) {
        QHBoxLayout* row = newRow(QStringLiteral("Quem está livre às ") + at + QStringLiteral(":"));
        for (const QString& name : people)
            connect(addChip(row, name), &QPushButton::clicked, this, [this, name] { setProfessional(name); });
        row->addStretch(1);
    }
    if (nearby.isEmpty()) {
        QHBoxLayout* row = newRow(QStringLiteral("Nenhuma vaga neste dia com esses filtros:"));
        QPushButton* next = addChip(row, QStringLiteral("Próximo dia com vaga"));
        next->setObjectName(QStringLiteral("slotNextFreeDay"));
        next->setIcon(QIcon(iconPixmap(u"event_available", appColors().inkSoft, 18)));
        // While the search runs a turning arc stands where the icon was.
        (new BusyButtonIcon(next, appColors().inkSoft))->setBusy(m_searchingNextDay);
        next->setEnabled(!m_searchingNextDay);
        connect(next, &QPushButton::clicked, this, [this] { goToNextFreeDay(); });
        row->addStretch(1);
    }
}

QCoro::Task<> OccurrenceSlotPickerDialog::goToNextFreeDay()
{
    QPointer<OccurrenceSlotPickerDialog> self(this);
    const QDate origin = m_day;
    m_searchingNextDay = true;
    redraw();
    bool found = false;
    for (int i = 1; i <= 30 && !found; ++i) {
        self->m_day = origin.addDays(i);
        self->redraw();
        co_await self->load();
        if (!self)
            co_return;
        if (self->m_loadError)
            break;
        const OccurrenceSlotSources sources = self->sourcesOf(self->m_day);
        // Without working hours to go by, Sundays are not offered.
        const bool hasHours = sources.workIntervals && !sources.workIntervals->isEmpty();
        if (!hasHours && self->m_day.dayOfWeek() == Qt::Sunday)
            continue;
        const QList<OccurrenceSlot> shown = self->daySlots();
        found = std::any_of(shown.cbegin(), shown.cend(),
            [](const OccurrenceSlot& slot) { return slot.state == OccurrenceSlotState::free; });
    }
    self->m_searchingNextDay = false;
    if (!found && !self->m_loadError) {
        self->m_day = origin;
        AppNotice::show(self,
            QStringLiteral("Sem vaga nos próximos 30 dias com esses filtros. Troque o profissional ou a sala."),
            AppNoticeType::info);
        self->load();
    }
    self->redraw();
}

void OccurrenceSlotPickerDialog::redrawSlots(const QList<OccurrenceSlot>& shown)
{
    auto* layout = static_cast<QVBoxLayout*>(m_slotList->layout());
    slotPickerClear(layout);
    m_slotButtons.clear();
    if (shown.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("Sem horários configurados neste dia."), m_slotList));
        return;
    }
    const QDateTime reference(m_day, m_reference);
    for (const OccurrenceSlot& slot : shown) {
        const bool free = slot.state == OccurrenceSlotState::free;
        QString text = slot.start.toString(u"HH:mm") + QStringLiteral("   ") + slotPickerStateLabel(slot);
        // A touch screen is tapped, a desktop clicked.
        if (free)
            text += AppBreakpoints::isCompact(this) ? QStringLiteral("   \u00B7 Toque para usar")
                                                    : QStringLiteral("   \u00B7 Clique para usar");
        auto* row = new QPushButton(plainButtonText(text), m_slotList);
        row->setFlat(true);
        row->setEnabled(free);
        row->setIcon(QIcon(iconPixmap(slotPickerStateIcon(slot.state), slotPickerStateColor(slot.state), 16)));
        row->setProperty("iconName", slotPickerStateIcon(slot.state));
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: %1; %2 }")
                               .arg(slotPickerStateColor(slot.state).name(),
                                   slot.start == reference ? QStringLiteral("font-weight: bold;") : QString()));
        connect(row, &QPushButton::clicked, this, [this, start = slot.start] { choose(start); });
        layout->addWidget(row);
        m_slotButtons.insert(slot.start, row);
    }
    layout->addStretch(1);
}

QString OccurrenceSlotPickerDialog::insightText() const { return m_insightText ? m_insightText->text() : QString(); }

QPushButton* OccurrenceSlotPickerDialog::slotButton(const QDateTime& start) const { return m_slotButtons.value(start); }

void OccurrenceSlotPickerDialog::choose(const QDateTime& start)
{
    // A slot is taken only when the day it lies on was read; the buttons of other slots are disabled.
    if (evaluateOccurrenceSlot(sourcesOf(start.date()), m_settings, readProvider(clinicClockProvider), start, filters())
            .state
        != OccurrenceSlotState::free)
        return;
    QVariantMap answer { { QStringLiteral("start"), start } };
    if (m_professional)
        answer.insert(QStringLiteral("professional_name"), *m_professional);
    if (m_room)
        answer.insert(QStringLiteral("room"), *m_room);
    closeWith(answer);
}

QCoro::Task<std::optional<OccurrenceSlotChoice>> OccurrenceSlotPickerDialog::show(
    QWidget* context, OccurrenceSlotPickerInputs inputs)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new OccurrenceSlotPickerDialog(context, std::move(inputs)), dialogKey);
    if (!answer || answer->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    const QVariantMap map = answer->toMap();
    const QVariant professional = map.value(QStringLiteral("professional_name"));
    const QVariant room = map.value(QStringLiteral("room"));
    co_return OccurrenceSlotChoice { map.value(QStringLiteral("start")).toDateTime(),
        professional.isValid() ? std::optional<QString>(professional.toString()) : std::nullopt,
        room.isValid() ? std::optional<QString>(room.toString()) : std::nullopt };
}

} // namespace oravela

#include "moc_occurrence_slot_picker_dialog.cpp"
