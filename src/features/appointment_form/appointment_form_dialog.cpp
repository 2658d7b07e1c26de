#include "features/appointment_form/appointment_form_dialog.h"

#include "core/api/appointment/appointment_api.h"
#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/utils/agenda_time.h"
#include "features/agenda/widgets/agenda_slot_confirmation.h"
#include "features/appointment_form/models/appointment_payload.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"
#include "features/appointment_form/widgets/availability_banner.h"
#include "features/patients/widgets/patient_picker_field.h"

#include <QCheckBox>
#include <QIntValidator>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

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

QList<AppSelectOption> recurrenceKindOptions()
{
    return { { QStringLiteral("weekly"), QStringLiteral("Semanal") },
        { QStringLiteral("biweekly"), QStringLiteral("Quinzenal") },
        { QStringLiteral("monthly"), QStringLiteral("Mensal") },
        { QStringLiteral("quarterly"), QStringLiteral("Trimestral") },
        { QStringLiteral("semiannual"), QStringLiteral("Semestral") } };
}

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
    const QTime time = QTime::fromString(inputs.initialTime.value_or(QString()), u"HH:mm");
    m_values.time = time.isValid() ? time : QTime(9, 0);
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
    m_tabs = new AppTabBar({ AppTab { QStringLiteral("Geral"), AppIconKind::calendar },
        AppTab { QStringLiteral("Plano"), AppIconKind::description }, AppTab { QStringLiteral("Financeiro") } });
    fields()->addFullWidthField(m_money->buildFinancialSigns(nullptr, m_tabs, 2));
    fields()->addFullWidthField(m_tabs);
    m_pages = new QStackedWidget;
    fields()->addFullWidthField(m_pages);
    m_pages->addWidget(buildGeneralTab());
    m_pages->addWidget(buildPlaceholderTab(QStringLiteral("Selecione o paciente para ver a cobertura de planos.")));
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
        m_pages->setCurrentIndex(index);
        m_submit->setText(index == 1 ? QStringLiteral("Concluído")
                                     : (isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Agendar")));
    });
    setActions({ m_cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Erro ao salvar agendamento"));
    m_saveAction->lockWhileSaving({ m_cancel, m_pages, m_tabs });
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
    layout->addStretch(1);
    return page;
}

void AppointmentFormDialog::addPeopleFields(FormFieldGrid* grid)
{
    m_patient = new PatientPickerField(QStringLiteral("Paciente"), !isEditing());
    m_patient->setPatient(m_values.patient);
    connect(m_patient, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
        m_values.patient = patient;
        m_money->setPatient(patient);
        slotChanged();
    });
    grid->addFullWidthField(m_patient);

    QStringList names = m_extraProfessionals;
    for (const QJsonObject& member : m_members) {
        if (member.value("has_agenda").toBool(true) && member.value("is_active").toBool(true))
            names.append(readText(member, u"name").trimmed());
    }
    names.removeIf([this](const QString& name) { return name.isEmpty() || m_unavailableNames.contains(name); });
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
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
}

