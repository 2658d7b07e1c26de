#include "features/appointment_form/appointment_form_dialog.h"

#include "core/api/appointment/appointment_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_of_day.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/services/agenda_slot_check.h"
#include "features/agenda/utils/agenda_time.h"
#include "features/agenda/widgets/agenda_slot_confirmation.h"
#include "features/appointment_form/models/appointment_block.h"
#include "features/appointment_form/models/appointment_payload.h"
#include "features/appointment_form/models/catalog_permission_hints.h"
#include "features/appointment_form/money/services/appointment_composition_loader.h"
#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"
#include "features/appointment_form/plan/plan_coverage.h"
#include "features/appointment_form/plan/plan_coverage_banner.h"
#include "features/appointment_form/plan/plan_tab.h"
#include "features/appointment_form/plan/plan_visit_hooks.h"
#include "features/appointment_form/widgets/appointment_patient_section.h"
#include "features/appointment_form/widgets/availability_banner.h"
#include "features/patients/patient_picker_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

std::optional<QString> formOptionalText(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

QVariant formVariant(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }

std::optional<QString> formRecordText(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : jsonIdAsString(value);
}

QString formMoneyText(const QJsonValue& cents)
{
    const std::optional<qint64> amount = jsonIdAsInt(cents);
    return amount && *amount > 0 ? AppMasks::formatCurrency(double(*amount) / 100.0) : QString();
}

std::optional<QDate> formRecordDate(const QJsonObject& record, const char* key)
{
    const QString text = readText(record, QString::fromLatin1(key));
    if (text.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QLineEdit* formDigitsEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QIntValidator(0, 1440, edit));
    return edit;
}

QList<AppointmentChipRow::Chip> recurrenceKindChips()
{
    return { { QStringLiteral("weekly"), QStringLiteral("Semanal") },
        { QStringLiteral("biweekly"), QStringLiteral("Quinzenal") },
        { QStringLiteral("monthly"), QStringLiteral("Mensal") },
        { QStringLiteral("quarterly"), QStringLiteral("Trimestral") },
        { QStringLiteral("semiannual"), QStringLiteral("Semestral") },
        { QStringLiteral("custom"), QStringLiteral("Personalizado") } };
}

QList<AppSelectOption> customUnitOptions()
{
    return { { QStringLiteral("day"), QStringLiteral("Dia(s)") },
        { QStringLiteral("week"), QStringLiteral("Semana(s)") }, { QStringLiteral("month"), QStringLiteral("Mês(es)") },
        { QStringLiteral("year"), QStringLiteral("Ano(s)") } };
}

QLabel* formMutedLine(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().inkMuted.name()));
    return label;
}

// A lock and the reason the user sees no choices.
QWidget* formPermissionHint(const QString& text)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("permissionHint"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(appIconPixmap(AppIconKind::block, appColors().inkSoft, 16));
    layout->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = formMutedLine(text);
    label->setParent(row);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().inkSoft.name()));
    layout->addWidget(label, 1);
    return row;
}

// Checks wait for the user to stop typing; one run per pause instead of one per keystroke.
constexpr std::chrono::milliseconds formCheckPause { 600 };

QString overrideQuestionBody(const QStringList& messages)
{
    QString body = messages.size() == 1
        ? QStringLiteral("O sistema encontrou um problema neste horário:")
        : QStringLiteral("O sistema encontrou %1 problemas neste horário:").arg(messages.size());
    for (const QString& message : messages)
        body += QStringLiteral("\n\u2022 ") + message;
    return body
        + QStringLiteral("\n\nVocê pode agendar assim mesmo. A confirmação fica registrada na auditoria, com o aviso "
                         "que foi ignorado.");
}

} // namespace

AppointmentFormDialog::AppointmentFormDialog(QWidget* context, AppointmentFormInputs inputs, AppointmentSave save)
    : AppFormDialog(context,
        new AppDialogTitle(
            inputs.appointment && !inputs.appointment->value("id").isNull() && inputs.appointment->contains("id")
                ? QStringLiteral("Editar agendamento")
                : QStringLiteral("Novo agendamento")),
        Sizing { .requestedWidth = 760, .heightFraction = 0.9 })
    , m_cascade(inputs.procedureCategories, inputs.procedures)
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("appointmentFormDialog"));
    readInputs(inputs);
    makeMoneyPanel(inputs);
    buildFrame();
    refreshCascade();
    refreshRecurrence();
    checkAvailability();
}

AppointmentFormDialog::~AppointmentFormDialog() = default;

void AppointmentFormDialog::readInputs(const AppointmentFormInputs& inputs)
{
    m_members = inputs.members;
    m_roomObjects = inputs.roomObjects;
    m_rooms = inputs.rooms;
    m_extraProfessionals = inputs.extraProfessionalNames;
    m_defaultRooms = inputs.defaultRoomByProfessional;
    for (const QJsonObject& unavailable : inputs.unavailableProfessionals)
        m_unavailableNames.append(readText(unavailable, u"name").trimmed());
    m_defaultDuration = inputs.defaultDurationMinutes;
    m_values.activityDurationMinutes = m_defaultDuration;
    m_values.patient = inputs.initialPatient;
    m_values.date = inputs.initialDate.value_or(readProvider(clinicClockProvider).today());
    m_values.time = parseTimeOfDay(inputs.initialTime.value_or(QString())).value_or(QTime(9, 0));
    m_values.planId = inputs.initialPlanId;
    m_values.planItemId = inputs.initialPlanItemId;
    const bool editing
        = inputs.appointment && inputs.appointment->contains("id") && !inputs.appointment->value("id").isNull();
    if (editing) {
        readAppointment(*inputs.appointment);
        return;
    }
    setProfessional(inputs.initialProfessionalName.value_or(QString()));
    if (inputs.initialRoom) {
        m_values.room = inputs.initialRoom;
        m_roomPinned = true;
    }
}

