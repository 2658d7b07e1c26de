/*
 * Lays out the appointment dialog's three tabs over one AppointmentFormModel and turns the result
 * into the JSON to save. Edits go from a widget into the model, and the model's signals come back
 * to the refresh and show methods, which rewrite widgets from its values. The money panel and the
 * plan tab keep their own state and read the model through callbacks; fullPayload merges all
 * three. submit validates and asks about a slot that is not free, then finish saves or closes.
 * Construction order matters: money panel, frame, first refreshes, and the model's signals last.
 */
#include "features/appointment_form/appointment_form_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/room/room_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_of_day.h"
#include "core/utils/app_masks.h"
#include "core/utils/color_text.h"
#include "core/utils/member_options.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/double_click_as_one_press.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/slot_question.h"
#include "features/appointment_form/appointment_form_hooks.h"
#include "features/appointment_form/models/appointment_block.h"
#include "features/appointment_form/models/appointment_form_defaults.h"
#include "features/appointment_form/models/appointment_form_model.h"
#include "features/appointment_form/models/appointment_payload.h"
#include "features/appointment_form/models/catalog_permission_hints.h"
#include "features/appointment_form/models/room_sharing_hint.h"
#include "features/appointment_form/models/unavailable_professionals.h"
#include "features/appointment_form/money/models/room_colors.h"
#include "features/appointment_form/money/services/appointment_composition_loader.h"
#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"
#include "features/appointment_form/plan/plan_coverage.h"
#include "features/appointment_form/plan/plan_coverage_banner.h"
#include "features/appointment_form/plan/plan_schedule_panel.h"
#include "features/appointment_form/plan/plan_tab.h"
#include "features/appointment_form/plan/plan_visit_hooks.h"
#include "features/appointment_form/slot_confirmation.h"
#include "features/appointment_form/widgets/appointment_chip_row.h"
#include "features/appointment_form/widgets/appointment_patient_section.h"
#include "features/appointment_form/widgets/availability_banner.h"
#include "features/appointment_form/widgets/confirmation_line.h"
#include "features/appointment_form/widgets/form_banner_slots.h"
#include "features/appointment_form/widgets/minute_steps.h"
#include "features/appointment_form/widgets/occurrence_slot_picker_dialog.h"
#include "features/appointment_form/widgets/recurrence_preview.h"
#include "features/appointment_form/widgets/room_suggestion_line.h"
#include "features/patients/patient_picker_field.h"
#include "features/procedures/procedures_settings_tabs.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace oravela {

namespace {

// The categories and the active procedures, read again after the user managed them.
QCoro::Task<std::pair<JsonList, JsonList>> fetchCatalogue()
{
    const ProcedureCatalogApi& api = readProvider(procedureCatalogApiProvider);
    // QCoro tasks start as soon as they are created, so the two requests overlap instead of
    // running one after the other.
    QCoro::Task<JsonList> categories = api.getProcedureCategories();
    QCoro::Task<JsonList> procedures = api.getProcedures(std::nullopt, true);
    // Both are awaited to their end before a failure is passed on.
    std::exception_ptr failure;
    JsonList categoryList;
    try {
        auto awaitedCategoryList = co_await std::move(categories);
        categoryList = std::move(awaitedCategoryList);
    } catch (...) {
        failure = std::current_exception();
    }
    // This await stands outside the try: if the procedures fail, their exception leaves at once
    // and takes the place of one kept from the categories. If only the categories failed, the kept
    // exception is rethrown below, so a caller gets both lists or neither.
    JsonList procedureList = co_await std::move(procedures);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::pair { std::move(categoryList), std::move(procedureList) };
}

// The professional's hours, then the slot checked again with them.
QCoro::Task<> openProfessionalSchedule(QPointer<QWidget> form, QPointer<AppointmentFormModel> model)
{
    // Does nothing when the hook is not installed, when the form's model is gone, or when the
    // professional has no user id, as is the case for a name that was only typed.
    const auto& open = readProvider(appointmentFormHooksProvider).openProfessionalSchedule;
    if (!open || !model || !model->values().professionalUserId)
        co_return;
    auto schedule = open(form, model->values().professionalName, *model->values().professionalUserId);
    co_await std::move(schedule);
    // Both pointers are tested again, since the dialog can be destroyed while the schedule is
    // open.
    if (form && model)
        model->recheckSlot();
}

// Turns a select's null value into "no choice", the reverse of formVariant. The two must agree,
// because options such as "Sem sala" and "Todas as categorias" carry a null QVariant as their
// value.
std::optional<QString> formOptionalText(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

QVariant formVariant(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }

// A field for whole minutes from 0 to 1440, which is 24 hours. QIntValidator treats empty text as
// unfinished rather than refused, so the user can clear the field; the placeholders say what an
// empty one stands for.
QLineEdit* formDigitsEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setValidator(new QIntValidator(0, 1440, edit));
    return edit;
}

// The first entry of each chip is the code written to values.recurrence and compared in
// refreshRecurrence, so it has to stay the same when a label changes. "none" has no chip because
// the repeat checkbox sets it.
QList<AppointmentChipRow::Chip> recurrenceKindChips()
{
    return { { QStringLiteral("weekly"), QStringLiteral("Semanal") },
        { QStringLiteral("biweekly"), QStringLiteral("Quinzenal") },
        { QStringLiteral("monthly"), QStringLiteral("Mensal") },
        { QStringLiteral("quarterly"), QStringLiteral("Trimestral") },
        { QStringLiteral("semiannual"), QStringLiteral("Semestral") },
        { QStringLiteral("custom"), QStringLiteral("Personalizado") } };
}

// The codes go into customIntervalUnit. "day" is also what addRecurrenceFields falls back to when
// the field reports a null value.
QList<AppSelectOption> customUnitOptions()
{
    return { { QStringLiteral("day"), QStringLiteral("Dia(s)") },
        { QStringLiteral("week"), QStringLiteral("Semana(s)") },
        { QStringLiteral("month"), QString::fromUtf8("Mês(es)") },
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
    // formMutedLine colours its text with inkMuted. The style sheet is replaced as a whole below,
    // so that the text matches the inkSoft of the icon.
    QLabel* label = formMutedLine(text);
    label->setParent(row);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().inkSoft.name()));
    layout->addWidget(label, 1);
    return row;
}

// Puts an option with a null value first, standing for no filter, then one option per record. Ids
// are turned into strings so they can be compared with the string ids in the activity choice; a
// record without an id gets an empty string.
QList<AppSelectOption> formOptionsOf(const JsonList& records, const QString& allLabel)
{
    QList<AppSelectOption> options { { QVariant(), allLabel } };
    for (const QJsonObject& record : records)
        options.append({ jsonIdAsString(record.value("id")).value_or(QString()), readText(record, u"name") });
    return options;
}

bool mayManageCatalogue()
{
    const UserMap user = readProvider(authProvider).user();
    return canTenantAction(user, QStringLiteral("settings.procedures"), QStringLiteral("update"))
        || hasTenantPermission(user, QStringLiteral("settings.write"));
}

// The typed date's calendar button: a day picked from a year back to two years ahead goes into the field as
// if typed.
void addAppointmentCalendar(QLineEdit* date, std::function<void()> applied)
{
    QAction* open
        = date->addAction(appIcon(AppIconKind::calendar, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("appointmentDateCalendar"));
    open->setToolTip(QString::fromUtf8("Abrir calendário"));
    QObject::connect(open, &QAction::triggered, date, [date, applied] {
        const QDate today = readProvider(clinicClockProvider).today();
        // A date that is still being typed does not parse, so the calendar then opens on today.
        const QDate shown = AppMasks::parseDate(date->text()).value_or(today);
        whileAlive(date, showAppDatePicker(date, today.addDays(-365), shown, today.addDays(730)),
            [date, applied](std::optional<QDate> day) {
                if (!day)
                    return;
                date->setText(day->toString(u"dd/MM/yyyy"));
                // setText does not emit textEdited, the signal that drives readWhen, so the picked
                // day reaches the model only through this call.
                applied();
            });
    });
}

// The typed time's clock button.
void addAppointmentClock(QLineEdit* time, QTime fallback, std::function<void()> applied)
{
    QAction* open = time->addAction(appIcon(AppIconKind::clock, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("appointmentTimeClock"));
    open->setToolTip(QString::fromUtf8("Abrir relógio"));
    QObject::connect(open, &QAction::triggered, time, [time, fallback, applied] {
        // fallback is the time the form opened with, used while the text is not a valid time. It
        // is captured by value and does not follow later edits.
        const QTime shown = parseTimeOfDay(time->text()).value_or(fallback);
        whileAlive(time, showAppTimePicker(time, shown), [time, applied](std::optional<QTime> picked) {
            if (!picked)
                return;
            setMaskedText(time, formatTimeOfDay(*picked));
            applied();
        });
    });
}

// The video consultation's switch, with what it means for the patient under it.
QWidget* appointmentTelemedicineRow(QCheckBox* box)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("appointmentTelemedicineRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    box->setIcon(themedIcon(u"videocam", currentAccent().primary));
    box->setProperty("iconName", QStringLiteral("videocam"));
    column->addWidget(box);
    auto* subtitle
        = new QLabel(QString::fromUtf8(
                         "O paciente recebe um link, aceita o termo de consentimento e a consulta acontece por vídeo."),
            row);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setProperty("textRole", QStringLiteral("caption"));
    subtitle->setContentsMargins(24, 0, 0, 0);
    column->addWidget(subtitle);
    return row;
}

QString formSubmitLabel(bool editing) { return editing ? QStringLiteral("Salvar") : QStringLiteral("Agendar"); }

} // namespace

// The title is worked out in the base class initialiser, which runs before inputs is moved into
// the model; read any later, inputs would be in a moved-from state. A missing id reads as
// undefined, for which isNull() is false, so contains() is tested as well. An appointment without
// an id, or with a null one, therefore gets the title of a new one.
AppointmentFormDialog::AppointmentFormDialog(QWidget* context, AppointmentFormInputs inputs, AppointmentSave save)
    : AppFormDialog(context,
        new AppDialogTitle(
            inputs.appointment && !inputs.appointment->value("id").isNull() && inputs.appointment->contains("id")
                ? QStringLiteral("Editar agendamento")
                : QStringLiteral("Novo agendamento")),
        Sizing { .requestedWidth = 1040, .narrowWidth = 540, .heightFraction = 0.9 })
    , m_model(new AppointmentFormModel(std::move(inputs), this))
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("appointmentFormDialog"));
    // The panel must exist before buildFrame, which places its sections in the tabs. Its callbacks
    // into the plan tab test for null, because that tab is only made inside buildFrame.
    makeMoneyPanel();
    buildFrame();
    // The first fill is done by hand, since the model's signals are not connected yet and nothing
    // else would draw the options, the repetition settings or the banner. Connecting last also
    // keeps model changes made during construction from reaching widgets that do not exist yet.
    refreshCascade();
    refreshRecurrence();
    showAvailability();
    connectModel();
    // The baseline that payload() compares against. It is taken once the whole form is filled, so
    // values that take another shape merely by passing through the form do not count as the user's
    // changes.
    if (m_model->isEditing())
        m_openedPayload = fullPayload();
}