void AppointmentFormDialog::addWhenFields(FormFieldGrid* grid)
{
    m_date = new QLineEdit(m_values.date.toString(u"dd/MM/yyyy"));
    m_date->setInputMask(QStringLiteral("00/00/0000"));
    auto* dateFrame = new AppFieldFrame(QStringLiteral("Data"), m_date);
    dateFrame->setValidator([date = m_date]() -> std::optional<QString> {
        if (!QDate::fromString(date->text(), u"dd/MM/yyyy").isValid())
            return QStringLiteral("Informe uma data válida.");
        return std::nullopt;
    });
    m_time = new QLineEdit(m_values.time.toString(u"HH:mm"));
    m_time->setInputMask(QStringLiteral("00:00"));
    auto* timeFrame = new AppFieldFrame(QStringLiteral("Horário"), m_time);
    timeFrame->setValidator([time = m_time]() -> std::optional<QString> {
        if (!QTime::fromString(time->text(), u"HH:mm").isValid())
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
    grid->addFieldRow({ durationFrame, professionalFrame, m_telemedicine });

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
    m_recurrenceKind = new AppSelectField(QStringLiteral("Repetir a cada"));
    m_recurrenceKind->setOptions(recurrenceKindOptions());
    m_recurrenceKind->setValue(QStringLiteral("weekly"));
    m_recurrenceCount = new QLineEdit(QString::number(m_values.recurrenceCount));
    m_recurrenceCount->setValidator(new QIntValidator(1, 60, m_recurrenceCount));
    auto* countFrame = new AppFieldFrame(QStringLiteral("Quantidade de agendamentos"), m_recurrenceCount);
    connect(m_repeat, &QCheckBox::toggled, this, [this](bool on) {
        m_values.recurrence = on ? m_recurrenceKind->value().toString() : QStringLiteral("none");
        refreshRecurrence();
    });
    connect(m_recurrenceKind, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (m_repeat->isChecked())
            m_values.recurrence = value.toString();
        refreshRecurrence();
    });
    connect(m_recurrenceCount, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int count = text.toInt(&ok);
        if (ok && count >= 1) {
            m_values.recurrenceCount = std::min(count, 60);
            refreshRecurrence();
        }
    });
    grid->addFullWidthField(m_repeat);
    grid->addFieldRow({ m_recurrenceKind, countFrame });
    m_preview = new RecurrencePreview;
    grid->addFullWidthField(m_preview);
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
    const QDate date = QDate::fromString(m_date->text(), u"dd/MM/yyyy");
    const QTime time = QTime::fromString(m_time->text(), u"HH:mm");
    if (!date.isValid() || !time.isValid())
        return;
    if (date == m_values.date && time == m_values.time)
        return;
    m_values.date = date;
    m_values.time = time;
    slotChanged();
}

void AppointmentFormDialog::slotChanged()
{
    checkAvailability();
    refreshRecurrence();
    m_money->mainChanged();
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
    m_banner->showState(m_availability, messages, m_values.room.has_value() && !m_values.room->isEmpty());
}

void AppointmentFormDialog::refreshRecurrence()
{
    if (!m_preview)
        return;
    m_preview->setVisible(m_values.recurrence != u"none");
    m_recurrenceKind->setEnabled(m_repeat->isChecked());
    m_recurrenceCount->setEnabled(m_repeat->isChecked());
    m_occurrenceChecks.clear();
    ++m_occurrenceGeneration;
    if (m_values.recurrence == u"none")
        return;
    checkOccurrences();
}

void AppointmentFormDialog::checkOccurrences()
{
    const QList<QDateTime> starts = appointmentOccurrences(m_values);
    const int duration = appointmentEffectiveDuration(m_values);
    m_preview->showOccurrences(starts, duration, m_occurrenceChecks);
    const AvailabilityQuery base = currentQuery();
    if (base.isEmpty()) {
        for (int i = 0; i < starts.size(); ++i)
            m_occurrenceChecks.insert(i, OccurrenceCheck::failed);
        m_preview->showOccurrences(starts, duration, m_occurrenceChecks);
        return;
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QString> roomId = base.roomId;
    const int generation = m_occurrenceGeneration;
    for (int i = 0; i < starts.size(); ++i) {
        const QDateTime start = starts.at(i);
        auto task = readProvider(appointmentApiProvider)
                        .validateAvailability(clock.toUtc(start), clock.toUtc(start.addSecs(qint64(duration) * 60)),
                            base.professionalUserId, roomId);
        const auto store = [this, generation, i, starts, duration](OccurrenceCheck check) {
            if (generation != m_occurrenceGeneration)
                return;
            m_occurrenceChecks.insert(i, check);
            m_preview->showOccurrences(starts, duration, m_occurrenceChecks);
        };
        whileAlive(
            this, std::move(task),
            [store](const QJsonObject& answer) {
                store(answer.value("conflicts").toArray().isEmpty() ? OccurrenceCheck::free : OccurrenceCheck::busy);
            },
            [store](const std::exception_ptr&) { store(OccurrenceCheck::failed); });
    }
}

QJsonObject AppointmentFormDialog::payload(const QStringList& confirmedWarnings) const
{
    QJsonObject payload = buildAppointmentPayload(m_values, readProvider(clinicClockProvider), confirmedWarnings);
    m_money->insertPayloadKeys(payload);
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
    const std::optional<QVariant> answer
        = co_await runAppDialog(new AppointmentFormDialog(context, std::move(inputs), std::move(save)), dialogKey);
    if (!answer || answer->typeId() != QMetaType::QJsonObject)
        co_return std::nullopt;
    co_return answer->toJsonObject();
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