void AppointmentFormDialog::readAppointment(const QJsonObject& record)
{
    m_values.editing = record;
    if (formRecordText(record, "patient_id"))
        m_values.patient = QJsonObject { { "id", record.value("patient_id") },
            { "full_name", readText(record, u"patient_name", QStringLiteral("Paciente")) } };
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, record, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, record, u"ends_at");
    if (start) {
        m_values.date = start->date();
        m_values.time = QTime(start->time().hour(), start->time().minute());
    }
    if (start && end && *end >= *start) {
        m_values.durationText = QString::number(wholeMinutesBetween(*start, *end));
        m_durationEdited = true;
    }
    if (const std::optional<qint64> minutes = jsonIdAsInt(record.value("professional_duration_minutes"));
        minutes && *minutes > 0)
        m_values.professionalDurationText = QString::number(*minutes);
    m_professionalDurationEdited = true;
    m_values.status = readText(record, u"status", QStringLiteral("scheduled"));
    m_values.professionalName = readText(record, u"professional_name");
    m_values.professionalUserId = formRecordText(record, "professional_user_id");
    m_values.room = formRecordText(record, "room");
    m_values.color = formRecordText(record, "color");
    m_values.paymentMethod = formRecordText(record, "payment_method");
    m_values.advancePaymentMethod = formRecordText(record, "advance_payment_method");
    m_values.balanceDueDate = formRecordDate(record, "balance_due_date");
    m_values.promisedPaymentDate = formRecordDate(record, "promised_payment_date");
    m_values.notes = readText(record, u"notes");
    m_values.telemedicine = record.contains("telemedicine");
    m_values.healthInsurerId = formRecordText(record, "health_insurer_id");
    m_values.patientInsuranceCardId = formRecordText(record, "patient_insurance_card_id");
    m_values.planId = formRecordText(record, "treatment_plan_id");
    m_values.planItemId = formRecordText(record, "treatment_plan_item_id");
    m_values.pricesHidden = record.value("prices_hidden").toBool();
    const QJsonValue value
        = record.contains("original_value_cents") ? record.value("original_value_cents") : record.value("value_cents");
    m_values.valueText = m_values.pricesHidden ? QStringLiteral("****") : formMoneyText(value);
    m_values.discountText
        = m_values.pricesHidden ? QStringLiteral("****") : formMoneyText(record.value("discount_cents"));
    m_values.advanceText
        = m_values.pricesHidden ? QStringLiteral("****") : formMoneyText(record.value("advance_payment_cents"));
    const qint64 valueCents = jsonIdAsInt(value).value_or(0);
    m_values.fullDiscount = valueCents >= 1 && jsonIdAsInt(record.value("discount_cents")).value_or(0) >= valueCents;
    m_values.allowsZeroDuration = record.value("is_additional").toBool() || record.contains("primary_appointment_id")
        || (!record.contains("is_additional") && readText(record, u"starts_at") == readText(record, u"ends_at"));
    m_choice = m_cascade.resolveService(readText(record, u"service"), formRecordText(record, "procedure_category_id"));
    if (const std::optional<QString> pending = formRecordText(record, "pending_category_id")) {
        m_choice.pendingCategoryId = pending;
        const std::optional<QJsonObject> category = m_cascade.categoryById(pending);
        const std::optional<QString> parent = category ? jsonIdAsString(category->value("parent_id")) : std::nullopt;
        m_choice.typeId = parent ? parent : pending;
        m_choice.viaId = parent ? pending : std::nullopt;
    }
    applyProcedureDefaults();
}