AppointmentFormDialog::~AppointmentFormDialog() = default;

// The way back from the model to the widgets. To keep a redraw from being taken for an edit,
// several handlers use signal blockers or rely on textEdited and clicked, which setText and
// setChecked do not emit.
void AppointmentFormDialog::connectModel()
{
    connect(m_model, &AppointmentFormModel::valuesChanged, this, &AppointmentFormDialog::refreshValues);
    connect(m_model, &AppointmentFormModel::cascadeChanged, this, &AppointmentFormDialog::refreshCascade);
    connect(m_model, &AppointmentFormModel::recurrenceChanged, this, &AppointmentFormDialog::refreshRecurrence);
    connect(m_model, &AppointmentFormModel::roomsChanged, this, &AppointmentFormDialog::refreshRooms);
    // The plan tab and the money panel read the date, professional and room through callbacks,
    // which give no notice of a change, so they have to be told. The block line and the room
    // suggestion are drawn from the same values.
    connect(m_model, &AppointmentFormModel::slotChanged, this, [this] {
        m_planTab->formChanged();
        m_money->mainChanged();
        refreshBlock();
        m_roomSuggestion->refresh();
    });
    connect(&m_model->checks(), &AppointmentSlotChecks::availabilityChanged, this,
        &AppointmentFormDialog::showAvailability);
    connect(&m_model->checks(), &AppointmentSlotChecks::occurrenceVerdictsChanged, this,
        &AppointmentFormDialog::showOccurrences);
}

