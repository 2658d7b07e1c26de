/*
 * Shows one appointment in a dialog and returns the action chosen there, if there was one. The
 * view is drawn from m_current and from the patient and history loaded beside it; when those
 * answers land they are stored and redraw() draws from them again. Pages after the first are
 * filled by tabPage() when opened. Code that waits checks that the dialog still exists and, before
 * writing to m_current, that it still shows the same appointment. choose() and reject() both call
 * flushNotes() before closing, so that typed notes are still sent.
 */
#include "features/appointment_detail/appointment_detail_dialog.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/appointments/appointment_composition_rules.h"
#include "domain/appointments/appointment_detail_rules.h"
#include "features/appointment_detail/appointment_financial_slot.h"
#include "features/appointment_detail/appointment_prescriptions_slot.h"
#include "features/appointment_detail/models/detail_overdue_count.h"
#include "features/appointment_detail/widgets/appointment_plans_summary.h"
#include "features/appointment_detail/widgets/confirmation_link_controls.h"
#include "features/appointment_detail/widgets/detail_actions_bar.h"
#include "features/appointment_detail/widgets/detail_general_tab.h"
#include "features/appointment_detail/widgets/detail_header.h"
#include "features/appointment_detail/widgets/detail_history_panel.h"
#include "features/clinical_media/patient_exams_panel.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patient_record/patient_forms_panel.h"
#include "features/patients/patient_form_dialog.h"
#include "features/stock/composition_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariantMap>