void AppointmentFormDialog::buildFrame()
{
    m_banner = new AvailabilityBanner;
    fields()->addFullWidthField(m_banner);
    connect(m_banner, &AvailabilityBanner::dayAgendaRequested, this, [this] { resolveMainSlot(); });
    connect(m_banner, &AvailabilityBanner::roomSwapRequested, this, [this](const QString& room) {
        m_values.room = room;
        const QSignalBlocker block(m_room);
        m_room->setValue(room);
        slotChanged();
    });
    auto* planBanner = new PlanCoverageBanner;
    fields()->addFullWidthField(planBanner);
    m_tabs = new AppTabBar({ AppTab { QStringLiteral("Geral"), AppIconKind::calendar },
        AppTab { QStringLiteral("Plano"), AppIconKind::description }, AppTab { QStringLiteral("Financeiro") } });
    fields()->addFullWidthField(m_money->buildFinancialSigns(nullptr, m_tabs, 2));
    fields()->addFullWidthField(m_tabs);
    m_pages = new QStackedWidget;
    fields()->addFullWidthField(m_pages);
    m_pages->addWidget(buildGeneralTab());
    m_pages->addWidget(buildPlanTab(planBanner));
    connect(m_planTab, &PlanTab::redrawn, this, &AppointmentFormDialog::refreshPendingPlanHint);
    refreshPendingPlanHint();
    m_pages->addWidget(m_money->buildFinancialTab(nullptr));
    m_money->setPatient(m_values.patient);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Agendar"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (m_tabs->currentIndex() == 1)
            m_tabs->setCurrentIndex(0);
        else
            submit();
    });
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) {
        // The pages stack at the tallest one's height; a short tab would open on blank space.
        for (int page = 0; page < m_pages->count(); ++page)
            m_pages->widget(page)->setSizePolicy(
                QSizePolicy::Preferred, page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        m_pages->setCurrentIndex(index);
        m_pages->updateGeometry();
        scrollArea()->verticalScrollBar()->setValue(0);
        if (index == 1)
            m_planTab->loadCoverage(false);
        m_submit->setText(index == 1 ? QStringLiteral("Concluído")
                                     : (isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Agendar")));
    });
    setActions({ m_cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Erro ao salvar agendamento"));
    m_saveAction->lockWhileSaving({ m_cancel, m_pages, m_tabs });
}

QWidget* AppointmentFormDialog::buildPlanTab(PlanCoverageBanner* banner)
{
    PlanFormHooks hooks {
        .context =
            [this] {
                return PlanFormContext { .patientId
                    = m_values.patient ? jsonIdAsString(m_values.patient->value("id")) : std::nullopt,
                    .procedureId = m_choice.procedureId,
                    .appointmentDay = m_values.date,
                    .editing = isEditing(),
                    .professionalName = m_values.professionalName,
                    .room = m_values.room,
                    .time = m_values.time };
            },
        .procedureById = [this](const QString& id) { return m_cascade.procedureById(id); },
        .procedures = [this] { return m_cascade.procedures(); },
        .categoryExists = [this](const QString& id) { return m_cascade.categoryById(id).has_value(); },
        .categoryPath = [this](const QString& id) { return m_cascade.categoryPathFor(id); },
        .categoryMinutes = [this](const QString& id) { return m_cascade.categoryDurationFor(id); },
        .visit = planVisitHooks(*m_money),
        .replaceProcedures =
            [this](const JsonList& procedures) {
                m_cascade = ActivityCascade(m_cascade.categories(), procedures);
                refreshCascade();
            },
    };
    const PlanLink link { .planId = m_values.planId, .planItemId = m_values.planItemId };
    m_planTab = new PlanTab(std::move(hooks), link, banner);
    m_money->compositionLoader().setPlanNextSupplies([this] { return m_planTab->linkedNextSupplies(); });
    connect(m_planTab, &PlanTab::linkChanged, this, [this] {
        m_values.planId = m_planTab->link().planId;
        m_values.planItemId = m_planTab->link().planItemId;
        refreshPendingPlanHint();
    });
    connect(m_planTab, &PlanTab::activityRequested, this, [this](const QJsonObject& procedure) {
        pickCascade({ .typeId = jsonIdAsString(procedure.value("category_id")),
            .viaId = viaIdForProcedure(procedure, m_choice.viaId),
            .procedureId = jsonIdAsString(procedure.value("id")),
            .label = procedureLabel(procedure) });
    });
    connect(m_planTab, &PlanTab::pendingCategoryRequested, this, [this](const QString& categoryId) {
        const std::optional<QJsonObject> category = m_cascade.categoryById(categoryId);
        const std::optional<QString> parent = category ? jsonIdAsString(category->value("parent_id")) : std::nullopt;
        const std::optional<QString> typeId = parent ? parent : std::optional(categoryId);
        const std::optional<QString> viaId = parent ? std::optional(categoryId) : std::nullopt;
        pickCascade({ .typeId = typeId,
            .viaId = viaId,
            .label = m_cascade.categoryPath(typeId, viaId),
            .pendingCategory = true });
    });
    // The schedule dialog created the appointments itself: the caller only reloads.
    connect(m_planTab, &PlanTab::planScheduled, this, [this] {
        closeWith(QJsonObject { { "plan_scheduled", true } });
    });
    return m_planTab;
}

QWidget* AppointmentFormDialog::buildPlaceholderTab(const QString& text)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(label);
    layout->addStretch(1);
    return page;
}

QWidget* AppointmentFormDialog::buildGeneralTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* grid = new FormFieldGrid(page);
    layout->addWidget(grid);
    addPeopleFields(grid);
    addWhenFields(grid);
    addActivityFields(grid);
    addRecurrenceFields(grid);
    layout->addWidget(m_money->buildGeneralSection(page));
    m_blockLine = new QLabel(page);
    m_blockLine->setObjectName(QStringLiteral("appointmentBlockLine"));
    m_blockLine->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    layout->addWidget(m_blockLine);
    connect(
        m_money->section(), &AdditionalServicesSection::durationsChanged, this, &AppointmentFormDialog::refreshBlock);
    refreshBlock();
    layout->addStretch(1);
    return page;
}

void AppointmentFormDialog::addPeopleFields(FormFieldGrid* grid)
{
    const std::optional<QString> editedId
        = m_values.editing ? jsonIdAsString(m_values.editing->value("id")) : std::optional<QString>();
    m_patientSection = new AppointmentPatientSection(editedId, !isEditing(), nullptr);
    m_patient = m_patientSection->picker();
    m_patientSection->setPatient(m_values.patient);
    connect(m_patientSection, &AppointmentPatientSection::patientChanged, this,
        [this](const std::optional<QJsonObject>& patient) {
            m_values.patient = patient;
            m_money->setPatient(patient);
            slotChanged();
        });
    grid->addFullWidthField(m_patientSection);
    grid->addFullWidthField(buildPendingPlanHint());

    QStringList names = agendaProfessionalChoices(m_members, m_extraProfessionals, {}, m_unavailableNames);
    if (!m_values.professionalName.isEmpty() && !names.contains(m_values.professionalName))
        names.prepend(m_values.professionalName);
    QList<AppSelectOption> professionals;
    for (const QString& name : names)
        professionals.append({ name, name });
    m_professional = new AppSelectField(QStringLiteral("Profissional"));
    m_professional->setOptions(professionals);
    m_professional->setValue(m_values.professionalName);
    connect(m_professional, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        setProfessional(value.toString());
        const QSignalBlocker blockRoom(m_room);
        m_room->setValue(formVariant(m_values.room));
        refreshCascade();
        slotChanged();
    });

    QList<AppSelectOption> rooms { { QVariant(), QStringLiteral("Sem sala") } };
    for (const QString& room : m_rooms)
        rooms.append({ room, room });
    m_room = new AppSelectField(QStringLiteral("Sala"));
    m_room->setOptions(rooms);
    m_room->setValue(formVariant(m_values.room));
    connect(m_room, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_values.room = formOptionalText(value);
        m_roomPinned = true;
        slotChanged();
    });
    grid->addFieldRow({ m_professional, m_room });
    const UserMap user = readProvider(authProvider).user();
    if (m_rooms.isEmpty() && appointmentCatalogBlocked(user, QStringLiteral("rooms")))
        grid->addFullWidthField(formPermissionHint(roomsPermissionHint()));
    else if (m_rooms.isEmpty())
        grid->addFullWidthField(
            formMutedLine(QStringLiteral("Nenhuma sala cadastrada. Cadastre em Configurações › Salas.")));
}

void AppointmentFormDialog::addWhenFields(FormFieldGrid* grid)
{
    m_date = new QLineEdit(m_values.date.toString(u"dd/MM/yyyy"));
    m_date->setInputMask(QStringLiteral("00/00/0000"));
    auto* dateFrame = new AppFieldFrame(QStringLiteral("Data"), m_date);
    dateFrame->setValidator([date = m_date]() -> std::optional<QString> {
        if (!AppMasks::parseDate(date->text()))
            return QStringLiteral("Informe uma data válida.");
        return std::nullopt;
    });
    m_time = new QLineEdit(m_values.time.toString(u"HH:mm"));
    m_time->setInputMask(QStringLiteral("00:00"));
    auto* timeFrame = new AppFieldFrame(QStringLiteral("Horário"), m_time);
    timeFrame->setValidator([time = m_time]() -> std::optional<QString> {
        if (!parseTimeOfDay(time->text()))
            return QStringLiteral("Informe um horário válido.");
        return std::nullopt;
    });
    connect(m_date, &QLineEdit::textEdited, this, &AppointmentFormDialog::readWhen);
    connect(m_time, &QLineEdit::textEdited, this, &AppointmentFormDialog::readWhen);

    QList<AppSelectOption> statuses;
    for (const AgendaStatusOption& option : agendaStatusOptions())
        if (option.code)
            statuses.append({ *option.code, option.label });
    m_status = new AppSelectField(QStringLiteral("Status"));
    m_status->setOptions(statuses);
    m_status->setValue(m_values.status);
    connect(m_status, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_values.status = value.toString(); });
    grid->addFieldRow({ dateFrame, timeFrame, m_status });
}