void AppointmentFormDialog::buildFrame()
{
    // The plan's coverage first, then what the slot's check found.
    auto* planBanner = new PlanCoverageBanner;
    m_banner = new AvailabilityBanner;
    auto* banners = new FormBannerSlots({ planBanner, m_banner }, this);
    // The two banners share a slot above the tabs and one under them. place is told whether the
    // window is compact, once here and again on each compactWindowChanged.
    banners->place(AppBreakpoints::isCompact(this));
    connect(this, &AppFormDialog::compactWindowChanged, banners, &FormBannerSlots::place);
    fields()->addFullWidthField(banners->aboveTabs());
    connect(m_banner, &AvailabilityBanner::dayAgendaRequested, this, [this] { resolveMainSlot(); });
    connect(m_banner, &AvailabilityBanner::roomSwapRequested, this, [this](const QString& room) {
        m_room->setValue(room);
        m_model->setRoom(room);
    });
    connect(
        m_banner, &AvailabilityBanner::scheduleRequested, this, [this] { openProfessionalSchedule(this, m_model); });
    // The order is a contract: the pages are added to m_pages in the same order (0 general, 1
    // plan, 2 financial), and switchTab, submit, the submit button and the links to the plan tab
    // use these indexes as bare numbers.
    m_tabs = new AppTabBar({ AppTab { .label = QStringLiteral("Geral"), .iconName = QStringLiteral("event_note") },
        AppTab { QStringLiteral("Plano"), AppIconKind::assignment },
        AppTab { QStringLiteral("Financeiro"), AppIconKind::payments } });
    m_tabs->setObjectName(QStringLiteral("appointmentTabs"));
    // The form's tabs wear smaller marks than a screen's.
    m_tabs->tabBar()->setIconSize(QSize(16, 16));
    fields()->addFullWidthField(m_money->buildFinancialSigns(nullptr, m_tabs, 2));
    fields()->addFullWidthField(m_tabs);
    fields()->addFullWidthField(banners->underTabs());
    m_pages = new QStackedWidget;
    fields()->addFullWidthField(m_pages);
    m_pages->addWidget(buildGeneralTab());
    m_pages->addWidget(buildPlanTab(planBanner));
    // Connected only now because buildPlanTab, in the line above, creates m_planTab. The direct
    // call after it covers the state the tab already has.
    connect(m_planTab, &PlanTab::redrawn, this, &AppointmentFormDialog::refreshPendingPlanHint);
    refreshPendingPlanHint();
    buildSchedulePanel();
    m_pages->addWidget(m_money->buildFinancialTab(nullptr));
    // choosePatient runs on a change only, so the patient the form opened with is passed on here.
    m_money->setPatient(m_model->values().patient);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(formSubmitLabel(m_model->isEditing()));
    m_submit->setObjectName(QStringLiteral("appointmentSubmit"));
    // "Concluído" turns into "Agendar" under the pointer: a double click's second press must not book.
    new DoubleClickAsOnePress(m_submit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // On the plan tab the button reads "Concluído" and only leads back to the general tab. On the
    // general and financial tabs it submits.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (m_tabs->currentIndex() == 1)
            m_tabs->setCurrentIndex(0);
        else
            submit();
    });
    // switchTab writes the button's label and asks the plan tab for its coverage, so it is
    // connected after both exist, and before the initial switch below, which depends on it.
    connect(m_tabs, &AppTabBar::currentChanged, this, &AppointmentFormDialog::switchTab);
    // A plan given without the item to book: the item is chosen on the plan's tab, so the form opens there.
    const AppointmentFormInputs& inputs = m_model->inputs();
    if (!m_model->isEditing() && inputs.initialPlanId && !inputs.initialPlanItemId)
        m_tabs->setCurrentIndex(1);
    setActions({ cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Erro ao salvar agendamento"));
    // With the pages, the tabs and the cancel button locked during a save, the form cannot drift
    // away from the payload already handed over.
    m_saveAction->lockWhileSaving({ cancel, m_pages, m_tabs });
}

// Qt's stacked layout counts a page with an Ignored size policy as having no size, so only the
// current page, set back to Preferred, gives the stack its height. With pages of 900, 400 and 600
// px, opening index 1 asks for 400 px rather than 900.
void AppointmentFormDialog::switchTab(int index)
{
    // The pages stack at the tallest one's height; a short tab would open on blank space.
    for (int page = 0; page < m_pages->count(); ++page)
        m_pages->widget(page)->setSizePolicy(
            QSizePolicy::Preferred, page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_pages->setCurrentIndex(index);
    m_pages->updateGeometry();
    // The pages share one scroll area. Without the reset, a position far down one tab would carry
    // over to the next.
    scrollArea()->verticalScrollBar()->setValue(0);
    if (index == 1)
        m_planTab->loadCoverage(false);
    m_submit->setText(index == 1 ? QStringLiteral("Concluído") : formSubmitLabel(m_model->isEditing()));
}

// Gives the plan tab its view of the form as callbacks rather than values, so what it asks is
// answered from the model's state at that moment. In the other direction it acts on the form
// through the signals connected below and through the hooks that replace or manage the catalogue.
QWidget* AppointmentFormDialog::buildPlanTab(PlanCoverageBanner* banner)
{
    // The lambdas capture this reference by reference, which binds them to the model object and
    // not to the local name. They stay valid after the method returns for as long as the model
    // lives, and the model is a child of the dialog.
    const AppointmentFormModel& model = *m_model;
    PlanFormHooks hooks {
        .context =
            [&model] {
                const AppointmentFormValues& values = model.values();
                return PlanFormContext { .patientId
                    = values.patient ? jsonIdAsString(values.patient->value("id")) : std::nullopt,
                    .procedureId = model.choice().procedureId,
                    .appointmentDay = values.date,
                    .editing = model.isEditing(),
                    .professionalName = values.professionalName,
                    .room = values.room,
                    .time = values.time };
            },
        .procedureById = [&model](const QString& id) { return model.cascade().procedureById(id); },
        .procedures = [&model] { return model.cascade().procedures(); },
        .categoryExists = [&model](const QString& id) { return model.cascade().categoryById(id).has_value(); },
        .categoryPath = [&model](const QString& id) { return model.cascade().categoryPathFor(id); },
        .categoryMinutes = [&model](const QString& id) { return model.cascade().categoryDurationFor(id); },
        .visit = planVisitHooks(*m_money),
        .replaceProcedures =
            [this](const JsonList& procedures) {
                // Only the procedures are new. The money panel takes both lists together, so the
                // unchanged categories are read back from the model.
                m_model->replaceProcedures(procedures);
                m_money->replaceCatalogue(m_model->cascade().categories(), procedures);
            },
        .patientPicker = [this] { return buildPlanPatientPicker(); },
    };
    // Without the right to manage the catalogue these two hooks stay empty; the hooks above are
    // set for every user.
    if (mayManageCatalogue()) {
        hooks.manageProcedures = [this] { manageCatalogue(createProceduresManageContent()); };
        hooks.manageCategories = [this] { manageCatalogue(createProcedureCategoriesManageContent()); };
    }
    // The link is drawn from the form's plan ids together with the appointment being edited; a new
    // appointment passes an empty object in its place.
    const PlanLink link = planLinkOfAppointment(
        model.values().planId, model.values().planItemId, model.values().editing.value_or(QJsonObject()));
    m_planTab = new PlanTab(std::move(hooks), link, banner);
    m_planTab->setObjectName(QStringLiteral("appointmentPlanTab"));
    // Passed as a callback because the linked plan item can change while the form is open.
    m_money->compositionLoader().setPlanNextSupplies([this] { return m_planTab->linkedNextSupplies(); });
    // The model takes the link first. refreshPendingPlanHint tests values().planId and the money
    // panel's planId callback reads the same value, so in the other order both would still see the
    // previous link.
    connect(m_planTab, &PlanTab::linkChanged, this, [this] {
        m_model->setPlanLink(m_planTab->link().planId, m_planTab->link().planItemId);
        refreshPendingPlanHint();
        m_money->planChanged();
    });
    connect(m_planTab, &PlanTab::redrawn, m_money, &AppointmentMoneyPanel::planChanged);
    // An activity asked for by the plan takes the same path as one picked on the general tab. The
    // confirmation line is loaded after pickActivity because it is given the model's new choice.
    connect(m_planTab, &PlanTab::activityRequested, this, [this](const QJsonObject& procedure) {
        m_model->pickActivity(procedurePick(procedure, m_model->choice()));
        m_confirmationLine->load(m_model->choice());
    });
    connect(m_planTab, &PlanTab::pendingCategoryRequested, this, [this](const QString& categoryId) {
        m_model->pickActivity(pendingCategoryPick(m_model->cascade(), categoryId));
    });
    // The schedule dialog created the appointments itself: the caller only reloads.
    connect(m_planTab, &PlanTab::planScheduled, this, [this] {
        closeWith(QJsonObject { { "plan_scheduled", true } });
    });
    return m_planTab;
}

QWidget* AppointmentFormDialog::buildGeneralTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* grid = new FormFieldGrid(page);
    layout->addWidget(grid);
    addPeopleFields(grid);
    addActivityFields(grid);
    addWhenFields(grid);
    // Fields meant for one line stand side by side unless the window is compact.
    connect(this, &AppFormDialog::wideWindowChanged, grid,
        [this, grid](bool wide) { grid->setTwoColumns(wide || !AppBreakpoints::isCompact(this)); });
    grid->setTwoColumns(!AppBreakpoints::isCompact(this));
    layout->addWidget(m_money->buildGeneralSection(page));
    connect(
        m_money->section(), &AdditionalServicesSection::planTabRequested, this, [this] { m_tabs->setCurrentIndex(1); });
    m_blockLine = new QLabel(page);
    m_blockLine->setObjectName(QStringLiteral("appointmentBlockLine"));
    m_blockLine->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    layout->addWidget(m_blockLine);
    // Further activities lengthen the visit, so both displays that depend on its total are
    // redrawn: the block line and the list of repetitions.
    connect(m_money->section(), &AdditionalServicesSection::durationsChanged, this, [this] {
        refreshBlock();
        showOccurrences();
    });
    // Fills the block line only. The chips for repeating activities do not exist yet, and
    // refreshBlock returns where it finds m_repeatingServices unset; for a new appointment
    // refreshRecurrence calls it again once they do.
    refreshBlock();
    // The repetitions, the video mark and the notes close the tab, after the visit's activities.
    auto* closing = new FormFieldGrid(page);
    layout->addWidget(closing);
    addRecurrenceFields(closing);
    addClosingFields(closing);
    layout->addStretch(1);
    return page;
}

// Creates each select before the refresh method that fills it: refreshProfessionals needs
// m_professional, and refreshRooms needs m_room as well as m_roomsHint with its layout, which is
// why it comes last.
void AppointmentFormDialog::addPeopleFields(FormFieldGrid* grid)
{
    const AppointmentFormValues& values = m_model->values();
    m_patientSection = new AppointmentPatientSection(m_model->editedId(), !m_model->isEditing(), nullptr);
    m_patientSection->setObjectName(QStringLiteral("appointmentPatientSection"));
    m_patientSection->setPatient(values.patient);
    connect(m_patientSection, &AppointmentPatientSection::patientChanged, this, &AppointmentFormDialog::choosePatient);
    grid->addFullWidthField(m_patientSection);
    grid->addFullWidthField(buildPendingPlanHint());

    m_professional = new AppSelectField(QStringLiteral("Profissional"));
    m_professional->setObjectName(QStringLiteral("appointmentProfessional"));
    // Typed into from the first option: the names are searched rather than scrolled through, and a name the
    // list lacks is taken as typed (kept by its name, without a user id).
    m_professional->setSearchableFrom(1);
    m_professional->setAcceptsTypedText(true);
    m_professional->setPlaceholder(QStringLiteral("Selecione ou digite"));
    refreshProfessionals();
    connect(m_professional, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An unavailable professional is never chosen: the choice asks to switch them on.
        if (value.typeId() == QMetaType::QJsonObject) {
            // Puts the field back on the professional in use. Available entries carry a plain name
            // as their value and unavailable ones a JSON object, which is how they are told apart.
            // reactivateProfessional then runs on its own and changes the professional only after
            // its call has succeeded.
            m_professional->setValue(m_model->values().professionalName);
            reactivateProfessional(value.toJsonObject());
            return;
        }
        m_model->setProfessional(value.toString());
        // A typed name joins the options, so the field shows it.
        refreshProfessionals();
    });

    m_room = new AppSelectField(QStringLiteral("Sala"));
    m_room->setObjectName(QStringLiteral("appointmentRoom"));
    // The manage entry exists only if there is a hook to open. Whether the user is an
    // administrator is passed to the field separately.
    if (readProvider(appointmentFormHooksProvider).manageRooms)
        m_room->setManage(AppSelectManage { [this] { manageRooms(); }, isAdminRole(readProvider(authProvider).user()),
            QStringLiteral("Gerenciar salas") });
    connect(m_room, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_model->setRoom(formOptionalText(value)); });
    grid->addFieldRow({ m_professional, m_room });
    // An empty holder. refreshRooms puts one hint in it or hides it.
    m_roomsHint = new QWidget;
    auto* hintLayout = new QVBoxLayout(m_roomsHint);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    grid->addFullWidthField(m_roomsHint);
    m_roomSuggestion = new RoomSuggestionLine(*m_model);
    grid->addFullWidthField(m_roomSuggestion);
    refreshRooms();
}

// The one entry point for a patient picked in either section. sender() is the section that
// reported the change; it already shows the patient and is skipped, while the other is rewritten.
// m_planPatientSection can be null, because the plan tab's picker is built separately, when its
// hook is called.
void AppointmentFormDialog::choosePatient(const std::optional<QJsonObject>& patient)
{
    // Both tabs' pickers show the one patient.
    for (AppointmentPatientSection* section : { m_patientSection, m_planPatientSection.data() })
        if (section && section != sender())
            section->setPatient(patient);
    m_money->setPatient(patient);
    m_model->setPatient(patient);
    // The setter comes from an optional hook and may be empty. When the patient is cleared the
    // call is still made, with no id, so the payer field hears of that too.
    if (m_setPayerPatient)
        m_setPayerPatient(patient ? jsonIdAsString(patient->value("id")) : std::nullopt);
}

// Reached through the plan tab's patientPicker hook. The section starts from the model's patient,
// so a picker built late shows the one already chosen. The holder is returned without a parent for
// the caller to place, and m_planPatientSection lets choosePatient keep it up to date.
QWidget* AppointmentFormDialog::buildPlanPatientPicker()
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 8);
    m_planPatientSection = new AppointmentPatientSection(m_model->editedId(), false, holder);
    m_planPatientSection->setObjectName(QStringLiteral("planPatientSection"));
    // The general tab's parts keep their names to themselves.
    const QList<std::pair<const char*, const char*>> renamed { { "appointmentPatient", "planPatient" },
        { "appointmentNewPatient", "planNewPatient" }, { "patientHistoryLine", "planPatientHistoryLine" } };
    // With equal object names, a findChild from the dialog could return the part on the other tab.
    // Each part is looked up first and skipped when this section has none by that name.
    for (const auto& [name, planName] : renamed)
        if (auto* part = m_planPatientSection->findChild<QWidget*>(QLatin1String(name)))
            part->setObjectName(QLatin1String(planName));
    m_planPatientSection->setPatient(m_model->values().patient);
    connect(
        m_planPatientSection, &AppointmentPatientSection::patientChanged, this, &AppointmentFormDialog::choosePatient);
    layout->addWidget(m_planPatientSection);
    return holder;
}