namespace oravela {

namespace {

// Names what a page shows, not where it stands. Positions are looked up through m_tabKinds,
// because they shift: index 2 is the financial page when that tab is offered and the signatures
// page when it is not.
enum DetailTab {
    detailGeneral,
    detailPlans,
    detailForms,
    detailSignatures,
    detailPrescriptions,
    detailExams,
    detailFinancial
};

AppointmentApi& detailApi() { return readProvider(appointmentApiProvider); }

// The appointment's supplies after an edit, removed materials at 0.
QJsonObject detailCompositionBody(const JsonList& edited, const JsonList& current)
{
    QJsonArray supplies;
    for (const QJsonObject& row : normalizeComposition(edited, current))
        supplies.append(row);
    return QJsonObject { { "supplies", supplies } };
}

// An unchanged edit sends nothing.
QCoro::Task<> saveDetailComposition(QString id, JsonList current, JsonList edited)
{
    if (!compositionDiffers(edited, current))
        co_return;
    // The coroutine took its arguments by value, so the id and both lists stay valid while the
    // request is under way, whatever happens to the caller.
    const QJsonObject body = detailCompositionBody(edited, current);
    co_await detailApi().updateAppointment(id, body);
}

QString detailNotesOf(const QJsonObject& appointment) { return readText(appointment, u"notes"); }

// Emptied notes go out as null rather than as an empty string.
QJsonValue detailNotesBody(const QString& text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Deliberately a plain function that returns the task: the guard ends on return, so the keys apply
// while updateAppointment() is started and not during the wait. With a co_await in here the guard
// would stay alive across the suspension, and the reference parameters could dangle.
QCoro::Task<QJsonObject> detailSendNotes(const WriteAction& writes, const QString& id, const QString& text)
{
    const WriteActionGuard keys(writes);
    return detailApi().updateAppointment(id, QJsonObject { { "notes", detailNotesBody(text) } });
}

// A refused save says so; one whose answer was lost says it may be stored, as a warning.
void detailTellNotesFailure(QWidget* host, std::exception_ptr error)
{
    if (isOutcomeUnknown(error))
        AppNotice::warning(host, unconfirmedSaveText(error));
    else
        AppNotice::error(host, QString::fromUtf8("Não foi possível salvar as observações."));
}

// Notes typed into a detail that is closing: the request outlives the dialog, and the screen under it
// (while it exists) says how it went. It goes under the dialog's keys: it may repeat a save whose answer
// was lost.
QCoro::Task<> detailSaveNotesAfterClose(QPointer<QWidget> noticeHost, WriteAction writes, QString id, QString text)
{
    // Nobody awaits this task, so no failure may leave it: each one ends as a notice, or silently
    // when the screen below is gone too. `writes` is a copy because the dialog that owned the keys
    // may already be deleted.
    try {
        auto update = detailSendNotes(writes, id, text);
        co_await std::move(update);
        if (noticeHost)
            AppNotice::show(noticeHost, QString::fromUtf8("Observações salvas."));
    } catch (...) {
        if (noticeHost)
            detailTellNotesFailure(noticeHost, std::current_exception());
    }
}

// A phone or e-mail of the loaded patient; none while the patient is unknown or the field is blank.
std::optional<QString> detailContact(const std::optional<QJsonObject>& patient, QStringView key)
{
    // An unknown patient is read as an empty object, so it ends in the same empty text as a blank
    // field. Trimming makes a field holding only spaces count as blank.
    const QString value = readText(patient.value_or(QJsonObject()), key).trimmed();
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

QLabel* detailMuted(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("appointmentDetailNoPatient"));
    label->setProperty("textRole", QStringLiteral("muted"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The small count beside "Financeiro", in the theme's error colour.
QLabel* detailOverdueBadge(int count)
{
    auto* badge = new QLabel(QString::number(count));
    badge->setObjectName(QStringLiteral("appointmentDetailOverdueBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(18);
    badge->setFixedHeight(18);
    // The radius is half the fixed height of 18, which rounds the ends fully. With the minimum
    // width also 18, a narrow number sits in a circle and a longer one widens it into a pill.
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 9px; padding: 0 5px;"
                                        " font-size: 11px; font-weight: 600; }")
                             .arg(appColors().danger.name()));
    return badge;
}

// Reads back the map that choose() passed to closeWith(), where the action travels as an int. An
// answer without "action" is no choice.
std::optional<AppointmentDetailChoice> detailChoiceFrom(const QVariant& answer)
{
    const QVariantMap map = answer.toMap();
    if (!map.contains(QStringLiteral("action")))
        return std::nullopt;
    return AppointmentDetailChoice { AppointmentDetailAction(map.value(QStringLiteral("action")).toInt()),
        map.value(QStringLiteral("appointment")).toJsonObject() };
}

} // namespace

AppointmentDetailDialog::AppointmentDetailDialog(
    QWidget* context, QJsonObject appointment, AppointmentDetailOptions options)
    : AppDialog(dialogParentFor(context))
    , m_context(context)
    , m_options(std::move(options))
    , m_current(std::move(appointment))
{
    setObjectName(QStringLiteral("appointmentDetailDialog"));
    setWindowTitle(QStringLiteral("Agendamento"));
    // Comes before the loaders: they and redraw() use the widgets made here, and
    // loadOverdueCount() looks in m_tabKinds, which buildTabs() fills.
    build();
    if (jsonIdAsString(m_current.value(u"patient_id"))) {
        loadPatient();
        loadHistory();
        loadOverdueCount();
    } else {
        // An empty list rather than an unset one: without a patient there is no history to wait
        // for, while unset means it has not been read.
        m_history = JsonList {};
    }
    loadFresh();
    // The session tells of every re-read and operation; of what is shown only the link hangs on the rights,
    // and redrawing the rest would take the bar and the status menu from under the user.
    connect(&readProvider(authProvider), &Notifier::changed, this, [this] { m_link->setVisible(linkAllowed()); });
    // Draws the record as it was handed in, so the dialog has content before the loaders answer.
    redraw();
}

// Empty when the record has no usable id. loadFresh(), saveNotes(), flushNotes(), discardDraft()
// and openComposition() stop on that, since they would have nothing to address.
QString AppointmentDetailDialog::currentId() const
{
    return jsonIdAsString(m_current.value(u"id")).value_or(QString());
}

void AppointmentDetailDialog::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new DetailHeader(main);
    // reject is virtual, so this connection runs the override below, which sends unsaved notes
    // first. The bar's close request takes the same way.
    connect(m_header, &DetailHeader::closeRequested, this, &QDialog::reject);
    // A status with no matching action is ignored. One that has an action closes the dialog
    // through choose(), and the change itself is left to the caller that receives the choice.
    connect(m_header, &DetailHeader::statusPicked, this, [this](const QString& status) {
        if (const std::optional<AppointmentDetailAction> action = detailActionForStatus(status))
            choose(*action);
    });
    connect(m_header, &DetailHeader::recordRequested, this, [this] {
        leaveFor(QStringLiteral("/pacientes/") + readText(m_current, u"patient_id")
            + QStringLiteral("/prontuario?tab=evolucao"));
    });
    connect(m_header, &DetailHeader::patientFormRequested, this, [this] { openPatientForm(); });
    column->addWidget(m_header);
    column->addWidget(new DividerLine(main));
    column->addWidget(buildTabs(main), 1);
    column->addWidget(new DividerLine(main));
    m_link = new ConfirmationLinkControls(main);
    connect(m_link, &ConfirmationLinkControls::copyRequested, this, [this] { copyConfirmationLink(); });
    column->addWidget(m_link);
    m_actions = new DetailActionsBar(main);
    connect(m_actions, &DetailActionsBar::actionChosen, this, &AppointmentDetailDialog::choose);
    connect(m_actions, &DetailActionsBar::closeRequested, this, &QDialog::reject);
    connect(m_actions, &DetailActionsBar::recordRequested, this, [this] {
        leaveFor(QStringLiteral("/pacientes/") + readText(m_current, u"patient_id")
            + QStringLiteral("/prontuario?tab=evolucao"));
    });
    column->addWidget(m_actions);
    row->addWidget(main, 1);
    m_historyPanel = new DetailHistoryPanel(m_options.members, this);
    m_historyPanel->setFixedWidth(320);
    connect(m_historyPanel, &DetailHistoryPanel::openRequested, this, &AppointmentDetailDialog::switchTo);
    connect(m_historyPanel, &DetailHistoryPanel::retryRequested, this, [this] {
        // The failure is cleared and drawn before the new read starts, because redraw() shows a
        // failure in preference to the history and would keep the old message up during the wait.
        m_historyFailure.reset();
        redraw();
        loadHistory();
    });
    row->addWidget(m_historyPanel);
}

QWidget* AppointmentDetailDialog::buildTabs(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    QList<AppTab> tabs { { QStringLiteral("Geral") }, { QStringLiteral("Tratamento") } };
    // Runs parallel to `tabs`: entry i tells what tab i shows. A tab added to one list must be
    // added to the other at the same place, or clicks open the wrong page. With the financial slot
    // there are seven entries, without it six.
    m_tabKinds = { detailGeneral, detailPlans };
    if (readProvider(appointmentFinancialSlotProvider).create) {
        tabs.append({ QStringLiteral("Financeiro") });
        m_tabKinds.append(detailFinancial);
    }
    tabs.append({ { QStringLiteral("Assinaturas") }, { QString::fromUtf8("Formulários") },
        { QStringLiteral("Receitas") }, { QStringLiteral("Exames") } });
    m_tabKinds.append({ detailSignatures, detailForms, detailPrescriptions, detailExams });
    m_tabs = new AppTabBar(tabs, box);
    m_tabs->setObjectName(QStringLiteral("appointmentDetailTabs"));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(box);
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_general = new DetailGeneralTab(m_options.members, scroll);
    m_general->setNotesText(detailNotesOf(m_current));
    connect(m_general, &DetailGeneralTab::notesLeft, this, [this] { saveNotes(); });
    connect(m_general, &DetailGeneralTab::discardDraftRequested, this, [this] { discardDraft(); });
    connect(m_general, &DetailGeneralTab::compositionRequested, this, [this] { openComposition(); });
    // The visit's facts can be selected and copied, one selection at a time.
    m_generalArea = new ReliableSelectionArea(m_general);
    scroll->setWidget(m_generalArea);
    m_pages->addWidget(scroll);
    // The other pages load what they show when first opened, into places made now: their controls come
    // right after the tabs in the Tab order, not after the history column.
    for (int i = 1; i < m_tabKinds.size(); ++i) {
        auto* place = new QWidget(m_pages);
        auto* fill = new QVBoxLayout(place);
        fill->setContentsMargins(0, 0, 0, 0);
        m_pages->addWidget(place);
    }
    // tabPage() runs before the page is made current, so a page opened for the first time is
    // filled before it is shown.
    connect(m_tabs, &AppTabBar::currentChanged, this, [this](int index) { m_pages->setCurrentWidget(tabPage(index)); });
    column->addWidget(m_pages, 1);
    return box;
}

// Returns the page at an index, filling it on its first opening. The place itself carries the
// "built" mark, so later openings return it with its contents and do not ask for the data again.
QWidget* AppointmentDetailDialog::tabPage(int index)
{
    QWidget* page = m_pages->widget(index);
    // An index outside the list counts as general. That makes the test below return at once,
    // before a null page could be read.
    const int kind = m_tabKinds.value(index, detailGeneral);
    if (kind == detailGeneral || page->property("built").toBool())
        return page;
    const std::optional<QString> patientId = jsonIdAsString(m_current.value(u"patient_id"));
    QWidget* built = nullptr;
    // Exams and prescriptions are handled before the check for a missing patient, because those
    // two methods answer that case themselves with a message about access.
    if (kind == detailExams) {
        built = examsPage(patientId);
    } else if (kind == detailPrescriptions) {
        built = prescriptionsPage(patientId);
    } else if (!patientId) {
        built = detailMuted(QString::fromUtf8("Paciente não vinculado"), m_pages);
    } else if (kind == detailFinancial) {
        // Callable without a check: the financial tab is listed only when buildTabs() found the
        // slot's create function set.
        built = readProvider(appointmentFinancialSlotProvider).create(*patientId, m_pages);
    } else if (kind == detailPlans) {
        auto* plans = new AppointmentPlansSummary(*patientId, m_pages);
        plans->layout()->setContentsMargins(pageMargins());
        connect(plans, &AppointmentPlansSummary::recordRequested, this, &AppointmentDetailDialog::leaveFor);
        built = plans;
    } else if (kind == detailForms) {
        built = new QWidget(m_pages);
        auto* column = new QVBoxLayout(built);
        column->setContentsMargins(pageMargins());
        column->addWidget(createPatientFormsPanel(*patientId, built));
    } else {
        built = new QWidget(m_pages);
        auto* column = new QVBoxLayout(built);
        auto* term = new AppActionChip(QString::fromUtf8("Gerar termo de execução"), AppIconKind::edit, {}, built);
        term->setObjectName(QStringLiteral("appointmentDetailRequestSignature"));
        connect(term, &AppActionChip::clicked, this, [this] { choose(AppointmentDetailAction::requestSignature); });
        // The chip is made even when the visit is not completed, only hidden. The page is built
        // once, and redraw() finds the chip by its object name to show it when a completed
        // appointment comes into view.
        term->setVisible(readText(m_current, u"status") == u"completed");
        column->addWidget(term, 0, Qt::AlignLeft);
        column->addWidget(signaturesPanel(*patientId, built), 1);
    }
    // From here on the contents stay for the dialog's lifetime. They depend on the patient, and
    // switchTo() does not reload the patient or rebuild these pages.
    page->setProperty("built", true);
    page->layout()->addWidget(built);
    built->show();
    keepTabStopsInPlace(page);
    return page;
}

// The panels of a page draw their lists again as their answers land; before Tab moves on, their controls are
// put back in the page's turn.
bool AppointmentDetailDialog::focusNextPrevChild(bool next)
{
    // The general page never gets the "built" mark, so its Tab order is left as it was made.
    if (QWidget* page = m_pages->currentWidget(); page && page->property("built").toBool())
        keepTabStopsInPlace(page);
    return AppDialog::focusNextPrevChild(next);
}

// The plans, forms and exams pages stand off the dialog's edges, less so on a small window.
QMargins AppointmentDetailDialog::pageMargins() const
{
    QWidget* window = dialogParentFor(m_context);
    // Measured on the window the dialog belongs to, not on the dialog. Without a window the wider
    // margin of 16 applies.
    const int margin = window && AppBreakpoints::isCompact(window) ? 8 : 16;
    return QMargins(margin, margin, margin, margin);
}

// The patient's terms and contracts, as the appointment names the patient.
QWidget* AppointmentDetailDialog::signaturesPanel(const QString& patientId, QWidget* parent) const
{
    const QString name = readText(m_current, u"patient_name");
    // The phone and e-mail may be absent here if the patient has not loaded. loadPatient() hands
    // them to the panel when they arrive.
    return new PatientContractsPanel(
        { patientId, name.isEmpty() ? QStringLiteral("Paciente") : name, detailContact(m_patient, u"phone"),
            detailContact(m_patient, u"email"), std::nullopt },
        parent);
}

// Only the patient's exam requests, for users who may read the record's exams.
QWidget* AppointmentDetailDialog::examsPage(const std::optional<QString>& patientId)
{
    // Rights are read when the page is first opened. Reading is needed to see the panel at all;
    // the create right only adds tagging.
    const UserMap& user = readProvider(authProvider).user();
    if (!patientId || !canTenantAction(user, QStringLiteral("medical_records.exams"), QStringLiteral("read")))
        return detailMuted(QStringLiteral("Sem acesso aos exames deste paciente"), m_pages);
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(pageMargins());
    column->addWidget(createPatientExamsPanel(*patientId,
        { .canTag = canTenantAction(user, QStringLiteral("medical_records.exams"), QStringLiteral("create")),
            .requestsOnly = true },
        page));
    return page;
}

// The patient's prescriptions, for users who may read them; changing them asks for the update right.
QWidget* AppointmentDetailDialog::prescriptionsPage(const std::optional<QString>& patientId)
{
    const UserMap& user = readProvider(authProvider).user();
    const QString module = QStringLiteral("medical_records.prescriptions");
    const AppointmentPrescriptionsSlot& slot = readProvider(appointmentPrescriptionsSlotProvider);
    // A slot with no create function is shown in the same way as a missing right or patient, since
    // there is no panel to build in any of these cases.
    if (!patientId || !slot.create || !canTenantAction(user, module, QStringLiteral("read")))
        return detailMuted(QString::fromUtf8("Sem acesso às receitas deste paciente"), m_pages);
    AppointmentPrescriptionsInputs inputs { *patientId, canTenantAction(user, module, QStringLiteral("update")),
        std::nullopt };
    // Taken from the loaded patient, not from the appointment, and left unset while that patient
    // is unknown or has a blank name.
    const QString name = readText(m_patient.value_or(QJsonObject()), u"full_name").trimmed();
    if (!name.isEmpty())
        inputs.patientName = name;
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(slot.create(inputs, page));
    return page;
}

void AppointmentDetailDialog::showEvent(QShowEvent* event)
{
    QWidget* window = dialogParentFor(m_context);
    if (window) {
        const bool wide = AppBreakpoints::isWide(window);
        const bool compact = AppBreakpoints::isCompact(window);
        const int insetX = compact ? 8 : 40;
        const int insetY = compact ? 12 : 24;
        // The width is capped at 1320 or 520 and must leave the inset on both sides. The height is
        // nine tenths of the window, or less where the insets need more. A compact window of 400
        // by 700 gives min(520, 384) = 384 by min(630, 676) = 630.
        const int width = std::min(wide ? 1320 : 520, window->width() - 2 * insetX);
        const int height = std::min(int(window->height() * 0.9), window->height() - 2 * insetY);
        // The history column is shown only on a wide window; with its fixed 320 it would take most
        // of the 520 allowed otherwise.
        m_historyPanel->setVisible(wide);
        resize(width, height);
    }
    AppDialog::showEvent(event);
}

namespace {

// What names a control across a redraw that builds it anew: its name, its text and its tooltip.
QString detailFocusKey(const QWidget* widget)
{
    // The object name alone may be shared by several controls, so text and tooltip are added. The
    // line breaks keep the parts apart: "ab" with "c" must not equal "a" with "bc".
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return widget->objectName() + u'\n' + (button ? button->text() : QString()) + u'\n' + widget->toolTip();
}

// The keyboard goes back to the control built in place of the one it was on.
void detailRefocus(QWidget* root, const QString& key)
{
    // The first visible, focusable match takes the focus. If none matches, for example because the
    // action is no longer offered, the focus is left where it is.
    for (QWidget* candidate : root->findChildren<QWidget*>()) {
        if (candidate->isVisible() && candidate->focusPolicy() != Qt::NoFocus && detailFocusKey(candidate) == key) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

// Draws the whole view from the members and changes none of that state, so it can be called after
// any change to them. Pages built by tabPage() are left standing, apart from the visibility of the
// execution term.
void AppointmentDetailDialog::redraw()
{
    // The header, the facts and the bar are built anew: the keyboard stays where the user left it.
    QWidget* focused = QApplication::focusWidget();
    const bool rebuiltFocus = focused
        && (m_header->isAncestorOf(focused) || m_general->isAncestorOf(focused) || m_actions->isAncestorOf(focused));
    // Read before anything is rebuilt, since the focused control may be deleted on the way. Focus
    // outside the three rebuilt parts gives no key and is not touched.
    const QString focusKey = rebuiltFocus ? detailFocusKey(focused) : QString();
    const QPointer<QWidget> before(focused);
    // A history that has not arrived counts as empty. The figure is corrected when loadHistory()
    // redraws.
    const int noShows
        = recentNoShowCount(m_history.value_or(JsonList {}), readProvider(clinicClockProvider).currentInstant());
    m_header->showAppointment(m_current, m_patient, noShows, bool(m_options.navigate));
    m_general->showAppointment(m_current);
    DetailActionsPlan plan = detailActionsPlan(m_current, m_options.primaryAction, m_options.hidden);
    // Opening the record needs the navigate callback. Without one the bar must not lead with that
    // button, as leaveFor() would only close the dialog.
    if (!m_options.navigate && plan.lead == DetailActionsPlan::Lead::record)
        plan.lead = DetailActionsPlan::Lead::none;
    m_actions->setPlan(plan);
    m_link->setVisible(linkAllowed());
    m_link->showState(m_linkCopying, m_linkAddress, m_linkError);
    if (m_historyFailure)
        m_historyPanel->setFailed(*m_historyFailure);
    else
        m_historyPanel->setHistory(m_history, currentId());
    // The signatures page is built once; its execution term follows the appointment shown now.
    if (auto* term = findChild<AppActionChip*>(QStringLiteral("appointmentDetailRequestSignature")))
        term->setVisible(readText(m_current, u"status") == u"completed");
    // A control that survived and still has the focus is left alone. Only one that was deleted,
    // hidden or lost the focus has a successor looked up by its key.
    if (rebuiltFocus && !(before && before->isVisible() && before->hasFocus()))
        detailRefocus(this, focusKey);
}

// Worked out anew at each call, because the answer depends on the current instant as well as on
// the appointment and the user's update right.
bool AppointmentDetailDialog::linkAllowed() const
{
    const UserMap user = readProvider(authProvider).user();
    return canCopyConfirmationLink(m_current, canTenantAction(user, QStringLiteral("agenda"), QStringLiteral("update")),
        readProvider(clinicClockProvider).currentInstant());
}

void AppointmentDetailDialog::choose(AppointmentDetailAction action)
{
    // Must come before closeWith(): it writes the typed notes into m_current, and the answer
    // carries that record to the caller.
    flushNotes();
    closeWith(QVariantMap { { QStringLiteral("action"), int(action) }, { QStringLiteral("appointment"), m_current } });
}

void AppointmentDetailDialog::leaveFor(const QString& path)
{
    // Copied out before closing, so that the call below does not read m_options from a dialog that
    // may be gone. Navigation comes last, once the dialog has been dismissed.
    const std::function<void(QString)> navigate = m_options.navigate;
    reject();
    if (navigate)
        navigate(path);
}

// Catches the ways of leaving without a choice, Escape included, since QDialog routes them through
// this virtual method.
void AppointmentDetailDialog::reject()
{
    flushNotes();
    AppDialog::reject();
}

// Notes typed and not yet saved when the dialog goes are sent all the same; the returned record carries
// them. A save already in flight is sent again too: its answer dies with the dialog, so a failure would
// go unsaid.
void AppointmentDetailDialog::flushNotes()
{
    const QString id = currentId();
    const QString text = m_general->notesText().trimmed();
    // Both sides are trimmed, so a change in outer spaces alone is not sent.
    if (id.isEmpty() || text == detailNotesOf(m_current).trimmed())
        return;
    // Also makes a second flush harmless: the typed text now equals the record's, and the check
    // above returns.
    m_current.insert(QStringLiteral("notes"), text);
    // Beside the same save still under way, a key of its own: the service would refuse a key in use.
    const WriteAction writes = m_notesInFlight == text ? WriteAction() : m_notesWrites;
    m_notesInFlight = text;
    // The task is not kept: it goes on by itself after the dialog closes, using only the values
    // passed here.
    detailSaveNotesAfterClose(m_context, writes, id, text);
}

void AppointmentDetailDialog::switchTo(const QJsonObject& appointment)
{
    // Replaced first, because the notes, redraw() and loadFresh() below all read it. The patient
    // and the history are kept: the panel lists appointments of that same patient.
    m_current = appointment;
    // The link address and error belong to the appointment being left, and so do the photos. They
    // are cleared here because loadFresh() may bring no photos to replace them.
    m_linkAddress.reset();
    m_linkError.reset();
    m_general->showPhotos({});
    m_general->setNotesText(detailNotesOf(m_current));
    redraw();
    loadFresh();
}

void AppointmentDetailDialog::loadPatient()
{
    const QString patientId = readText(m_current, u"patient_id");
    // Each read takes the next number and only the latest may store its answer. If the opening
    // read is 1 and the one after an edit is 2, a late answer to 1 is dropped. Failures are
    // ignored, so the patient known so far stays.
    const int read = ++m_patientReads;
    whileAlive(
        this, readProvider(patientApiProvider).getPatient(patientId),
        [this, read](QJsonObject patient) {
            // The read at opening may land after the one that followed an edit of the patient.
            if (read != m_patientReads)
                return;
            m_patient = std::move(patient);
            // A contracts page opened before the patient came (or before the record was edited) sends to
            // the phone and e-mail known now.
            if (auto* contracts = findChild<PatientContractsPanel*>())
                contracts->setPatientContacts(detailContact(m_patient, u"phone"), detailContact(m_patient, u"email"));
            redraw();
        },
        [](std::exception_ptr) {});
}

void AppointmentDetailDialog::loadHistory()
{
    const QString patientId = readText(m_current, u"patient_id");
    whileAlive(
        this, readProvider(patientRecordApiProvider).getPatientAppointments(patientId),
        [this](JsonList history) {
            // Each outcome clears the other's member, so the panel never has both a list and a
            // failure to show.
            m_history = std::move(history);
            m_historyFailure.reset();
            redraw();
        },
        [this](std::exception_ptr error) {
            m_history.reset();
            m_historyFailure = messageFromError(error);
            redraw();
        });
}

// Only where the "Financeiro" tab is offered; a failure leaves the plain label.
void AppointmentDetailDialog::loadOverdueCount()
{
    if (!m_tabKinds.contains(detailFinancial))
        return;
    // Narrows the request to the patient's pending entries. Which of them are overdue is decided
    // on arrival, against the clinic clock's date.
    const FinancialEntryFilter filter { .status = QStringLiteral("pending"),
        .patientId = readText(m_current, u"patient_id") };
    whileAlive(
        this, readProvider(financialApiProvider).getFinancialEntries(filter),
        [this](JsonList entries) {
            showOverdueCount(detailOverdueCount(entries, readProvider(clinicClockProvider).today()));
        },
        [](std::exception_ptr) {});
}

// The patient's overdue entries beside the tab's label.
void AppointmentDetailDialog::showOverdueCount(int count)
{
    const int index = int(m_tabKinds.indexOf(detailFinancial));
    if (index < 0)
        return;
    QTabBar* bar = m_tabs->tabBar();
    // The bar holds one widget on that side of a tab, so the old badge is detached before it is
    // deleted. A count of 0 then leaves the tab without a badge.
    if (QWidget* old = bar->tabButton(index, QTabBar::RightSide)) {
        bar->setTabButton(index, QTabBar::RightSide, nullptr);
        old->deleteLater();
    }
    if (count > 0)
        bar->setTabButton(index, QTabBar::RightSide, detailOverdueBadge(count));
}

// The record as the service holds it now: who booked it, fresher notes (unless the user typed) and the
// photos of its execution.
void AppointmentDetailDialog::loadFresh()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    whileAlive(
        this, detailApi().getAppointment(id),
        [this, id](QJsonObject reply) {
            // The user may have switched to another appointment during the read; its record must
            // not receive these values.
            if (currentId() != id)
                return;
            const QJsonObject fresh = readMap(reply, u"appointment");
            // Notes are replaced only while the field still equals the record, so unsaved typing
            // is kept. Requiring the key keeps a reply without notes from blanking them. Record
            // and field are then set together, so they stay equal and flushNotes() sees nothing to
            // send.
            if (fresh.contains(u"notes") && m_general->notesText() == detailNotesOf(m_current)) {
                m_current.insert(QStringLiteral("notes"), fresh.value(u"notes"));
                m_general->setNotesText(detailNotesOf(m_current));
            }
            const QString creator = readText(fresh, u"created_by_name");
            // The name and its time are copied as a pair, and only when there is a name. Beyond
            // these and the notes, m_current keeps what it had.
            if (!creator.isEmpty()) {
                m_current.insert(QStringLiteral("created_by_name"), creator);
                m_current.insert(QStringLiteral("created_by_at"), fresh.value(u"created_by_at"));
            }
            if (readText(m_current, u"status") == u"completed")
                m_general->showPhotos(readList(reply, u"execution_photos"));
            redraw();
        },
        [](std::exception_ptr) {});
}

// Sends the notes when the field is left. The coroutine runs on if the dialog closes during the
// request, so after the wait it touches no member until `self` is checked.
QCoro::Task<> AppointmentDetailDialog::saveNotes()
{
    const QString id = currentId();
    const QString text = m_general->notesText().trimmed();
    // The last test stops a second request for a text already on its way, as when the field is
    // left twice during one save.
    if (id.isEmpty() || text == detailNotesOf(m_current).trimmed() || m_notesInFlight == text)
        co_return;
    QPointer<AppointmentDetailDialog> self(this);
    m_notesInFlight = text;
    m_general->setSaving(true);
    std::exception_ptr failure;
    try {
        auto update = detailSendNotes(m_notesWrites, id, text);
        co_await std::move(update);
    } catch (...) {
        failure = std::current_exception();
    }
    // When the dialog closed during the request, flushNotes() has sent the text again and that
    // task gives the notice, so this one ends silently.
    if (!self)
        co_return;
    m_notesInFlight.reset();
    m_general->setSaving(false);
    // The keys are renewed once the outcome is known, whether success or refusal. After a lost
    // answer they are kept, so a repeat goes out under the keys of the save it may duplicate.
    if (!failure || !isOutcomeUnknown(failure))
        m_notesWrites.renew();
    if (failure) {
        detailTellNotesFailure(this, failure);
        co_return;
    }
    // After a switch to another appointment m_current is no longer the record these notes belong
    // to. The save still happened, so the notice below is given either way.
    if (currentId() == id)
        m_current.insert(QStringLiteral("notes"), text);
    AppNotice::show(this, QString::fromUtf8("Observações salvas."));
}

QCoro::Task<> AppointmentDetailDialog::discardDraft()
{
    const QString id = currentId();
    if (id.isEmpty() || m_discarding)
        co_return;
    QPointer<AppointmentDetailDialog> self(this);
    // Set before the question, not just before the request, so that a second press cannot open a
    // second confirmation.
    m_discarding = true;
    ConfirmOptions options;
    options.title = QStringLiteral("Descartar a execução em andamento?");
    options.message = QString::fromUtf8("O que foi escrito na triagem e na evolução deste atendimento será apagado. "
                                        "O prontuário do paciente não muda.");
    options.confirmLabel = QStringLiteral("Descartar");
    auto ask = confirmAction(this, options);
    const bool confirmed = co_await std::move(ask);
    if (!self)
        co_return;
    if (!confirmed) {
        m_discarding = false;
        co_return;
    }
    std::exception_ptr failure;
    try {
        // A lambda called on the spot: its guard ends when it returns the task, so the keys cover
        // the start of the request and not the wait that follows.
        auto discard = [&] {
            const WriteActionGuard keys(m_discardWrites);
            return detailApi().discardExecutionDraft(id);
        }();
        co_await std::move(discard);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_discarding = false;
    // Returns before the keys are renewed, so that trying again repeats the same operation. The
    // draft flag stays as it was, since it is not known whether the draft still exists.
    if (failure && isOutcomeUnknown(failure)) {
        AppNotice::warning(this, unconfirmedSaveText(failure));
        co_return;
    }
    m_discardWrites.renew();
    if (failure) {
        AppNotice::error(this, QString::fromUtf8("Não foi possível descartar agora."));
        co_return;
    }
    if (currentId() == id) {
        // Updates the local record instead of reading it again, so the redraw no longer counts a
        // draft in progress.
        m_current.insert(QStringLiteral("has_execution_draft"), false);
        redraw();
    }
    AppNotice::show(this, QString::fromUtf8("Execução em andamento descartada."));
}

QCoro::Task<> AppointmentDetailDialog::openComposition()
{
    const QString id = currentId();
    if (id.isEmpty() || m_compositionOpen)
        co_return;
    QPointer<AppointmentDetailDialog> self(this);
    // A second press while the composition loads or is open opens no second editor.
    m_compositionOpen = true;
    // A copy, because m_current may change to another appointment during the load while the reply
    // still belongs to this one.
    const QJsonObject appointment = m_current;
    QJsonObject reply;
    try {
        auto load = detailApi().getExecutionComposition(id);
        auto awaitedReply = co_await std::move(load);
        reply = std::move(awaitedReply);
    } catch (...) {
        // The error is handled inside the catch, so `self` is checked here as well. The flag is
        // released so the user can try again.
        if (self) {
            m_compositionOpen = false;
            AppNotice::error(this, QString::fromUtf8("Não carreguei a composição agora. Tente de novo."));
        }
        co_return;
    }
    if (!self)
        co_return;
    // An owner or admin without an explicit list may change the agenda, as everywhere else.
    const AppointmentCompositionView view = appointmentCompositionView(
        appointment, reply, hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("agenda.update")));
    CompositionEditorOptions options;
    options.readOnly = !view.editable;
    // The editor stays open until the appointment took the edit.
    options.save
        = [id, current = view.current](const JsonList& edited) { return saveDetailComposition(id, current, edited); };
    auto edit = showCompositionEditorDialog(this, view.registered, view.current, view.note, view.title, options);
    const std::optional<JsonList> saved = co_await std::move(edit);
    // Released however the editor ended, cancelled included; otherwise the composition could not
    // be opened again.
    if (self)
        m_compositionOpen = false;
    // An edit accepted without changes gives no notice, because saveDetailComposition() sent
    // nothing for it.
    if (self && saved && view.editable && compositionDiffers(*saved, view.current))
        AppNotice::success(this, QString::fromUtf8("Composição deste agendamento salva."));
}

QCoro::Task<> AppointmentDetailDialog::copyConfirmationLink()
{
    if (m_linkCopying)
        co_return;
    const QString id = currentId();
    QPointer<AppointmentDetailDialog> self(this);
    // One request at a time. The previous address and error are cleared and drawn at once, so an
    // old result is not shown beside the new attempt.
    m_linkCopying = true;
    m_linkAddress.reset();
    m_linkError.reset();
    redraw();
    const QString fallback = QString::fromUtf8("Não foi possível obter o link. Tente novamente.");
    std::optional<QString> url;
    std::optional<QString> error;
    try {
        auto fetch = detailApi().getAppointmentConfirmationLink(id);
        const QJsonObject reply = co_await std::move(fetch);
        const QString text = readText(reply, u"url");
        // A reply without a url is treated as a failure, so past this point exactly one of `url`
        // and `error` is set.
        if (text.isEmpty())
            error = fallback;
        else
            url = text;
    } catch (...) {
        error = messageFromError(std::current_exception(), fallback);
    }
    if (!self)
        co_return;
    m_linkCopying = false;
    // The copying flag is released in either case, but a result for an appointment no longer shown
    // is dropped.
    if (currentId() == id) {
        // Three outcomes: an error is kept for the controls, a successful copy gives a notice, and
        // a refused clipboard keeps the address so the controls can show it instead.
        if (error)
            m_linkError = error;
        else if (copyToClipboard(*url, this))
            AppNotice::show(this, QStringLiteral("Link de confirmação copiado."));
        else
            m_linkAddress = url;
    }
    redraw();
}

QCoro::Task<> AppointmentDetailDialog::openPatientForm()
{
    const std::optional<QString> patientId = jsonIdAsString(m_current.value(u"patient_id"));
    if (!patientId)
        co_return;
    QPointer<AppointmentDetailDialog> self(this);
    auto form = showPatientFormDialog(this, PatientFormInputs { .patientId = patientId, .dialogMode = true });
    co_await std::move(form);
    // Read again however the form ended, as its result is not looked at. loadPatient() raises the
    // read number, which discards an older answer still on its way.
    if (self)
        loadPatient();
}

QCoro::Task<std::optional<AppointmentDetailChoice>> AppointmentDetailDialog::show(
    QWidget* context, QJsonObject appointment, AppointmentDetailOptions options)
{
    auto* dialog = new AppointmentDetailDialog(context, std::move(appointment), std::move(options));
    // The dialog is not used after this wait, since it may be deleted by then; what the caller
    // needs is in the answer. No answer means no choice was made.
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    if (!answer)
        co_return std::nullopt;
    co_return detailChoiceFrom(*answer);
}

QCoro::Task<std::optional<AppointmentDetailChoice>> AppointmentDetailDialog::showById(
    QWidget* context, QString appointmentId, AppointmentDetailOptions options)
{
    // The read takes time and the calling widget may be deleted meanwhile. It is checked before
    // the error notice and again before the dialog is opened on it.
    QPointer<QWidget> host(context);
    QJsonObject appointment;
    try {
        auto read = detailApi().getAppointment(appointmentId);
        const QJsonObject reply = co_await std::move(read);
        // Accepts both shapes of reply: the record under "appointment", or the record itself at
        // the top level.
        appointment = reply.contains(u"appointment") ? readMap(reply, u"appointment") : reply;
    } catch (...) {
        if (host)
            AppNotice::error(
                host, errorNotice(QStringLiteral("Erro ao abrir o agendamento"), std::current_exception()));
        co_return std::nullopt;
    }
    if (!host)
        co_return std::nullopt;
    auto dialog = show(host, std::move(appointment), std::move(options));
    co_return co_await std::move(dialog);
}

} // namespace oravela

#include "moc_appointment_detail_dialog.cpp"