void AppointmentFormDialog::addActivityFields(FormFieldGrid* grid)
{
    if (m_cascade.categories().isEmpty() && m_cascade.procedures().isEmpty()
        && appointmentCatalogBlocked(readProvider(authProvider).user(), QStringLiteral("procedures")))
        grid->addFullWidthField(formPermissionHint(activitiesPermissionHint()));
    m_category = new AppSelectField(QStringLiteral("Categoria"));
    m_subcategory = new AppSelectField(QStringLiteral("Subcategoria"));
    m_activity = new AppSelectField(QStringLiteral("Atividade"));
    connect(m_category, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { pickCascade({ .typeId = formOptionalText(value) }); });
    connect(m_subcategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        pickCascade({ .typeId = m_choice.typeId, .viaId = formOptionalText(value) });
    });
    connect(m_activity, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString id = value.toString();
        if (id == pendingCategoryValue) {
            pickCascade({ .typeId = m_choice.typeId,
                .viaId = m_choice.viaId,
                .label = m_cascade.categoryPath(m_choice.typeId, m_choice.viaId),
                .pendingCategory = true });
            return;
        }
        const std::optional<QJsonObject> procedure = m_cascade.procedureById(id);
        if (!procedure || procedureLabel(*procedure).isEmpty()) {
            pickCascade({ .typeId = m_choice.typeId, .viaId = m_choice.viaId });
            return;
        }
        pickCascade(
            { .typeId = jsonIdAsString(procedure->value("category_id")).value_or(m_choice.typeId.value_or(QString())),
                .viaId = viaIdForProcedure(*procedure, m_choice.viaId),
                .procedureId = id,
                .label = procedureLabel(*procedure) });
    });
    grid->addFieldRow({ m_category, m_subcategory, m_activity });

    m_duration = formDigitsEdit(nullptr);
    m_duration->setText(m_values.durationText);
    auto* durationFrame = new AppFieldFrame(QStringLiteral("Duração em sala (min)"), m_duration);
    durationFrame->setValidator([this]() { return appointmentDurationError(m_values); });
    m_professionalDuration = formDigitsEdit(nullptr);
    m_professionalDuration->setText(m_values.professionalDurationText);
    m_professionalDuration->setPlaceholderText(QStringLiteral("Vazio = igual à sala"));
    auto* professionalFrame
        = new AppFieldFrame(QStringLiteral("Duração c/ profissional (min)"), m_professionalDuration);
    connect(m_duration, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_values.durationText = text;
        m_durationEdited = true;
        slotChanged();
    });
    connect(m_professionalDuration, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_values.professionalDurationText = text;
        m_professionalDurationEdited = true;
    });
    m_telemedicine = new QCheckBox(QStringLiteral("Teleconsulta por vídeo"));
    m_telemedicine->setChecked(m_values.telemedicine);
    connect(m_telemedicine, &QCheckBox::toggled, this, [this](bool on) { m_values.telemedicine = on; });
    grid->addFieldRow({ durationStepper(durationFrame, m_duration, QStringLiteral("duração em sala"), true),
        durationStepper(professionalFrame, m_professionalDuration, QStringLiteral("duração c/ profissional"), false),
        m_telemedicine });

    m_notes = new QPlainTextEdit(m_values.notes);
    m_notes->setFixedHeight(72);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_values.notes = m_notes->toPlainText(); });
    grid->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações"), m_notes));
}

void AppointmentFormDialog::addRecurrenceFields(FormFieldGrid* grid)
{
    if (isEditing())
        return;
    m_repeat = new QCheckBox(QStringLiteral("Repetir este agendamento"));
    m_recurrenceKind = new AppointmentChipRow({});
    m_recurrenceKind->setChips(recurrenceKindChips());
    m_recurrenceCount = new QLineEdit(QString::number(m_values.recurrenceCount));
    m_recurrenceCount->setValidator(new QIntValidator(1, 24, m_recurrenceCount));
    auto* countFrame = new AppFieldFrame(QStringLiteral("Quantidade de agendamentos"), m_recurrenceCount);
    connect(m_repeat, &QCheckBox::toggled, this, [this](bool on) {
        m_values.recurrence = on ? QStringLiteral("weekly") : QStringLiteral("none");
        refreshRecurrence();
    });
    connect(m_recurrenceKind, &AppointmentChipRow::chipClicked, this, [this](const QString& kind) {
        m_values.recurrence = kind;
        refreshRecurrence();
    });
    connect(m_recurrenceCount, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int count = text.toInt(&ok);
        if (ok && count >= 1 && count <= 24) {
            m_values.recurrenceCount = count;
            refreshRecurrence();
        }
    });
    m_customAmount = new QLineEdit(QString::number(m_values.recurrenceIntervalDays));
    m_customAmount->setValidator(new QIntValidator(0, 999, m_customAmount));
    auto* amountFrame = new AppFieldFrame(QStringLiteral("A cada"), m_customAmount);
    m_customUnit = new AppSelectField(QStringLiteral("Unidade"));
    m_customUnit->setOptions(customUnitOptions());
    m_customUnit->setValue(m_values.customIntervalUnit);
    connect(m_customAmount, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int amount = text.toInt(&ok);
        if (ok) {
            m_values.recurrenceIntervalDays = amount;
            refreshRecurrence();
        }
    });
    connect(m_customUnit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_values.customIntervalUnit = value.isNull() ? QStringLiteral("day") : value.toString();
        refreshRecurrence();
    });
    grid->addFullWidthField(m_repeat);
    grid->addFullWidthField(m_recurrenceKind);
    grid->addFieldRow({ countFrame, new QWidget });
    m_customRow = new QWidget;
    auto* customLayout = new QHBoxLayout(m_customRow);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addWidget(amountFrame);
    customLayout->addWidget(m_customUnit);
    grid->addFullWidthField(m_customRow);
    grid->addFullWidthField(buildWeekdayChips());
    m_repeatingServices = new AppointmentChipRow(QStringLiteral("Quais atividades se repetem?"));
    connect(m_repeatingServices, &AppointmentChipRow::chipClicked, this, [this](const QString& label, bool repeats) {
        m_values.recurrenceExcludedServices = toggledRepeatingService(
            m_values.recurrenceExcludedServices, m_repeatingServices->labels(), label, repeats);
        refreshBlock();
    });
    grid->addFullWidthField(m_repeatingServices);
    m_preview = new RecurrencePreview;
    grid->addFullWidthField(m_preview);
    connect(m_preview, &RecurrencePreview::removeClicked, this, &AppointmentFormDialog::removeOccurrence);
    connect(m_preview, &RecurrencePreview::editClicked, this, [this](int index) { editOccurrence(index); });
    connect(m_preview, &RecurrencePreview::statusClicked, this, [this](int index) { resolveOccurrence(index); });
}

QWidget* AppointmentFormDialog::buildWeekdayChips()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Dia da semana"), row));
    const QStringList names { QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"),
        QStringLiteral("Qui"), QStringLiteral("Sex"), QStringLiteral("Sáb"), QStringLiteral("Dom") };
    QList<QPushButton*> chips;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto* chip = makeOutlinedButton(names.at(weekday - 1), row);
        chip->setCheckable(true);
        chip->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; padding: 0 10px; }"
                                           "QPushButton:checked { font-weight: bold; border: 2px solid %1; }")
                                .arg(appColors().sage600.name()));
        chips.append(chip);
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    for (int weekday = 1; weekday <= 7; ++weekday) {
        connect(chips.at(weekday - 1), &QPushButton::clicked, this, [this, chips, weekday] {
            // Choosing the chosen day again lets the repetitions keep the first date's weekday.
            m_values.recurrenceTargetWeekday
                = m_values.recurrenceTargetWeekday == weekday ? std::nullopt : std::optional<int>(weekday);
            for (int i = 0; i < chips.size(); ++i)
                chips.at(i)->setChecked(m_values.recurrenceTargetWeekday == i + 1);
            refreshRecurrence();
        });
    }
    return row;
}