// Builds two kinds of option in one list, told apart by the type of their value: a name for
// someone who can be chosen, the whole JSON record for someone unavailable. The field's handler in
// addPeopleFields depends on that difference.
void AppointmentFormDialog::refreshProfessionals()
{
    // Each under its display name, with its photo or initials, as the agenda shows them.
    const JsonList& members = m_model->inputs().members;
    QList<AppSelectOption> professionals;
    for (const QString& name : m_model->professionalChoices())
        professionals.append(AppSelectOption { .value = name,
            .label = professionalDisplayName(members, name),
            .avatarUrl = avatarUrlForMemberName(members, name).value_or(QString()),
            .showAvatar = true });
    for (const QJsonObject& info : m_model->unavailableChoices()) {
        const QString name = readText(info, u"name");
        // The subtitle gives the reason and then, for an administrator, the label of the action.
        // Other users get the tip, the same text reactivateProfessional shows them when they pick
        // the entry.
        professionals.append(AppSelectOption { .value = info,
            .label = name,
            .subtitle = unavailableProfessionalReason(info) + QStringLiteral(" \u00B7 ")
                + (isAdminRole(readProvider(authProvider).user()) ? reactivateProfessionalLabel(info)
                                                                  : unavailableProfessionalTip(info)),
            .showAvatar = true,
            .color = appColors().inkSoft });
    }
    // A refill must not look like a choice. The valueChanged handler itself calls this method, so
    // a change reported from here could lead back into it.
    const QSignalBlocker blockProfessional(m_professional);
    m_professional->setOptions(professionals);
    m_professional->setValue(m_model->values().professionalName);
}

// Asks, switches the professional back on, then selects them. info is taken by value because a
// coroutine can outlive the call that started it, and a reference might dangle after the first
// co_await. From there on the dialog is reached through self, which becomes null when the dialog
// is destroyed.
QCoro::Task<> AppointmentFormDialog::reactivateProfessional(QJsonObject info)
{
    QPointer<AppointmentFormDialog> self(this);
    const QString name = readText(info, u"name");
    if (name.isEmpty() || m_reactivating.contains(name))
        co_return;
    if (!isAdminRole(readProvider(authProvider).user())) {
        AppNotice::show(this, name + QStringLiteral(": ") + unavailableProfessionalTip(info), AppNoticeType::info);
        co_return;
    }
    // The record needs at least one of the two ids. When both are present the member id wins, and
    // the agenda professional is not updated by this method.
    const std::optional<QString> agendaId = jsonIdAsString(info.value(u"id"));
    const std::optional<qint64> memberId = jsonIdAsInt(info.value(u"member_id"));
    if (!agendaId && !memberId)
        co_return;
    ConfirmOptions question { .title = reactivateProfessionalLabel(info),
        .message = name + QStringLiteral(" \u00B7 ") + unavailableProfessionalReason(info),
        .confirmLabel = reactivateProfessionalLabel(info) };
    auto asking = confirmAction(this, question);
    const bool confirmed = co_await std::move(asking);
    // The name is looked up in m_reactivating a second time because it is inserted only after the
    // answer: two questions about the same person can both get past the first test.
    if (!self || !confirmed || self->m_reactivating.contains(name))
        co_return;
    self->m_reactivating.insert(name);
    // A professional chosen while the call runs is the newer choice and stays.
    const QString chosenBefore = self->m_model->values().professionalName;
    try {
        if (memberId) {
            const QString role = readText(info, u"role", QStringLiteral("staff"));
            const MemberChanges changes { .hasAgenda = true };
            auto update = readProvider(accessMemberApiProvider).updateMember(*memberId, role, changes);
            co_await std::move(update);
        } else {
            const QJsonObject active { { "active", true } };
            auto update = readProvider(roomApiProvider).updateAgendaProfessional(*agendaId, active);
            co_await std::move(update);
        }
    } catch (...) {
        // The name leaves the set on failure as well as on success. Otherwise the first test would
        // turn away every further attempt for as long as this form stays open.
        if (self) {
            self->m_reactivating.remove(name);
            AppNotice::show(
                self, errorNotice(QStringLiteral("Erro ao reativar"), std::current_exception()), AppNoticeType::error);
        }
        co_return;
    }
    if (!self)
        co_return;
    self->m_reactivating.remove(name);
    // The model is told first, so that the options rebuilt by refreshProfessionals come from its
    // updated state.
    self->m_model->markReactivated(name);
    // Example: A was selected when the call began and B is being reactivated. If A still is
    // selected, B becomes the choice; if the user has moved on to C in the meantime, C stays and B
    // is merely listed.
    if (self->m_model->values().professionalName == chosenBefore)
        self->m_model->setProfessional(name);
    self->refreshProfessionals();
    AppNotice::show(self,
        name + (memberId ? QStringLiteral(" agora aparece na agenda.") : QStringLiteral(" reativado.")),
        AppNoticeType::success);
}

// Rebuilds the room options and the hint under the field. A room's colour comes from the first
// record with the same name; a missing or unreadable colour gives an invalid QColor, which stands
// for none.
void AppointmentFormDialog::refreshRooms()
{
    const AppointmentFormInputs& inputs = m_model->inputs();
    const std::optional<QString>& chosen = m_model->values().room;
    QList<AppSelectOption> rooms { { QVariant(), QStringLiteral("Sem sala") } };
    for (const QString& room : inputs.rooms) {
        AppSelectOption option { room, room };
        for (const QJsonObject& record : inputs.roomObjects)
            if (readText(record, u"name") == room) {
                option.color = tryParseHexColor(jsonIdAsString(record.value(u"color"))).value_or(QColor());
                break;
            }
        rooms.append(option);
    }
    // A stored room the clinic has since removed stays choosable, so an edit does not drop it.
    if (chosen && !inputs.rooms.contains(*chosen))
        rooms.append({ *chosen, *chosen });
    {
        // Blocked so that refilling the field is not reported to the model as a newly chosen room.
        // The inner scope lifts the block as soon as the field is filled.
        const QSignalBlocker blockRoom(m_room);
        m_room->setOptions(rooms);
        m_room->setValue(formVariant(chosen));
    }
    QLayout* hints = m_roomsHint->layout();
    // takeAt hands the item to the caller, and deleting a layout item does not delete its widget,
    // so both are deleted here. Without this each refresh would add another hint under the last.
    while (QLayoutItem* item = hints->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // An empty list has two explanations: this user has no access to the rooms, or none is
    // registered. The access case is tested first, because the other text would tell that user
    // something the form cannot know.
    if (inputs.rooms.isEmpty() && appointmentCatalogBlocked(readProvider(authProvider).user(), QStringLiteral("rooms")))
        hints->addWidget(formPermissionHint(roomsPermissionHint()));
    else if (inputs.rooms.isEmpty())
        hints->addWidget(formMutedLine(QStringLiteral("Nenhuma sala cadastrada. Cadastre em Configurações › Salas.")));
    m_roomsHint->setVisible(hints->count() > 0);
}

// Opens the dialog supplied by the hook and reads the rooms again once it is done, whether or not
// anything was changed there.
void AppointmentFormDialog::manageRooms()
{
    const auto& manage = readProvider(appointmentFormHooksProvider).manageRooms;
    if (!manage)
        return;
    whileAlive(this, manage(this), [this] {
        // A failed reading keeps the rooms the form offers.
        whileAlive(
            this, readProvider(roomApiProvider).getRooms(true),
            [this](JsonList rooms) {
                // The model goes first: the money panel is given inputs().rooms, the list of names
                // as the model holds it after the replacement.
                m_model->replaceRooms(rooms);
                m_money->replaceRooms(m_model->inputs().rooms, roomColorsByName(rooms));
            },
            [](std::exception_ptr) {});
    });
}

void AppointmentFormDialog::addWhenFields(FormFieldGrid* grid)
{
    const AppointmentFormValues& values = m_model->values();
    m_date = new QLineEdit(values.date.toString(u"dd/MM/yyyy"));
    m_date->setObjectName(QStringLiteral("appointmentDate"));
    // A 0 in the mask allows a digit without demanding one, so an incomplete date can stand in the
    // field. The validator below is what refuses it when the form is submitted.
    m_date->setInputMask(QStringLiteral("00/00/0000"));
    m_date->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    addAppointmentCalendar(m_date, [this] { readWhen(); });
    auto* dateFrame = new AppFieldFrame(QStringLiteral("Data"), m_date);
    // Checks the text and not the model, because readWhen leaves the model on its last valid date
    // while the text is wrong. The time field's validator does the same.
    dateFrame->setValidator([date = m_date]() -> std::optional<QString> {
        if (!AppMasks::parseDate(date->text()))
            return QStringLiteral("Informe uma data válida.");
        return std::nullopt;
    });
    m_time = new QLineEdit(values.time.toString(u"HH:mm"));
    m_time->setObjectName(QStringLiteral("appointmentTime"));
    // The kit's time mask refuses a digit no time can have ("29:12").
    installInputFormatter(m_time, AppMasks::newTime());
    m_time->setPlaceholderText(QStringLiteral("hh:mm"));
    addAppointmentClock(m_time, values.time, [this] { readWhen(); });
    auto* timeFrame = new AppFieldFrame(QStringLiteral("Horário"), m_time);
    timeFrame->setValidator(
        [time = m_time]() -> std::optional<QString> {
            if (!parseTimeOfDay(time->text()))
                return QStringLiteral("Informe um horário válido.");
            return std::nullopt;
        },
        true);
    connect(m_date, &QLineEdit::textEdited, this, &AppointmentFormDialog::readWhen);
    connect(m_time, &QLineEdit::textEdited, this, &AppointmentFormDialog::readWhen);

    // Entries without a code are left out, since the code is what goes into values.status.
    QList<AppSelectOption> statuses;
    for (const AgendaStatusOption& option : agendaStatusOptions())
        if (option.code)
            statuses.append({ .value = *option.code, .label = option.label, .color = QColor(option.color) });
    auto* status = new AppSelectField(QStringLiteral("Status"));
    status->setObjectName(QStringLiteral("appointmentStatus"));
    status->setOptions(statuses);
    status->setValue(values.status);
    connect(status, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_model->changeValues([&value](AppointmentFormValues& values) { values.status = value.toString(); });
    });
    grid->addFieldRow({ dateFrame, timeFrame });
    grid->addFullWidthField(status);
}