QWidget* AppointmentFormDialog::durationStepper(QWidget* frame, QLineEdit* edit, const QString& name, bool room)
{
    auto* stepper = new QWidget;
    auto* layout = new QHBoxLayout(stepper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame, 1);
    auto* minus = makeTextButton(QStringLiteral("\u22125"), stepper);
    auto* plus = makeTextButton(QStringLiteral("+5"), stepper);
    minus->setAccessibleName(QStringLiteral("Menos 5 min de ") + name);
    plus->setAccessibleName(QStringLiteral("Mais 5 min de ") + name);
    minus->setToolTip(minus->accessibleName());
    plus->setToolTip(plus->accessibleName());
    connect(minus, &QPushButton::clicked, this, [this, edit, room] { bumpDuration(edit, -5, room); });
    connect(plus, &QPushButton::clicked, this, [this, edit, room] { bumpDuration(edit, 5, room); });
    layout->addWidget(minus, 0, Qt::AlignBottom);
    layout->addWidget(plus, 0, Qt::AlignBottom);
    return stepper;
}

void AppointmentFormDialog::bumpDuration(QLineEdit* edit, int step, bool room)
{
    bool ok = false;
    const int typed = edit->text().trimmed().toInt(&ok);
    const int base = ok ? typed : room ? m_values.activityDurationMinutes : appointmentEffectiveDuration(m_values);
    const int lowest = room && m_values.allowsZeroDuration ? 0 : 1;
    const QString text = QString::number(std::clamp(base + step, lowest, 1440));
    edit->setText(text);
    if (room) {
        m_values.durationText = text;
        m_durationEdited = true;
        slotChanged();
    } else {
        m_values.professionalDurationText = text;
        m_professionalDurationEdited = true;
    }
}

void AppointmentFormDialog::refreshCascade()
{
    const QSignalBlocker blockCategory(m_category);
    const QSignalBlocker blockSubcategory(m_subcategory);
    const QSignalBlocker blockActivity(m_activity);
    QList<AppSelectOption> categories { { QVariant(), QStringLiteral("Todas as categorias") } };
    for (const QJsonObject& category : m_cascade.categories())
        categories.append({ jsonIdAsString(category.value("id")).value_or(QString()), readText(category, u"name") });
    m_category->setOptions(categories);
    m_category->setValue(formVariant(m_choice.typeId));

    const JsonList children = m_cascade.subcategories(m_choice.typeId);
    QList<AppSelectOption> subcategories { { QVariant(), QStringLiteral("Todas as subcategorias") } };
    for (const QJsonObject& child : children)
        subcategories.append({ jsonIdAsString(child.value("id")).value_or(QString()), readText(child, u"name") });
    m_subcategory->setOptions(subcategories);
    m_subcategory->setValue(formVariant(m_choice.viaId));
    m_subcategory->setVisible(!children.isEmpty());

    const JsonList offered
        = m_cascade.filtered(m_cascade.proceduresFor(m_members, m_values.professionalUserId, m_choice.procedureId),
            m_choice.typeId, m_choice.viaId);
    QList<AppSelectOption> activities;
    if (m_choice.typeId)
        activities.append({ pendingCategoryValue, QStringLiteral("A definir \u2014 agendar só pela categoria") });
    bool listed = false;
    for (const QJsonObject& procedure : offered) {
        const QString id = jsonIdAsString(procedure.value("id")).value_or(QString());
        listed = listed || id == m_choice.procedureId;
        activities.append({ id, procedureLabel(procedure) });
    }
    m_activity->setOptions(activities);
    m_activity->setPlaceholder(!offered.isEmpty() ? QStringLiteral("Selecione o serviço")
            : !m_choice.typeId                    ? QStringLiteral("Nenhuma atividade cadastrada")
                                                  : QStringLiteral("Nenhuma atividade nesta ")
                + (m_choice.viaId ? QStringLiteral("subcategoria") : QStringLiteral("categoria")));
    m_activity->setValue(m_choice.pendingCategoryId ? QVariant(pendingCategoryValue)
            : listed                                ? formVariant(m_choice.procedureId)
                                                    : QVariant());
}

void AppointmentFormDialog::pickCascade(const CascadePick& pick)
{
    m_choice = m_cascade.apply(m_choice, pick);
    if (pick.pendingCategory || pick.procedureId || m_choice.pendingCategoryId)
        applyProcedureDefaults();
    refreshCascade();
    slotChanged();
}

void AppointmentFormDialog::applyProcedureDefaults()
{
    m_values.service = m_choice.service;
    m_values.viaId = m_choice.viaId;
    m_values.pendingCategoryId = m_choice.pendingCategoryId;
    const std::optional<QJsonObject> procedure = m_cascade.procedureById(m_choice.procedureId);
    const auto minutes = [](const QJsonObject& record, const char* key) {
        return record.value(QLatin1String(key)).isDouble() ? QString::number(record.value(QLatin1String(key)).toInt())
                                                           : QString();
    };
    std::optional<int> declared;
    if (m_choice.pendingCategoryId) {
        declared = m_cascade.categoryDurationFor(m_choice.pendingCategoryId);
        if (!m_professionalDurationEdited)
            m_values.professionalDurationText.clear();
        const std::optional<qint64> price = m_cascade.categoryPriceFor(m_choice.pendingCategoryId);
        if (price && m_values.valueText.trimmed().isEmpty())
            m_values.valueText = AppMasks::formatCurrency(double(*price) / 100.0);
    } else if (procedure) {
        if (procedure->value("duration_minutes").isDouble())
            declared = procedure->value("duration_minutes").toInt();
        if (!m_durationEdited)
            m_values.durationText = minutes(*procedure, "duration_minutes");
        if (!m_professionalDurationEdited)
            m_values.professionalDurationText = minutes(*procedure, "companion_duration_minutes");
        if (procedure->value("is_online").toBool())
            m_values.telemedicine = true;
    }
    if (declared && m_choice.pendingCategoryId && !m_durationEdited)
        m_values.durationText = QString::number(*declared);
    m_values.activityDurationMinutes = declared && *declared >= 1 ? *declared : m_defaultDuration;
    if (m_duration) {
        m_duration->setText(m_values.durationText);
        m_professionalDuration->setText(m_values.professionalDurationText);
        m_telemedicine->setChecked(m_values.telemedicine);
    }
}