// Shared by the manage entries of the general and plan tabs; content is the page to show. Both
// lists are read again whichever page was open, and the model and the money panel receive the same
// pair so that what they offer stays in step.
void AppointmentFormDialog::manageCatalogue(QWidget* content)
{
    whileAlive(this, showAppManageDialog(this, content, 960, 680), [this] {
        // A failed reading keeps the lists the form has.
        whileAlive(
            this, fetchCatalogue(),
            [this](std::pair<JsonList, JsonList> catalogue) {
                m_model->replaceCatalogue(catalogue.first, catalogue.second);
                m_money->replaceCatalogue(catalogue.first, catalogue.second);
            },
            [](std::exception_ptr) {});
    });
}

void AppointmentFormDialog::addActivityFields(FormFieldGrid* grid)
{
    const ActivityCascade& cascade = m_model->cascade();
    // The hint needs both lists to be empty as well as a blocked catalogue. If either list has
    // entries, there is something to choose from and no reason to explain.
    if (cascade.categories().isEmpty() && cascade.procedures().isEmpty()
        && appointmentCatalogBlocked(readProvider(authProvider).user(), QStringLiteral("procedures")))
        grid->addFullWidthField(formPermissionHint(activitiesPermissionHint()));
    m_category = new AppSelectField(QStringLiteral("Categoria"));
    m_category->setObjectName(QStringLiteral("appointmentCategory"));
    m_subcategory = new AppSelectField(QStringLiteral("Subcategoria"));
    m_subcategory->setObjectName(QStringLiteral("appointmentSubcategory"));
    m_activity = new AppSelectField(QStringLiteral("Atividade"));
    m_activity->setObjectName(QStringLiteral("appointmentActivity"));
    // Each level sends a whole new pick in which the levels under it are unset: a category goes
    // without subcategory and activity, and a subcategory repeats the category but names no
    // activity.
    connect(m_category, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_model->pickActivity({ .typeId = formOptionalText(value) }); });
    connect(m_subcategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_model->pickActivity({ .typeId = m_model->choice().typeId, .viaId = formOptionalText(value) });
    });
    connect(m_activity, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The value is a procedure id or pendingCategoryValue, the entry for booking by category
        // alone. activityValuePick turns either into a pick, using the present choice.
        m_model->pickActivity(activityValuePick(m_model->cascade(), m_model->choice(), value.toString()));
        m_confirmationLine->load(m_model->choice());
    });
    const bool manage = mayManageCatalogue();
    m_category->setManage(AppSelectManage { [this] { manageCatalogue(createProcedureCategoriesManageContent()); },
        manage, QStringLiteral("Gerenciar categorias") });
    m_activity->setManage(AppSelectManage {
        [this] { manageCatalogue(createProceduresManageContent()); }, manage, QStringLiteral("Gerenciar atividades") });
    grid->addFieldRow({ m_category, m_subcategory, m_activity });
    m_offCatalogue = formMutedLine(QString());
    m_offCatalogue->setObjectName(QStringLiteral("appointmentOffCatalogue"));
    // Plain text, because refreshCascade puts the stored service name in this label and any markup
    // characters in it must appear as written.
    m_offCatalogue->setTextFormat(Qt::PlainText);
    m_offCatalogue->hide();
    grid->addFullWidthField(m_offCatalogue);
    m_confirmationLine = new ConfirmationLine;
    grid->addFullWidthField(m_confirmationLine);
    addPayerField(grid);

    const AppointmentFormValues& values = m_model->values();
    m_duration = formDigitsEdit(QStringLiteral("appointmentDuration"));
    m_duration->setText(values.durationText);
    // With a default of 30 this reads "Vazio = 30 min (padrão da agenda)".
    m_duration->setPlaceholderText(
        QStringLiteral("Vazio = %1 min (padrão da agenda)").arg(m_model->inputs().defaultDurationMinutes));
    auto* durationFrame = new AppFieldFrame(QStringLiteral("Duração em sala (min)"), m_duration);
    // Checks the model's text rather than the field's. setDurationText keeps the two level while
    // the user types.
    durationFrame->setValidator([this]() { return appointmentDurationError(m_model->values()); });
    m_professionalDuration = formDigitsEdit(QStringLiteral("appointmentProfessionalDuration"));
    m_professionalDuration->setText(values.professionalDurationText);
    m_professionalDuration->setPlaceholderText(QStringLiteral("Vazio = igual à sala"));
    auto* professionalFrame
        = new AppFieldFrame(QStringLiteral("Duração c/ profissional (min)"), m_professionalDuration);
    // textEdited rather than textChanged: refreshValues writes these fields with setText, and
    // textChanged would send that text straight back to the model.
    connect(m_duration, &QLineEdit::textEdited, m_model, &AppointmentFormModel::setDurationText);
    connect(
        m_professionalDuration, &QLineEdit::textEdited, m_model, &AppointmentFormModel::setProfessionalDurationText);
    // What each duration counts: the room's time, the professional's.
    for (const auto& [edit, mark] : { std::pair { m_duration, iconPixmap(u"timelapse", appColors().inkSoft, 18) },
             std::pair { m_professionalDuration, appIconPixmap(AppIconKind::person, appColors().inkSoft, 18) } }) {
        auto* lead = new QLabel;
        lead->setObjectName(QStringLiteral("durationMark"));
        lead->setPixmap(mark);
        new FieldAffix(edit, lead, FieldAffix::Side::start);
    }
    // The last argument tells bumpDuration which length to change: true for the room's, false for
    // the professional's.
    grid->addFieldRow({ durationStepper(durationFrame, m_duration, QStringLiteral("duração em sala"), true),
        durationStepper(professionalFrame, m_professionalDuration, QStringLiteral("duração c/ profissional"), false) });
}

void AppointmentFormDialog::addClosingFields(FormFieldGrid* grid)
{
    const AppointmentFormValues& values = m_model->values();
    m_telemedicine = new QCheckBox(QString::fromUtf8("Teleconsulta por vídeo"));
    m_telemedicine->setObjectName(QStringLiteral("appointmentTelemedicine"));
    m_telemedicine->setChecked(values.telemedicine);
    connect(m_telemedicine, &QCheckBox::toggled, this,
        [this](bool on) { m_model->changeValues([on](AppointmentFormValues& values) { values.telemedicine = on; }); });
    grid->addFullWidthField(appointmentTelemedicineRow(m_telemedicine));

    auto* notes = new QPlainTextEdit(values.notes);
    notes->setObjectName(QStringLiteral("appointmentNotes"));
    notes->setFixedHeight(72);
    // textChanged also reports changes made in code, but refreshValues leaves the notes alone, so
    // a model change does not come back through here.
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        m_model->changeValues([text = notes->toPlainText()](AppointmentFormValues& values) { values.notes = text; });
    });
    grid->addFullWidthField(new AppFieldFrame(QStringLiteral("Observações"), notes));
}

// The payer field is supplied by a hook. Without one the form has no such field and
// m_setPayerPatient stays empty, which choosePatient tests before calling it.
void AppointmentFormDialog::addPayerField(FormFieldGrid* grid)
{
    const AppointmentFormHooks& hooks = readProvider(appointmentFormHooksProvider);
    if (!hooks.payerField)
        return;
    const AppointmentFormValues& values = m_model->values();
    AppointmentPayerInputs inputs;
    inputs.patientId = values.patient ? jsonIdAsString(values.patient->value("id")) : std::nullopt;
    inputs.payer = { values.healthInsurerId, values.patientInsuranceCardId };
    // The callback is handed to the hook, which may keep it for longer than the model lives, hence
    // the QPointer. Insurer and card are written in one change, so no listener sees a new insurer
    // beside the old card.
    inputs.changed = [model = QPointer(m_model)](AppointmentPayer payer) {
        if (model)
            model->changeValues([&payer](AppointmentFormValues& changed) {
                changed.healthInsurerId = payer.insurerId;
                changed.patientInsuranceCardId = payer.cardId;
            });
    };
    const AppointmentPayerControl payer = hooks.payerField(std::move(inputs));
    m_setPayerPatient = payer.setPatient;
    if (payer.widget)
        grid->addFullWidthField(payer.widget);
}

void AppointmentFormDialog::addRecurrenceFields(FormFieldGrid* grid)
{
    // Repetition is offered for new appointments only. When editing, the preview, the chips and
    // the other controls here are not created; refreshBlock, refreshRecurrence and showOccurrences
    // test for that before they touch them.
    if (m_model->isEditing())
        return;
    const AppointmentFormValues& values = m_model->values();
    m_repeat = new QCheckBox(QStringLiteral("Repetir este agendamento"));
    m_repeat->setObjectName(QStringLiteral("appointmentRepeat"));
    m_repeat->setIcon(themedIcon(u"event_repeat", currentAccent().primary));
    QFont bold = m_repeat->font();
    bold.setBold(true);
    m_repeat->setFont(bold);
    m_recurrenceKind = new AppointmentChipRow({});
    m_recurrenceKind->setObjectName(QStringLiteral("appointmentRecurrenceKinds"));
    m_recurrenceKind->setChips(recurrenceKindChips());
    m_recurrenceCount = new QLineEdit(QString::number(values.recurrenceCount));
    m_recurrenceCount->setObjectName(QStringLiteral("appointmentRecurrenceCount"));
    m_recurrenceCount->setValidator(new QIntValidator(1, 24, m_recurrenceCount));
    m_recurrenceCount->setFixedWidth(80);
    // A generic lambda, so that each control below can pass its own edit. They go through
    // changeRecurrence because these settings shape the list of repetitions.
    const auto change = [this](auto edit) { m_model->changeRecurrence(edit); };
    // Ticking the box starts with weekly and unticking it stores none. A kind chosen before is not
    // remembered.
    connect(m_repeat, &QCheckBox::toggled, this, [change](bool on) {
        change(
            [on](AppointmentFormValues& v) { v.recurrence = on ? QStringLiteral("weekly") : QStringLiteral("none"); });
    });
    connect(m_recurrenceKind, &AppointmentChipRow::chipClicked, this,
        [change](const QString& kind) { change([kind](AppointmentFormValues& v) { v.recurrence = kind; }); });
    connect(m_recurrenceCount, &QLineEdit::textEdited, this, [change](const QString& text) {
        // The validator lets unfinished text stand, such as an empty field or a 0, so the range is
        // tested again here. Clearing a 10 to type 12 passes through an empty text and "1": the
        // empty text is ignored, and the stored count goes from 10 to 1 to 12.
        bool ok = false;
        const int count = text.toInt(&ok);
        if (ok && count >= 1 && count <= 24)
            change([count](AppointmentFormValues& v) { v.recurrenceCount = count; });
    });
    auto* amount = new QLineEdit(QString::number(values.recurrenceIntervalDays));
    amount->setObjectName(QStringLiteral("appointmentCustomInterval"));
    amount->setValidator(new QIntValidator(0, 999, amount));
    amount->setFixedWidth(72);
    auto* unit = new AppSelectField(QString());
    unit->setFixedWidth(150);
    unit->setObjectName(QStringLiteral("appointmentCustomUnit"));
    unit->setOptions(customUnitOptions());
    unit->setValue(values.customIntervalUnit);
    connect(amount, &QLineEdit::textEdited, this, [change](const QString& text) {
        // An emptied field does not convert to a number, so the last stored interval stays in
        // force while the user types a new one.
        bool ok = false;
        const int days = text.toInt(&ok);
        if (ok)
            change([days](AppointmentFormValues& v) { v.recurrenceIntervalDays = days; });
    });
    connect(unit, &AppSelectField::valueChanged, this, [change](const QVariant& value) {
        const QString chosen = value.isNull() ? QStringLiteral("day") : value.toString();
        change([chosen](AppointmentFormValues& v) { v.customIntervalUnit = chosen; });
    });
    // The repetition settings sit together in one tinted, bordered panel.
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("appointmentRecurrencePanel"));
    const QColor primary = currentAccent().primary;
    // HexArgb writes the colours with their alpha; the plain name() would drop it and leave a
    // solid accent colour. The selector by object name keeps the border and background off the
    // widgets inside the panel.
    panel->setStyleSheet(
        QStringLiteral("#appointmentRecurrencePanel { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }")
            .arg(withOpacity(primary, 0.05).name(QColor::HexArgb), withOpacity(primary, 0.3).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    column->addWidget(m_repeat);
    column->addWidget(m_recurrenceKind);
    m_customRow = new QWidget(panel);
    auto* customLayout = new QHBoxLayout(m_customRow);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addWidget(new QLabel(QStringLiteral("Repetir a cada"), m_customRow));
    customLayout->addWidget(amount);
    customLayout->addWidget(unit);
    customLayout->addStretch(1);
    column->addWidget(m_customRow);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Quantidade de agendamentos"), panel));
    countRow->addWidget(m_recurrenceCount);
    countRow->addStretch(1);
    column->addLayout(countRow);
    column->addWidget(buildWeekdayChips());
    m_repeatingServices = new AppointmentChipRow(QStringLiteral("Quais atividades se repetem?"));
    m_repeatingServices->setObjectName(QStringLiteral("appointmentRepeatingServices"));
    // The chips show what repeats, while the model stores what does not, so the click is turned
    // into a new list of exclusions. refreshBlock then sets the checks again from that list.
    connect(m_repeatingServices, &AppointmentChipRow::chipClicked, this, [this](const QString& label, bool repeats) {
        const QStringList excluded = toggledRepeatingService(
            m_model->values().recurrenceExcludedServices, m_repeatingServices->labels(), label, repeats);
        m_model->changeValues([&excluded](AppointmentFormValues& v) { v.recurrenceExcludedServices = excluded; });
        refreshBlock();
    });
    column->addWidget(m_repeatingServices);
    m_preview = new RecurrencePreview;
    column->addWidget(m_preview);
    grid->addFullWidthField(panel);
    // The index is a position in m_model->occurrences(). The two coroutines below look it up again
    // when they start, and leave if the list has become too short for it.
    connect(m_preview, &RecurrencePreview::removeClicked, m_model, &AppointmentFormModel::removeOccurrence);
    connect(m_preview, &RecurrencePreview::editClicked, this, [this](int index) { editOccurrence(index); });
    connect(m_preview, &RecurrencePreview::statusClicked, this, [this](int index) { resolveOccurrence(index); });
}

// Weekdays run from 1 for Monday to 7 for Sunday, as in QDate::dayOfWeek, while names and
// m_weekdays are indexed from 0: "Qua" is weekday 3 at index 2. refreshRecurrence relies on the
// same shift when it checks the chips.
QWidget* AppointmentFormDialog::buildWeekdayChips()
{
    auto* row = new QWidget;
    // The days wrap on a narrow window rather than squeeze their names.
    auto* layout = new FlowLayout(row, 8, 8);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Dia da semana"), row));
    const QStringList names { QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"),
        QStringLiteral("Qui"), QStringLiteral("Sex"), QStringLiteral("Sáb"), QStringLiteral("Dom") };
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto* chip = makeOutlinedButton(names.at(weekday - 1), row);
        // A checkable button toggles itself when clicked. refreshRecurrence afterwards sets each
        // chip from the one weekday in the model, which leaves at most one checked.
        chip->setCheckable(true);
        chip->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; padding: 0 10px; }"
                                           "QPushButton:checked { font-weight: bold; border: 2px solid %1; }")
                                .arg(appColors().sage600.name()));
        m_weekdays.append(chip);
        layout->addWidget(chip);
        connect(chip, &QPushButton::clicked, this, [this, weekday] {
            // Choosing the chosen day again lets the repetitions keep the first date's weekday.
            m_model->changeRecurrence([weekday](AppointmentFormValues& v) {
                // With 3 stored, a click on 3 clears it and a click on 5 stores 5. An empty
                // optional equals no weekday, so with nothing stored a click stores its own day.
                v.recurrenceTargetWeekday
                    = v.recurrenceTargetWeekday == weekday ? std::nullopt : std::optional<int>(weekday);
            });
        });
    }
    return row;
}

// Adds the step buttons to edit and returns frame unchanged, so that the call can stand inside
// addFieldRow. bumpDuration works out the new length and returns the text to show; because setText
// does not emit textEdited, that text is not sent to the model a second time.
QWidget* AppointmentFormDialog::durationStepper(QWidget* frame, QLineEdit* edit, const QString& name, bool room)
{
    addMinuteSteps(edit, name, [this, edit, room](int step) { edit->setText(m_model->bumpDuration(room, step)); });
    return frame;
}

// Redraws the three linked selects and the off-catalogue line from the model's choice. The
// blockers last until the method ends, because a refill taken for a pick could clear the levels
// under it.
void AppointmentFormDialog::refreshCascade()
{
    const ActivityCascade& cascade = m_model->cascade();
    const ActivityChoice& choice = m_model->choice();
    const QSignalBlocker blockCategory(m_category);
    const QSignalBlocker blockSubcategory(m_subcategory);
    const QSignalBlocker blockActivity(m_activity);
    m_category->setOptions(formOptionsOf(cascade.categories(), QStringLiteral("Todas as categorias")));
    m_category->setValue(formVariant(choice.typeId));

    const JsonList children = cascade.subcategories(choice.typeId);
    m_subcategory->setOptions(formOptionsOf(children, QStringLiteral("Todas as subcategorias")));
    m_subcategory->setValue(formVariant(choice.viaId));
    m_subcategory->setVisible(!children.isEmpty());

    // Narrowed in two steps: first the procedures for the chosen professional, with the id of the
    // current one passed along, then those under the chosen category and subcategory.
    const JsonList offered = cascade.filtered(
        cascade.proceduresFor(m_model->inputs().members, m_model->values().professionalUserId, choice.procedureId),
        choice.typeId, choice.viaId);
    QList<AppSelectOption> activities;
    // Booking by category alone needs a category, so this entry is offered only once one is
    // chosen.
    if (choice.typeId)
        activities.append({ pendingCategoryValue, QStringLiteral("A definir \u2014 agendar só pela categoria") });
    // Records whether the chosen activity is among those offered. If it is not, the field is set
    // to no value further down, since no option could give that id a label; the model's choice
    // itself is left as it is.
    bool listed = false;
    for (const QJsonObject& procedure : offered) {
        const QString id = jsonIdAsString(procedure.value("id")).value_or(QString());
        listed = listed || id == choice.procedureId;
        activities.append({ id, procedureLabel(procedure) });
    }
    m_activity->setOptions(activities);
    // Three cases: there are activities to choose from, there are none even without a category, or
    // there are none under the chosen category or subcategory.
    m_activity->setPlaceholder(!offered.isEmpty() ? QStringLiteral("Selecione o serviço")
            : !choice.typeId                      ? QStringLiteral("Nenhuma atividade cadastrada")
                                                  : QStringLiteral("Nenhuma atividade nesta ")
                + (choice.viaId ? QStringLiteral("subcategoria") : QStringLiteral("categoria")));
    m_activity->setValue(choice.pendingCategoryId ? QVariant(pendingCategoryValue)
            : listed                              ? formVariant(choice.procedureId)
                                                  : QVariant());
    // An edited appointment whose activity the catalogue no longer has still says what it was.
    const QString service = m_model->values().service.trimmed();
    // All four conditions must hold. A new appointment has no earlier activity, a chosen procedure
    // or a category-only booking is shown by the select itself, and an empty service name leaves
    // nothing to say.
    const bool offCatalogue
        = m_model->isEditing() && !choice.procedureId && !choice.pendingCategoryId && !service.isEmpty();
    if (m_offCatalogue) {
        m_offCatalogue->setText(QStringLiteral("Atividade atual: ") + service + QStringLiteral(" (fora do catálogo)"));
        m_offCatalogue->setVisible(offCatalogue);
    }
}