void AppointmentFormDialog::setProfessional(const QString& name)
{
    m_values.professionalName = name.trimmed();
    m_values.professionalUserId = memberIdByName(m_values.professionalName);
    if (m_roomPinned)
        return;
    const QString suggested = m_defaultRooms.value(m_values.professionalName);
    if (!suggested.isEmpty())
        m_values.room = suggested;
}

void AppointmentFormDialog::readWhen()
{
    const std::optional<QDate> date = AppMasks::parseDate(m_date->text());
    const std::optional<QTime> time = parseTimeOfDay(m_time->text());
    if (!date || !time)
        return;
    if (*date == m_values.date && *time == m_values.time)
        return;
    m_values.date = *date;
    m_values.time = *time;
    // A new first date or time recomputes every occurrence.
    m_values.customOccurrences.reset();
    slotChanged();
}

void AppointmentFormDialog::slotChanged()
{
    if (m_planTab)
        m_planTab->formChanged();
    // The banner shows the check as running at once; the request waits for the pause.
    m_availability = AvailabilityState { .query = currentQuery() };
    if (!m_availability.query.isEmpty())
        m_availability.status = AvailabilityStatus::checking;
    showAvailability();
    resetOccurrences(false);
    m_money->mainChanged();
    refreshBlock();
    scheduleChecks();
}

QWidget* AppointmentFormDialog::buildPendingPlanHint()
{
    m_pendingPlanHint = new QWidget;
    auto* layout = new QHBoxLayout(m_pendingPlanHint);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(m_pendingPlanHint);
    icon->setPixmap(appIconPixmap(AppIconKind::description, appColors().gold600, 16));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(m_pendingPlanHint);
    text->setObjectName(QStringLiteral("pending_plan_hint"));
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    QPushButton* open = makeTextButton(QStringLiteral("Abrir Plano"), m_pendingPlanHint);
    open->setObjectName(QStringLiteral("open_plan_tab"));
    connect(open, &QPushButton::clicked, this, [this] { m_tabs->setCurrentIndex(1); });
    layout->addWidget(open);
    m_pendingPlanHint->hide();
    return m_pendingPlanHint;
}

void AppointmentFormDialog::refreshPendingPlanHint()
{
    if (!m_pendingPlanHint || !m_planTab)
        return;
    const int sessions = unscheduledPlanSessions(m_planTab->coverage().plans);
    const bool shown = sessions >= 1 && !m_values.planId;
    if (shown)
        m_pendingPlanHint->findChild<QLabel*>(QStringLiteral("pending_plan_hint"))
            ->setText(pendingPlanHintText(sessions));
    m_pendingPlanHint->setVisible(shown);
}

void AppointmentFormDialog::refreshBlock()
{
    const QList<AdditionalService>& rows = m_money->state().additional;
    if (m_blockLine) {
        m_blockLine->setVisible(!rows.isEmpty());
        if (!rows.isEmpty())
            m_blockLine->setText(
                appointmentBlockLine(appointmentStart(m_values), appointmentEffectiveDuration(m_values), rows));
    }
    if (!m_repeatingServices)
        return;
    const QStringList labels = appointmentBlockLabels(m_values.service, rows);
    m_repeatingServices->setVisible(m_repeat->isChecked() && appointmentBlockHasActivity(rows));
    if (labels != m_repeatingServices->labels()) {
        QList<AppointmentChipRow::Chip> chips;
        for (const QString& label : labels)
            chips.append({ label, label });
        m_repeatingServices->setChips(chips);
    }
    QStringList repeating;
    for (const QString& label : labels)
        if (!m_values.recurrenceExcludedServices.contains(label))
            repeating.append(label);
    m_repeatingServices->setChecked(repeating);
}

void AppointmentFormDialog::scheduleChecks()
{
    m_checkTimer = readProvider(appClockProvider).start(formCheckPause, TimerRepeat::once, [this] {
        m_checkTimer.reset();
        checkAvailability();
        if (m_preview && m_values.recurrence != u"none")
            checkOccurrenceRun(m_occurrenceGeneration);
    });
}

std::optional<QString> AppointmentFormDialog::memberIdByName(const QString& name) const
{
    for (const QJsonObject& member : m_members)
        if (!name.isEmpty() && readText(member, u"name").trimmed() == name)
            return jsonIdAsString(member.value("id"));
    return std::nullopt;
}

std::optional<QString> AppointmentFormDialog::roomIdByName(const std::optional<QString>& room) const
{
    for (const QJsonObject& record : m_roomObjects)
        if (room && readText(record, u"name") == *room)
            return jsonIdAsString(record.value("id"));
    return std::nullopt;
}

AvailabilityQuery AppointmentFormDialog::currentQuery() const
{
    const QDateTime start = appointmentStart(m_values);
    const std::optional<QString> professional = m_values.professionalUserId;
    bool numeric = false;
    const qint64 professionalId = professional ? professional->toLongLong(&numeric) : 0;
    return AvailabilityQuery { .patientId
        = m_values.patient ? jsonIdAsString(m_values.patient->value("id")).value_or(QString()) : QString(),
        .start = start,
        .end = start.addSecs(qint64(appointmentEffectiveDuration(m_values)) * 60),
        .professionalUserId = numeric ? std::optional<qint64>(professionalId) : std::nullopt,
        .roomId = roomIdByName(m_values.room) };
}

void AppointmentFormDialog::checkAvailability()
{
    const AvailabilityQuery query = currentQuery();
    m_availability = AvailabilityState { .query = query };
    if (query.isEmpty()) {
        showAvailability();
        return;
    }
    m_availability.status = AvailabilityStatus::checking;
    showAvailability();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QString> ignored
        = m_values.editing ? jsonIdAsString(m_values.editing->value("id")) : std::nullopt;
    const std::optional<QString> roomId = query.roomId;
    auto task = readProvider(appointmentApiProvider)
                    .validateAvailability(
                        clock.toUtc(query.start), clock.toUtc(query.end), query.professionalUserId, roomId, ignored);
    whileAlive(
        this, std::move(task),
        [this, query](const QJsonObject& answer) {
            // An answer for another patient or slot says nothing about this one.
            if (query != m_availability.query)
                return;
            if (!isReadableAvailabilityAnswer(answer)) {
                m_availability.status = AvailabilityStatus::failed;
                showAvailability();
                return;
            }
            m_availability.conflicts = toJsonList(answer.value("conflicts").toArray());
            m_availability.warnings = toJsonList(answer.value("warnings").toArray());
            m_availability.status = m_availability.conflicts.isEmpty() && m_availability.warnings.isEmpty()
                ? AvailabilityStatus::free
                : AvailabilityStatus::issues;
            showAvailability();
        },
        [this, query](const std::exception_ptr&) {
            if (query != m_availability.query)
                return;
            m_availability.status = AvailabilityStatus::failed;
            showAvailability();
        });
}