// Writes back fields the model can change without the user typing in them. Date and time are left
// out, since rewriting them from the model's last valid pair would undo a half-typed entry; status
// and notes are not rewritten either.
void AppointmentFormDialog::refreshValues()
{
    const AppointmentFormValues& values = m_model->values();
    m_duration->setText(values.durationText);
    m_professionalDuration->setText(values.professionalDurationText);
    const QSignalBlocker blockTelemedicine(m_telemedicine);
    m_telemedicine->setChecked(values.telemedicine);
    m_professional->setValue(values.professionalName);
    // A room without an option, for instance one removed from the clinic's list, cannot simply be
    // selected. refreshRooms rebuilds the options with it included.
    if (values.room && indexOfOptionValue(m_room->options(), *values.room) < 0)
        refreshRooms();
    else
        m_room->setValue(formVariant(values.room));
    m_roomSuggestion->refresh();
}

// Passes date and time on together, and only if both are valid. While either is half typed the
// model keeps its last valid pair, so no slot is looked up for an unfinished entry, and the field
// validators hold back a submit in the meantime.
void AppointmentFormDialog::readWhen()
{
    const std::optional<QDate> date = AppMasks::parseDate(m_date->text());
    const std::optional<QTime> time = parseTimeOfDay(m_time->text());
    if (date && time)
        m_model->setWhen(*date, *time);
}

QWidget* AppointmentFormDialog::buildPendingPlanHint()
{
    m_pendingPlanHint = new QWidget;
    m_pendingPlanHint->setObjectName(QStringLiteral("pendingPlanHint"));
    auto* layout = new QHBoxLayout(m_pendingPlanHint);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(m_pendingPlanHint);
    icon->setObjectName(QStringLiteral("pendingPlanHintIcon"));
    icon->setPixmap(appIconPixmap(AppIconKind::assignment, appColors().gold600, 16));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(m_pendingPlanHint);
    // refreshPendingPlanHint finds the label by this name, so the two have to change together.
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

// Runs while the form is being built, on each redraw of the plan tab and when the link changes.
// The hint needs at least one unscheduled session and no linked plan: with two sessions open it
// shows, and linking a plan hides it again. It returns early as long as the hint or the plan tab
// does not exist.
void AppointmentFormDialog::refreshPendingPlanHint()
{
    if (!m_pendingPlanHint || !m_planTab)
        return;
    const int sessions = unscheduledPlanSessions(m_planTab->coverage().plans);
    const bool shown = sessions >= 1 && !m_model->values().planId;
    if (shown)
        m_pendingPlanHint->findChild<QLabel*>(QStringLiteral("pending_plan_hint"))
            ->setText(pendingPlanHintText(sessions));
    m_pendingPlanHint->setVisible(shown);
    m_money->section()->refreshPlanHints();
}

// Needs m_planTab, so buildFrame calls it after buildPlanTab. The dialog keeps no record of which
// plan is shown: on each redraw follow asks the plan tab for the plan being scheduled and then
// fills the panel, or withdraws it when there is none.
void AppointmentFormDialog::buildSchedulePanel()
{
    auto* panel = new PlanSchedulePanel;
    setSidePanel(panel);
    connect(panel, &PlanSchedulePanel::closeRequested, m_planTab, &PlanTab::closeSchedule);
    const auto follow = [this, panel] {
        const std::optional<QJsonObject> plan = m_planTab->schedulePlan();
        if (plan)
            panel->showPlan(*plan, readProvider(clinicClockProvider));
        setSidePanelWanted(plan.has_value());
    };
    connect(m_planTab, &PlanTab::redrawn, this, follow);
    connect(this, &AppFormDialog::wideWindowChanged, m_planTab, &PlanTab::setWideWindow);
    // wideWindowChanged tells of later changes, so the width at opening is passed by hand.
    m_planTab->setWideWindow(opensOverWideWindow());
}

// Redraws what depends on the set of activities in the visit: the line describing the whole block
// and the chips that choose which activities repeat. With no further activities the line is
// hidden, as there is only the main one to describe.
void AppointmentFormDialog::refreshBlock()
{
    const AppointmentFormValues& values = m_model->values();
    const QList<AdditionalService>& rows = m_money->state().additional;
    if (m_blockLine) {
        m_blockLine->setVisible(!rows.isEmpty());
        if (!rows.isEmpty())
            m_blockLine->setText(appointmentBlockLine(appointmentStart(values), m_model->effectiveDuration(), rows));
    }
    if (!m_repeatingServices)
        return;
    const QStringList labels = appointmentBlockLabels(values.service, rows);
    m_repeatingServices->setVisible(m_repeat->isChecked() && appointmentBlockHasActivity(rows));
    // The chips are rebuilt only when the labels differ. A click on a chip ends up here too, and
    // it must not replace the row that is still reporting it.
    if (labels != m_repeatingServices->labels()) {
        QList<AppointmentChipRow::Chip> chips;
        for (const QString& label : labels)
            chips.append({ label, label });
        m_repeatingServices->setChips(chips);
    }
    // Derived from the exclusions, so an activity added later repeats until the user excludes it.
    // With A and B listed and B excluded, A alone is checked; adding C gives A and C.
    QStringList repeating;
    for (const QString& label : labels)
        if (!values.recurrenceExcludedServices.contains(label))
            repeating.append(label);
    m_repeatingServices->setChecked(repeating);
}

// The schedule is offered only if there is a hook to open it and the professional has a user id.
// openProfessionalSchedule tests the same two things, so the banner does not offer a button that
// would do nothing.
void AppointmentFormDialog::showAvailability()
{
    m_banner->setScheduleOffered(readProvider(appointmentFormHooksProvider).openProfessionalSchedule
        && m_model->values().professionalUserId.has_value());
    m_banner->setRoomColors(roomColorsByName(m_model->inputs().roomObjects));
    m_banner->showState(m_model->availability(), m_model->values().room, m_model->swapRooms());
}

// m_preview is missing when an appointment is edited, and here it stands for the whole set of
// repetition controls. Without repetition the kinds are hidden, while the count stays in sight but
// disabled.
void AppointmentFormDialog::refreshRecurrence()
{
    if (!m_preview)
        return;
    const AppointmentFormValues& values = m_model->values();
    const bool repeats = values.recurrence != u"none";
    m_recurrenceKind->setVisible(repeats);
    m_recurrenceKind->setChecked({ values.recurrence });
    m_recurrenceCount->setEnabled(repeats);
    m_customRow->setVisible(values.recurrence == u"custom");
    for (int i = 0; i < m_weekdays.size(); ++i)
        m_weekdays.at(i)->setChecked(values.recurrenceTargetWeekday == i + 1);
    refreshBlock();
    showOccurrences();
}

// Redraws the preview alone, after a change to the repetition settings, to the length of the visit
// or to the verdicts. It passes the length of the whole block, so each repetition is shown at the
// length it will be booked with.
void AppointmentFormDialog::showOccurrences()
{
    if (!m_preview)
        return;
    const bool repeats = m_model->values().recurrence != u"none";
    m_preview->setVisible(repeats);
    if (repeats)
        m_preview->showOccurrences(m_model->occurrences(),
            appointmentBookedBlockMinutes(m_model->effectiveDuration(), m_money->state().additional),
            m_model->checks().occurrenceVerdicts());
}

// Asks for a day, then for a time, and moves one repetition; leaving either picker without an
// answer keeps it where it was. The start is copied before the first await, because the model's
// list may change while a picker is open.
QCoro::Task<> AppointmentFormDialog::editOccurrence(int index)
{
    QPointer<AppointmentFormDialog> self(this);
    const QList<QDateTime> starts = m_model->occurrences();
    if (index >= starts.size())
        co_return;
    const QDateTime current = starts.at(index);
    const QDate today = readProvider(clinicClockProvider).today();
    auto dateTask = showAppDatePicker(this, today.addDays(-365), current.date(), today.addDays(730));
    const std::optional<QDate> date = co_await std::move(dateTask);
    // Tested after each await: the dialog may have been destroyed under the picker, and the lines
    // that follow use this again.
    if (!self || !date)
        co_return;
    auto timeTask = showAppTimePicker(this, current.time());
    const std::optional<QTime> time = co_await std::move(timeTask);
    if (!self || !time)
        co_return;
    // Built from the hour and minute alone, so the moved start has no seconds.
    self->m_model->moveOccurrence(index, QDateTime(*date, QTime(time->hour(), time->minute())));
}

// Opens the slot picker on the form's present professional, room and block length. The references
// into the model are used only before the await and no member is touched after it, so the test for
// a destroyed dialog is left to the two callers.
QCoro::Task<std::optional<OccurrenceSlotChoice>> AppointmentFormDialog::pickSlot(QDateTime start)
{
    const AppointmentFormInputs& inputs = m_model->inputs();
    const AppointmentFormValues& values = m_model->values();
    // Each occurrence repeats the whole block, further activities included.
    OccurrenceSlotPickerInputs picker { .initial = start,
        .durationMinutes = appointmentBookedBlockMinutes(m_model->effectiveDuration(), m_money->state().additional),
        .members = inputs.members,
        .extraProfessionalNames = inputs.extraProfessionalNames,
        .professionalName = values.professionalName,
        .room = values.room,
        .rooms = inputs.rooms,
        .roomObjects = inputs.roomObjects };
    auto task = OccurrenceSlotPickerDialog::show(this, std::move(picker));
    std::optional<OccurrenceSlotChoice> choice = co_await std::move(task);
    co_return choice;
}

// Only the start belongs to the one repetition. Professional and room are held once for the whole
// form, so taking them from the chosen slot changes them for the main appointment and the other
// repetitions as well.
QCoro::Task<> AppointmentFormDialog::resolveOccurrence(int index)
{
    QPointer<AppointmentFormDialog> self(this);
    const QList<QDateTime> starts = m_model->occurrences();
    if (index >= starts.size())
        co_return;
    auto task = pickSlot(starts.at(index));
    const std::optional<OccurrenceSlotChoice> choice = co_await std::move(task);
    if (!self || !choice)
        co_return;
    self->m_model->moveOccurrence(index, choice->start);
    self->takeSlotActor(*choice);
}

// The model answers whether it took anything over; if not, no notice appears. The name is read
// back from the model after the change, and the room is added only if the choice has one, as in
// "... · Sala 2.".
void AppointmentFormDialog::takeSlotActor(const OccurrenceSlotChoice& choice)
{
    if (!m_model->takeSlotActor(choice.professionalName, choice.room))
        return;
    AppNotice::show(this,
        QStringLiteral("Agendamento ajustado para ")
            + professionalDisplayName(m_model->inputs().members, m_model->values().professionalName)
            + (choice.room ? QStringLiteral(" \u00B7 ") + *choice.room : QString()) + QStringLiteral("."),
        AppNoticeType::info);
}

QCoro::Task<> AppointmentFormDialog::resolveMainSlot()
{
    QPointer<AppointmentFormDialog> self(this);
    auto task = pickSlot(appointmentStart(m_model->values()));
    const std::optional<OccurrenceSlotChoice> choice = co_await std::move(task);
    if (!self || !choice)
        co_return;
    self->takeSlotActor(*choice);
    // Filling the fields in code does not reach the model by itself. Both are set before the
    // single call to readWhen, so the model receives the new date and time as a pair and not the
    // new date with the old time.
    self->m_date->setText(choice->start.date().toString(u"dd/MM/yyyy"));
    setMaskedText(self->m_time, choice->start.time().toString(u"HH:mm"));
    self->readWhen();
}

// Collects the appointment from the model, the plan tab and the money panel, then adds which
// activities repeat. It has to be complete on each call, because payload() compares two of its
// results and a key missing from one would count as a difference.
QJsonObject AppointmentFormDialog::fullPayload() const
{
    QJsonObject payload = m_model->basePayload();
    insertPlanLinkPayload(payload, m_planTab->link());
    m_money->insertPayloadKeys(payload);
    insertRecurrenceServices(payload, m_model->values(), m_money->state().additional);
    return payload;
}

QJsonObject AppointmentFormDialog::payload() const
{
    const QJsonObject full = fullPayload();
    if (!m_model->isEditing())
        return full;
    // The service takes a partial update: what the user left alone is not written again in the form's own
    // shape (an instant as the form writes it, an empty note as none). A moved slot goes whole, so the
    // agenda's check before the save and the service see the time with its professional and room.
    QJsonObject changed = changedEntries(m_openedPayload, full);
    static const QStringList slotKeys { QStringLiteral("starts_at"), QStringLiteral("ends_at"),
        QStringLiteral("professional_name"), QStringLiteral("professional_user_id"), QStringLiteral("room") };
    // Example: a change to the notes alone touches no slot key, so none is added. A change to the
    // room alone sets moved, and the start, the end and the professional join it with their
    // current values. A slot key that full does not hold is skipped.
    const bool moved = std::any_of(
        slotKeys.cbegin(), slotKeys.cend(), [&changed](const QString& key) { return changed.contains(key); });
    for (const QString& key : slotKeys) {
        if (moved && full.contains(key))
            changed.insert(key, full.value(key));
    }
    return changed;
}

// Each check ends the attempt: a save already running, an invalid field, no patient, a missing
// professional or service. Only then does the slot count: with nothing to confirm, or a free
// verdict, the payload goes straight to finish; any other verdict is put to the user first.
void AppointmentFormDialog::submit()
{
    if (m_saveAction->isSaving())
        return;
    // Validates the general tab, whichever tab is open. When submit is pressed on the financial
    // tab the failing field is out of sight, hence the switch.
    if (!validateAndScrollToFirstError(m_pages->widget(0))) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    const AppointmentFormValues& values = m_model->values();
    if (!values.patient) {
        AppNotice::show(this, QStringLiteral("Selecione o paciente"), AppNoticeType::info);
        return;
    }
    if (const std::optional<QString> missing
        = appointmentMissingFieldsMessage(values.professionalName, values.service)) {
        AppNotice::show(this, *missing, AppNoticeType::info);
        return;
    }
    // A slot whose check is still running or failed is never booked as if it were free.
    const std::optional<AvailabilityVerdict> verdict = m_model->verdictToConfirm();
    if (!verdict || verdict->isFree()) {
        finish(payload());
        return;
    }
    confirmAndFinish(*verdict);
}

// Puts the slot's problems to the user and books only on a yes. verdict is taken by value so that
// it outlives the await and can be added to the payload afterwards.
QCoro::Task<> AppointmentFormDialog::confirmAndFinish(AvailabilityVerdict verdict)
{
    QPointer<AppointmentFormDialog> self(this);
    // The slot as it stood when the question was put. If the form moves from 10:00 to 11:00 while
    // the question is open, the two queries differ and the answer is dropped without booking.
    const AvailabilityQuery asked = m_model->currentQuery();
    SlotQuestion asking = *slotQuestion(verdict);
    const AppointmentFormValues& values = m_model->values();
    if (const std::optional<QString> hint
        = roomSharingHint(values.room, values.professionalName, verdict.conflicts, m_model->inputs().roomObjects)) {
        // Under the list of problems, above the closing note.
        asking.hint = *hint;
    }
    auto question = askSlotQuestion(this, std::move(asking));
    const bool confirmed = co_await std::move(question);
    // What was confirmed must still be about the slot being booked.
    if (!self || !confirmed || asked != self->m_model->currentQuery())
        co_return;
    // The payload is built after the answer, from the form as it now stands and not from a copy
    // made before the question.
    self->finish(withAcceptedVerdict(self->payload(), verdict));
}

// The last step of both routes out of submit. The money panel can hold the save back, and then
// nothing is sent and the dialog stays open. Without a save function the dialog closes with the
// payload and leaves storing it to the caller; otherwise SaveAction runs the function and is given
// the same payload as the result.
void AppointmentFormDialog::finish(const QJsonObject& payload)
{
    if (m_money->holdSaveForPlanSupplies())
        return;
    if (!m_save) {
        closeWith(QVariant(payload));
        return;
    }
    m_saveAction->run([save = m_save, payload] { return save(payload); }, QVariant(payload));
}

// Gives the payload, or nullopt when the dialog ended without one. An empty save stays empty
// inside the dialog, so finish closes with the payload and the caller has to store it.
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
    // With a save function there are three outcomes: it already ran inside the dialog, the answer
    // came without it and it runs below, or plan_scheduled is set and it is skipped. An exception
    // from the call below goes to the caller of show.
    const QJsonObject payload = answer->toJsonObject();
    // A whole plan scheduled from the Plano tab was saved there; nothing is left to send.
    if (save && !*saveRan && !payload.value(u"plan_scheduled").toBool()) {
        auto saving = save(payload);
        co_await std::move(saving);
    }
    co_return payload;
}