void AppointmentFormDialog::showAvailability()
{
    const QStringList messages = availabilityMessages(m_availability, readProvider(clinicClockProvider));
    // Other rooms are offered only when the conflict is in the chosen room.
    const bool roomTaken = m_values.room && !m_values.room->isEmpty()
        && std::any_of(m_availability.conflicts.cbegin(), m_availability.conflicts.cend(),
            [this](const QJsonObject& conflict) { return readText(conflict, u"room") == *m_values.room; });
    QStringList swapRooms;
    if (roomTaken)
        swapRooms = m_rooms;
    swapRooms.removeAll(m_values.room.value_or(QString()));
    swapRooms.removeAll(QString());
    m_banner->showState(m_availability, messages, m_values.room, swapRooms);
}

void AppointmentFormDialog::refreshRecurrence()
{
    if (!m_preview)
        return;
    m_recurrenceKind->setVisible(m_repeat->isChecked());
    m_recurrenceKind->setChecked({ m_values.recurrence });
    m_recurrenceCount->setEnabled(m_repeat->isChecked());
    m_customRow->setVisible(m_values.recurrence == u"custom");
    refreshBlock();
    resetOccurrences(true);
    scheduleChecks();
}

void AppointmentFormDialog::resetOccurrences(bool dropMovedOnes)
{
    if (!m_preview)
        return;
    if (dropMovedOnes)
        m_values.customOccurrences.reset();
    m_occurrenceChecks.clear();
    ++m_occurrenceGeneration;
    showOccurrences();
}

void AppointmentFormDialog::showOccurrences()
{
    m_preview->setVisible(m_values.recurrence != u"none");
    if (m_values.recurrence == u"none")
        return;
    m_preview->showOccurrences(
        appointmentOccurrences(m_values), appointmentEffectiveDuration(m_values), m_occurrenceChecks);
}

QCoro::Task<> AppointmentFormDialog::checkOccurrenceRun(int generation)
{
    QPointer<AppointmentFormDialog> self(this);
    const QList<QDateTime> starts = appointmentOccurrences(m_values);
    // One request at a time, so a long series never floods the service.
    for (int i = 0; i < starts.size(); ++i) {
        if (!self || generation != self->m_occurrenceGeneration)
            co_return;
        co_await self->checkOccurrence(i, starts.at(i), generation);
    }
}