// Hands the panel two kinds of input. The lists and the edited appointment are given once, so
// later changes have to be pushed with replaceCatalogue and replaceRooms; the callbacks read the
// model when they are called and need no push.
void AppointmentFormDialog::makeMoneyPanel()
{
    const AppointmentFormModel& model = *m_model;
    const AppointmentFormInputs& inputs = model.inputs();
    AppointmentMoneyContext context { .procedures = inputs.procedures,
        .categories = inputs.procedureCategories,
        .members = inputs.members,
        .rooms = inputs.rooms,
        .roomColors = roomColorsByName(inputs.roomObjects),
        .usualRoom =
            [&model](const QString& name, const std::optional<QString>& userId) {
                return appointmentFormRoomFor(
                    model.inputs().defaultRoomByProfessional, model.inputs().roomObjects, name, userId);
            },
        .mainProfessional = [&model] { return model.values().professionalName; },
        .mainRoom = [&model] { return model.values().room; },
        .mainService = [&model] { return model.values().service; },
        .mainProcedureId = [&model] { return model.choice().procedureId; },
        .planId = [&model] { return model.values().planId; },
        .planTitle = [this] { return m_planTab ? m_planTab->linkedPlanTitle() : std::nullopt; },
        .editing = model.values().editing,
        .repeats = [&model] { return model.values().recurrence != u"none"; },
        .hasPendingPlanSession =
            [this] {
                // The null test comes first because this panel is built before the plan tab; until
                // the tab exists there is no pending session to report.
                return m_planTab && std::ranges::any_of(m_planTab->coverage().plans, [](const QJsonObject& plan) {
                    return !pendingItemsOf(plan).isEmpty();
                });
            },
        .defaultMinutes = inputs.defaultDurationMinutes };
    m_money = new AppointmentMoneyPanel(std::move(context), this);
    m_money->setObjectName(QStringLiteral("appointmentMoney"));
}

} // namespace oravela

#include "moc_appointment_form_dialog.cpp"