QCoro::Task<> AppointmentFormDialog::checkOccurrence(int index, QDateTime start, int generation)
{
    QPointer<AppointmentFormDialog> self(this);
    const AvailabilityQuery base = currentQuery();
    if (base.isEmpty()) {
        m_occurrenceChecks.insert(index, OccurrenceCheck::failed);
        showOccurrences();
        co_return;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const int duration = appointmentEffectiveDuration(m_values);
    OccurrenceCheck check = OccurrenceCheck::failed;
    try {
        auto task = readProvider(appointmentApiProvider)
                        .validateAvailability(clock.toUtc(start), clock.toUtc(start.addSecs(qint64(duration) * 60)),
                            base.professionalUserId, base.roomId);
        const QJsonObject answer = co_await std::move(task);
        if (!isReadableAvailabilityAnswer(answer))
            check = OccurrenceCheck::failed;
        else if (answer.value("conflicts").toArray().isEmpty())
            check = OccurrenceCheck::free;
        else
            check = OccurrenceCheck::busy;
    } catch (...) {
        check = OccurrenceCheck::failed;
    }
    // The answer counts only for the occurrence, professional and room it was asked about.
    if (!self || generation != self->m_occurrenceGeneration || base != self->currentQuery())
        co_return;
    if (appointmentOccurrences(self->m_values).value(index) != start)
        co_return;
    self->m_occurrenceChecks.insert(index, check);
    self->showOccurrences();
}

void AppointmentFormDialog::removeOccurrence(int index)
{
    const std::optional<QList<QDateTime>> remaining = appointmentOccurrencesWithout(m_values, index);
    if (!remaining)
        return;
    m_values.customOccurrences = remaining;
    resetOccurrences(false);
    scheduleChecks();
}

void AppointmentFormDialog::moveOccurrence(int index, const QDateTime& start)
{
    QList<QDateTime> starts = appointmentOccurrences(m_values);
    if (index >= starts.size())
        return;
    starts[index] = start;
    m_values.customOccurrences = starts;
    m_occurrenceChecks.remove(index);
    showOccurrences();
}

QCoro::Task<> AppointmentFormDialog::editOccurrence(int index)
{
    QPointer<AppointmentFormDialog> self(this);
    const QList<QDateTime> starts = appointmentOccurrences(m_values);
    if (index >= starts.size())
        co_return;
    const QDateTime current = starts.at(index);
    const QDate today = readProvider(clinicClockProvider).today();
    auto dateTask = showAppDatePicker(this, today.addDays(-365), current.date(), today.addDays(730));
    const std::optional<QDate> date = co_await std::move(dateTask);
    if (!self || !date)
        co_return;
    auto timeTask = showAppTimePicker(this, current.time());
    const std::optional<QTime> time = co_await std::move(timeTask);
    if (!self || !time)
        co_return;
    const QDateTime moved(*date, QTime(time->hour(), time->minute()));
    self->moveOccurrence(index, moved);
    self->checkOccurrence(index, moved, self->m_occurrenceGeneration);
}

QCoro::Task<std::optional<OccurrenceSlotChoice>> AppointmentFormDialog::pickSlot(QDateTime start)
{
    int total = appointmentEffectiveDuration(m_values);
    OccurrenceSlotPickerInputs inputs { .initial = start,
        .durationMinutes = total,
        .members = m_members,
        .extraProfessionalNames = m_extraProfessionals,
        .professionalName = m_values.professionalName,
        .room = m_values.room,
        .rooms = m_rooms,
        .roomObjects = m_roomObjects };
    auto task = OccurrenceSlotPickerDialog::show(this, std::move(inputs));
    std::optional<OccurrenceSlotChoice> choice = co_await std::move(task);
    co_return choice;
}

QCoro::Task<> AppointmentFormDialog::resolveOccurrence(int index)
{
    QPointer<AppointmentFormDialog> self(this);
    const QList<QDateTime> starts = appointmentOccurrences(m_values);
    if (index >= starts.size())
        co_return;
    auto task = pickSlot(starts.at(index));
    const std::optional<OccurrenceSlotChoice> choice = co_await std::move(task);
    if (!self || !choice)
        co_return;
    self->moveOccurrence(index, choice->start);
    if (self->applySlotActor(*choice)) {
        // Another professional or room: every occurrence is asked about again.
        self->resetOccurrences(false);
        self->scheduleChecks();
        co_return;
    }
    self->checkOccurrence(index, choice->start, self->m_occurrenceGeneration);
}

bool AppointmentFormDialog::applySlotActor(const OccurrenceSlotChoice& choice)
{
    const QString name = choice.professionalName.value_or(QString()).trimmed();
    const bool professionalChanged = !name.isEmpty() && name != m_values.professionalName;
    const bool roomChanged = choice.room != m_values.room;
    if (professionalChanged) {
        setProfessional(name);
        const QSignalBlocker block(m_professional);
        m_professional->setValue(name);
        refreshCascade();
    }
    if (roomChanged) {
        m_values.room = choice.room;
        m_roomPinned = choice.room.has_value();
    }
    if (professionalChanged || roomChanged) {
        const QSignalBlocker block(m_room);
        m_room->setValue(formVariant(m_values.room));
        m_availability = AvailabilityState { .query = currentQuery() };
        checkAvailability();
        AppNotice::show(this,
            QStringLiteral("Agendamento ajustado para ") + m_values.professionalName
                + (choice.room ? QStringLiteral(" \u00B7 ") + *choice.room : QString()) + QStringLiteral("."),
            AppNoticeType::info);
    }
    return professionalChanged || roomChanged;
}

QCoro::Task<> AppointmentFormDialog::resolveMainSlot()
{
    QPointer<AppointmentFormDialog> self(this);
    auto task = pickSlot(appointmentStart(m_values));
    const std::optional<OccurrenceSlotChoice> choice = co_await std::move(task);
    if (!self || !choice)
        co_return;
    self->applySlotActor(*choice);
    self->m_date->setText(choice->start.date().toString(u"dd/MM/yyyy"));
    self->m_time->setText(choice->start.time().toString(u"HH:mm"));
    self->readWhen();
}

QJsonObject AppointmentFormDialog::payload(const QStringList& confirmedWarnings) const
{
    QJsonObject payload = buildAppointmentPayload(m_values, readProvider(clinicClockProvider), confirmedWarnings);
    insertPlanLinkPayload(payload, m_planTab->link());
    m_money->insertPayloadKeys(payload);
    insertRecurrenceServices(payload, m_values, m_money->state().additional);
    return payload;
}

void AppointmentFormDialog::submit()
{
    if (m_saveAction->isSaving())
        return;
    if (!validateAndScrollToFirstError(m_pages->widget(0))) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (!m_values.patient) {
        AppNotice::show(this, QStringLiteral("Selecione o paciente"), AppNoticeType::info);
        return;
    }
    if (const std::optional<QString> missing
        = appointmentMissingFieldsMessage(m_values.professionalName, m_values.service)) {
        AppNotice::show(this, *missing, AppNoticeType::info);
        return;
    }
    const bool current = m_availability.query == currentQuery();
    // A slot whose check is still running or failed is never booked as if it were free.
    if (!current || m_availability.status == AvailabilityStatus::checking
        || m_availability.status == AvailabilityStatus::failed) {
        confirmUncheckedAndFinish(m_availability.status == AvailabilityStatus::failed && current
                ? QStringLiteral("a consulta falhou")
                : QStringLiteral("a verificação ainda não terminou"));
        return;
    }
    const QStringList messages = availabilityMessages(m_availability, readProvider(clinicClockProvider));
    if (messages.isEmpty()) {
        finish(payload());
        return;
    }
    confirmAndFinish(messages);
}

QCoro::Task<> AppointmentFormDialog::confirmAndFinish(QStringList messages)
{
    QPointer<AppointmentFormDialog> self(this);
    const AvailabilityQuery asked = currentQuery();
    ConfirmOptions options { .title = QStringLiteral("Tem certeza que deseja continuar?"),
        .message = overrideQuestionBody(messages),
        .confirmLabel = QStringLiteral("Agendar mesmo assim"),
        .cancelLabel = QStringLiteral("Voltar e ajustar") };
    const bool confirmed = co_await confirmAction(this, std::move(options));
    // The warnings confirmed must still be those of the slot being booked.
    if (!self || !confirmed || asked != self->currentQuery())
        co_return;
    self->finish(self->payload(messages));
}

QCoro::Task<> AppointmentFormDialog::confirmUncheckedAndFinish(QString reason)
{
    QPointer<AppointmentFormDialog> self(this);
    const AvailabilityQuery asked = currentQuery();
    ConfirmOptions options = agendaUncheckedQuestion(reason);
    const bool confirmed = co_await confirmAction(this, std::move(options));
    // Nothing was confirmed: the payload carries no conflict override.
    if (!self || !confirmed || asked != self->currentQuery())
        co_return;
    self->finish(self->payload());
}

void AppointmentFormDialog::finish(const QJsonObject& payload)
{
    if (!m_save) {
        closeWith(QVariant(payload));
        return;
    }
    m_saveAction->run([save = m_save, payload] { return save(payload); }, QVariant(payload));
}

QCoro::Task<std::optional<QJsonObject>> AppointmentFormDialog::show(
    QWidget* context, AppointmentFormInputs inputs, AppointmentSave save)
{
    // An answer given for the dialog (ModalAnswers) stands for a filled form: it is saved like one.
    auto saveRan = std::make_shared<bool>(false);
    AppointmentSave counted;
    if (save)
        counted = [save, saveRan](QJsonObject payload) {
            *saveRan = true;
            return save(std::move(payload));
        };
    const std::optional<QVariant> answer
        = co_await runAppDialog(new AppointmentFormDialog(context, std::move(inputs), counted), dialogKey);
    if (!answer || answer->typeId() != QMetaType::QJsonObject)
        co_return std::nullopt;
    const QJsonObject payload = answer->toJsonObject();
    // A whole plan scheduled from the Plano tab was saved there; nothing is left to send.
    if (save && !*saveRan && !payload.value(u"plan_scheduled").toBool()) {
        auto saving = save(payload);
        co_await std::move(saving);
    }
    co_return payload;
}

void AppointmentFormDialog::makeMoneyPanel(const AppointmentFormInputs& inputs)
{
    AppointmentMoneyContext context { .procedures = inputs.procedures,
        .members = inputs.members,
        .rooms = inputs.rooms,
        .defaultRooms = inputs.defaultRoomByProfessional,
        .mainProfessional = [this] { return m_values.professionalName; },
        .mainRoom = [this] { return m_values.room; },
        .mainService = [this] { return m_values.service; },
        .mainProcedureId = [this] { return m_choice.procedureId; },
        .planId = [this] { return m_values.planId; },
        .editing = m_values.editing,
        .repeats = [this] { return m_values.recurrence != u"none"; } };
    m_money = new AppointmentMoneyPanel(std::move(context), this);
}

} // namespace oravela

#include "moc_appointment_form_dialog.cpp"
