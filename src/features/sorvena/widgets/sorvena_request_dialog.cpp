/*
 * Collects a new request of one of two kinds, a patient referral or a material order, in a single
 * form whose fields are shown or hidden by kind. Inputs update a few members (kind, patient,
 * service, target clinic) and redraw() derives visibility, labels and the summary from them.
 * Choosing a patient also loads that patient's records and exams for sharing. save() validates,
 * checks consent, builds the body and hands it to the SaveAction, which sends it while the dialog
 * is still open.
 */
#include "features/sorvena/widgets/sorvena_request_dialog.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/network/network_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/app_select_option.h"
#include "core/utils/currency_input_formatter.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/own_text_color.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/sorvena/models/sorvena_failure_text.h"
#include "features/sorvena/models/sorvena_fees.h"
#include "features/sorvena/models/sorvena_request_draft.h"
#include "features/sorvena/widgets/sorvena_share_picker.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

const QString sorvenaConsentNotice
    = QStringLiteral("Confirme que o paciente autorizou enviar os dados dele para a outra clínica.");

// A missing key or a value that is not an array gives an empty list, so callers can loop without
// checking the catalogue first.
JsonList sorvenaCatalogueList(const QJsonObject& catalogue, QStringView key)
{
    JsonList items;
    for (const QJsonValue& value : catalogue.value(key).toArray())
        items.append(value.toObject());
    return items;
}

// "Título · dd/MM/yy" of a record entry or an exam, on the clinic's calendar.
QString sorvenaShareLabel(const QJsonObject& item, const QString& title, QStringView dateKey)
{
    QString label = title;
    // A record without a usable date under dateKey falls back to its creation day, and with
    // neither the label is the title alone. Exams already pass "created_at", so for them the
    // second look changes nothing.
    std::optional<QDate> day = serviceClinicDay(item.value(dateKey));
    if (!day)
        day = serviceClinicDay(item.value(u"created_at"));
    if (day)
        label += QStringLiteral(" · ") + day->toString(QStringLiteral("dd/MM/yy"));
    return label;
}

QList<SorvenaSharePicker::Item> sorvenaRecordItems(const JsonList& records)
{
    QList<SorvenaSharePicker::Item> items;
    // Offers at most the first 30 entries in the order received: of 45 records the last 15 do not
    // appear, while a list of 12 is shown whole. Exams have no such limit.
    for (const QJsonObject& entry : records.mid(0, 30)) {
        const QString title = readText(entry, u"title").trimmed();
        items.append({ jsonIdAsString(entry.value(u"id")).value_or(QString()),
            sorvenaShareLabel(entry, title.isEmpty() ? QStringLiteral("Registro") : title, u"recorded_at") });
    }
    return items;
}

QList<SorvenaSharePicker::Item> sorvenaExamItems(const JsonList& exams)
{
    QList<SorvenaSharePicker::Item> items;
    for (const QJsonObject& exam : exams)
        items.append({ jsonIdAsString(exam.value(u"id")).value_or(QString()),
            sorvenaShareLabel(exam, readText(exam, u"file_name", QStringLiteral("Arquivo")), u"created_at") });
    return items;
}

// Shows or hides a field with its label and note.
void sorvenaShowField(QWidget* input, bool shown)
{
    // Climbs from the input to the nearest enclosing frame, because addLine() and addTextArea()
    // return the input and not its frame. Hiding the input alone would leave its label behind. An
    // input with no frame above it is left as it is.
    for (QWidget* widget = input; widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<AppFieldFrame*>(widget)) {
            frame->setVisible(shown);
            return;
        }
    }
}

} // namespace

SorvenaRequestDialog::SorvenaRequestDialog(QWidget* context, QJsonObject catalogue)
    : AppFormDialog(context, QStringLiteral("Novo pedido no Sorvena"), Sizing { .baseWidth = 760, .cap = 1100 })
    , m_catalogue(std::move(catalogue))
{
    setObjectName(QStringLiteral("sorvenaRequestDialog"));
    // The first service is preselected, and this must happen before addKindAndPatient(), which
    // puts the key into the select field. With no services the key stays unset, so there is no
    // table price and the payout has to be typed.
    const JsonList services = sorvenaCatalogueList(m_catalogue, u"services");
    if (!services.isEmpty())
        m_serviceKey = readOptionalText(services.first(), u"key");
    // These four calls set the order of the fields on the form as well as creating the widgets.
    addKindAndPatient();
    addRequestFields();
    addPlaceFields();
    addMoneyAndTexts();
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* send = makeFilledButton(QStringLiteral("Enviar pedido"));
    send->setObjectName(QStringLiteral("sorvenaRequestSend"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(send, &QPushButton::clicked, this, &SorvenaRequestDialog::save);
    setActions({ cancel, send });
    m_saveAction = new SaveAction(this, send, QStringLiteral("Não foi possível enviar o pedido."));
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível enviar o pedido."));
    });
    // What is typed or chosen while the request travels would be closed away unsent.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    // Runs last because it touches widgets made by all four add methods. It also gives the kind
    // bar its items and the frames created with an empty label their text.
    redraw();
}

void SorvenaRequestDialog::addKindAndPatient()
{
    m_kind = new AppSegmentedBar({}, AppSegmentedBarOptions { .fullWidth = true });
    fields()->addFullWidthField(m_kind);
    m_patientField = new PatientPickerField(QStringLiteral("Paciente"), false);
    m_patientFrame = new AppFieldFrame(QString(), m_patientField);
    // The kind is read when validation runs, not when the validator is set. A material order
    // therefore passes without a patient, even though the same frame demands one for a referral.
    m_patientFrame->setValidator([this]() -> std::optional<QString> {
        if (m_referral && !m_patient)
            return QStringLiteral("Escolha o paciente");
        return std::nullopt;
    });
    connect(m_patientField, &PatientPickerField::patientChanged, this,
        [this](const std::optional<QJsonObject>& patient) { setPatient(patient); });
    fields()->addField(m_patientFrame);
    m_service = new AppSelectField(QStringLiteral("Atendimento"));
    m_service->setObjectName(QStringLiteral("sorvenaService"));
    QList<AppSelectOption> options;
    for (const QJsonObject& service : sorvenaCatalogueList(m_catalogue, u"services"))
        options.append(labeledValueOption(readText(service, u"label"), readText(service, u"key")));
    m_service->setOptions(options);
    // The initial value is set before valueChanged is connected. Its handler calls redraw(), which
    // would reach widgets that the later add methods have not created yet.
    if (m_serviceKey)
        m_service->setValue(*m_serviceKey);
    connect(m_service, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_serviceKey = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        redraw();
    });
    fields()->addField(m_service);
}

// An empty required text makes the field optional by leaving it without a validator. Otherwise
// that text is the error shown for blank input, whatever the kind of request, so it suits only
// fields that both kinds show.
QLineEdit* SorvenaRequestDialog::addLine(const QString& label, const QString& required)
{
    auto* edit = new QLineEdit;
    auto* frame = new AppFieldFrame(label, edit);
    if (!required.isEmpty())
        frame->setValidator([edit, required]() -> std::optional<QString> {
            if (edit->text().trimmed().isEmpty())
                return required;
            return std::nullopt;
        });
    fields()->addField(frame);
    return edit;
}

void SorvenaRequestDialog::addRequestFields()
{
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("sorvenaTitle"));
    m_titleFrame = new AppFieldFrame(QString(), m_title);
    // The mirror of the patient rule: the title names the material and is needed there, while on a
    // referral it is an extra detail that may stay empty.
    m_titleFrame->setValidator([this]() -> std::optional<QString> {
        if (!m_referral && m_title->text().trimmed().isEmpty())
            return QStringLiteral("Diga qual material");
        return std::nullopt;
    });
    fields()->addField(m_titleFrame);
    m_quantity = addLine(QStringLiteral("Quantidade"));
    // Limits input to digits but does not demand any, so an empty quantity passes validation.
    installInputFormatter(m_quantity, AppMasks::digitsOnly());
}

void SorvenaRequestDialog::addPlaceFields()
{
    m_city = addLine(QStringLiteral("Cidade"), QStringLiteral("Informe a cidade"));
    m_state = addLine(QStringLiteral("UF"));
    m_state->setMaxLength(2);
    m_neighborhood = addLine(QStringLiteral("Bairro (opcional)"));
    m_target = new AppSelectField(QStringLiteral("Quem pode aceitar"));
    m_target->setObjectName(QStringLiteral("sorvenaTarget"));
    // The first option carries an invalid QVariant, which the handler below turns into no target,
    // leaving the request open to the whole network.
    QList<AppSelectOption> targets { labeledValueOption(QStringLiteral("Qualquer clínica da rede"), QVariant()) };
    for (const QJsonObject& clinic : sorvenaCatalogueList(m_catalogue, u"clinics")) {
        QStringList label;
        for (QStringView key : { u"name", u"city" }) {
            // Blank parts are skipped before joining, so a clinic without a city shows its name
            // with no trailing separator.
            if (const QString text = readText(clinic, key).trimmed(); !text.isEmpty())
                label.append(text);
        }
        targets.append(labeledValueOption(
            label.join(QStringLiteral(" · ")), jsonIdAsString(clinic.value(u"id")).value_or(QString())));
    }
    m_target->setOptions(targets);
    connect(m_target, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An empty string counts as no target, the same as an invalid value.
        m_targetId
            = value.isValid() && !value.toString().isEmpty() ? std::optional<QString>(value.toString()) : std::nullopt;
    });
    fields()->addField(m_target);
    m_date = new AppDateField(QStringLiteral("Data desejada (opcional)"));
    // "Today" comes from the clinic's clock and not from the computer's date, so the earliest
    // selectable day follows the clinic. The limits are set once, when the dialog is built.
    const QDate today = readProvider(clinicClockProvider).today();
    m_date->setLimits(today, today.addDays(365));
    fields()->addField(m_date);
}

// Unlike addLine(), the validator here also asks for the referral kind. The indication and
// prescription are hidden on a material order, and an error on a field the user cannot see would
// block sending. With an empty required text, as for the notes, no validator is set.
QPlainTextEdit* SorvenaRequestDialog::addTextArea(
    const QString& label, const QString& hint, int maxLines, const QString& required)
{
    auto* edit = new QPlainTextEdit;
    edit->setPlaceholderText(hint);
    edit->setTabChangesFocus(true);
    keepTextAreaLines(edit, 2, maxLines);
    auto* frame = new AppFieldFrame(label, edit);
    if (!required.isEmpty())
        frame->setValidator([this, edit, required]() -> std::optional<QString> {
            if (m_referral && edit->toPlainText().trimmed().isEmpty())
                return required;
            return std::nullopt;
        });
    fields()->addFullWidthField(frame);
    return edit;
}

void SorvenaRequestDialog::addMoneyAndTexts()
{
    m_payout = new QLineEdit;
    m_payout->setObjectName(QStringLiteral("sorvenaPayout"));
    installInputFormatter(m_payout, AppMasks::currency());
    m_payoutFrame = new AppFieldFrame(QString(), m_payout);
    // An amount is demanded only on a referral whose service has no table price. There, typed text
    // that comes to 0 cents gives the error and 15000 cents passes. With a table price the field
    // is hidden and must not raise an error.
    m_payoutFrame->setValidator([this]() -> std::optional<QString> {
        if (m_referral && !tablePayout() && payoutCents() <= 0)
            return QStringLiteral("Informe o valor");
        return std::nullopt;
    });
    // Every edit of the amount recalculates the fee and the summary. redraw() does not write to
    // m_payout, so this cannot call itself in a loop.
    connect(m_payout, &QLineEdit::textChanged, this, &SorvenaRequestDialog::redraw);
    fields()->addField(m_payoutFrame);
    m_indication = addTextArea(QStringLiteral("Indicação"),
        QStringLiteral("Por que o paciente precisa desse atendimento"), 4, QStringLiteral("Escreva a indicação"));
    m_prescription = addTextArea(QStringLiteral("Prescrição"),
        QStringLiteral("Ex.: ácido alfalipoico 600 mg EV, 1 sessão"), 6, QStringLiteral("Escreva a prescrição"));
    addShares();
    m_notes = addTextArea(QStringLiteral("Observações para a outra clínica"), QString(), 4, QString());
    // Created empty; redraw() fills it, as the text depends on the amount, the kind and the
    // catalogue.
    m_summary = makeWrappedLabel(QString(), nullptr, "subtitle");
    m_summary->setObjectName(QStringLiteral("sorvenaSummary"));
    setOwnTextColor(m_summary, currentAccent().primary);
    fields()->addFullWidthField(m_summary);
    fields()->addFullWidthField(buildConsent());
}

// The box and its long sentence side by side, the sentence wrapping: as the box's own one-line text it made the
// form wider than the dialog, which then cut every field on the right.
QWidget* SorvenaRequestDialog::buildConsent()
{
    auto* row = new QWidget;
    // The whole row is kept so that redraw() can hide the box and its sentence together.
    m_consentRow = row;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_consent = new QCheckBox(row);
    m_consent->setObjectName(QStringLiteral("sorvenaConsent"));
    m_consentText = makeWrappedLabel(QStringLiteral("O paciente autorizou enviar nome, contato, CPF, data de "
                                                    "nascimento, os registros e os exames marcados para a clínica "
                                                    "que aceitar."),
        row);
    m_consentText->setObjectName(QStringLiteral("sorvenaConsentText"));
    m_consentText->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so the dialog watches its events and eventFilter() does the
    // toggling.
    m_consentText->installEventFilter(this);
    // The box has no text of its own, so without this name a screen reader would have nothing to
    // announce for it.
    m_consent->setAccessibleName(m_consentText->text());
    line->addWidget(m_consent, 0, Qt::AlignTop);
    line->addWidget(m_consentText, 1);
    return row;
}

bool SorvenaRequestDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the sentence ticks the box, as a click on a check box's own text does.
    if (watched == m_consentText && event->type() == QEvent::MouseButtonRelease && m_consent->isEnabled())
        m_consent->toggle();
    // The event is passed on after the toggle, so the base class filter and the label still get
    // it.
    return AppFormDialog::eventFilter(watched, event);
}

// Both pickers start without items; loadShares() fills them once a patient is chosen, and redraw()
// keeps them hidden until then.
void SorvenaRequestDialog::addShares()
{
    m_records = new SorvenaSharePicker(QStringLiteral("Cópia do prontuário que vai junto"),
        QStringLiteral("Esse paciente ainda não tem registro no prontuário."), QStringLiteral("description"), true);
    m_records->setObjectName(QStringLiteral("sorvenaRecordsPicker"));
    fields()->addFullWidthField(m_records);
    m_exams = new SorvenaSharePicker(QStringLiteral("Exames do prontuário que vão junto"),
        QStringLiteral("Esse paciente não tem exame nem arquivo no prontuário."), QStringLiteral("insert_drive_file"),
        false);
    m_exams->setObjectName(QStringLiteral("sorvenaExamsPicker"));
    fields()->addFullWidthField(m_exams);
}

// Changes only the flag and the display. Text typed for the other kind stays in its hidden fields
// and is back when the user switches again.
void SorvenaRequestDialog::setKind(bool referral)
{
    m_referral = referral;
    redraw();
}

void SorvenaRequestDialog::setPatient(const std::optional<QJsonObject>& patient)
{
    m_patient = patient;
    // Consent was given for one patient: another patient needs it again.
    m_consent->setChecked(false);
    // Removes a leftover "Escolha o paciente" at once instead of at the next attempt to send.
    m_patientFrame->setErrorText(QString());
    // With the patient cleared, or without a readable id, there is nothing to load, but redraw()
    // still runs.
    const std::optional<QString> id = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
    if (id)
        loadShares(*id);
    redraw();
}

void SorvenaRequestDialog::loadShares(const QString& patientId)
{
    // Passing no list differs from passing an empty one: here the contents are not known yet,
    // while the empty list set after a failure ends that state. It also takes the previous
    // patient's items out before the new answers arrive.
    m_records->setItems(std::nullopt);
    m_exams->setItems(std::nullopt);
    // Guards against late answers. If the user picks patient A and then B, A's reply finds B's id
    // in m_patient and is dropped, so one patient's records are not offered under another's name.
    const auto stillChosen
        = [this, patientId] { return m_patient && jsonIdAsString(m_patient->value(u"id")) == patientId; };
    const auto failed = [this, stillChosen, patientId](SorvenaSharePicker* picker, const QString& what) {
        if (!stillChosen())
            return;
        picker->setItems(QList<SorvenaSharePicker::Item>());
        // The notice's button may be pressed much later, so its lambda holds a QPointer and
        // compares the patient again before loading. The retry reloads both lists, not just the
        // one that failed.
        AppNotice::error(this, QStringLiteral("Não foi possível carregar ") + what + QStringLiteral(" do paciente."),
            QStringLiteral("Tentar novamente"), [self = QPointer(this), patientId] {
                if (self && self->m_patient && jsonIdAsString(self->m_patient->value(u"id")) == patientId)
                    self->loadShares(patientId);
            });
    };
    // The two loads run independently: either list can appear first, and a failure in one leaves
    // the other's result in place.
    whileAlive(
        this, readProvider(medicalRecordApiProvider).getMedicalRecords(patientId),
        [this, stillChosen](JsonList records) {
            if (stillChosen())
                m_records->setItems(sorvenaRecordItems(records));
        },
        [this, failed](std::exception_ptr) { failed(m_records, QStringLiteral("os registros")); });
    whileAlive(
        this, readProvider(patientExamApiProvider).getPatientAttachments(patientId),
        [this, stillChosen](JsonList exams) {
            if (stillChosen())
                m_exams->setItems(sorvenaExamItems(exams));
        },
        [this, failed](std::exception_ptr) { failed(m_exams, QStringLiteral("os exames")); });
}

// Looks up the chosen service's fixed price on each call, so it cannot lag behind the selection.
// It gives nothing for a material order, with no service chosen or when the key matches no
// service. No value means the payout field is shown and its text counts; redraw(), the validator
// and payoutCents() all rely on this one answer.
std::optional<qint64> SorvenaRequestDialog::tablePayout() const
{
    if (!m_referral || !m_serviceKey)
        return std::nullopt;
    for (const QJsonObject& service : sorvenaCatalogueList(m_catalogue, u"services")) {
        if (readText(service, u"key") == *m_serviceKey)
            return sorvenaTablePayout(service);
    }
    return std::nullopt;
}

// The single source of the amount: the validator, the fee, the summary and the request body all
// take it from here, so the sum shown is the sum sent.
qint64 SorvenaRequestDialog::payoutCents() const { return sorvenaDraftPayout(tablePayout(), m_payout->text()); }

qint64 SorvenaRequestDialog::feeCents() const { return sorvenaFeeCents(m_catalogue, m_referral, payoutCents()); }

QString SorvenaRequestDialog::summaryText() const
{
    // Only the exact value "invoice" selects that wording; a missing or different settlement
    // counts as not invoiced.
    return sorvenaSummaryLine(payoutCents(), feeCents(), m_catalogue.value(u"settlement").toString() == u"invoice");
}

// Derives the whole display from the members and can be called at any time after construction.
// Code that changes the kind, the patient or the service must call it afterwards, or fields and
// summary keep showing the old state.
void SorvenaRequestDialog::redraw()
{
    const bool referral = m_referral;
    // The items are built anew each time, with the selected one taken from m_referral, so the bar
    // follows the member and holds no choice of its own.
    m_kind->setItems(
        { { QStringLiteral("Encaminhar paciente"), referral, [this] { setKind(true); }, AppIconKind::personPinCircle },
            { QStringLiteral("Pedir material"), !referral, [this] { setKind(false); }, AppIconKind::inventory } });
    m_patientFrame->setVisible(referral);
    m_service->setVisible(referral);
    m_titleFrame->setLabel(referral ? QStringLiteral("Detalhe do atendimento") : QStringLiteral("Material"));
    m_title->setPlaceholderText(
        referral ? QStringLiteral("Ex.: infusão de ácido alfalipoico") : QStringLiteral("Ex.: implante de silástico"));
    sorvenaShowField(m_quantity, !referral);
    // Hidden only when a referral's service has a table price. A material order always shows it,
    // because tablePayout() gives nothing for that kind.
    m_payoutFrame->setVisible(!tablePayout());
    m_payoutFrame->setLabel(referral ? QStringLiteral("Quanto a clínica que atender recebe")
                                     : QStringLiteral("Quanto você paga pelo material"));
    sorvenaShowField(m_indication, referral);
    sorvenaShowField(m_prescription, referral);
    // Both conditions matter: the chosen patient is remembered when the user switches to a
    // material order, where the pickers must not show.
    m_records->setVisible(referral && m_patient);
    m_exams->setVisible(referral && m_patient);
    // The sentence with its box: a material request carries no patient to consent for.
    m_consentRow->setVisible(referral);
    m_summary->setText(summaryText());
}

// Gathers the inputs into a draft and leaves trimming nothing and choosing nothing here: hidden
// fields are copied as well, and draft.referral travels with them to sorvenaRequestBody(), which
// makes the JSON.
QJsonObject SorvenaRequestDialog::body() const
{
    SorvenaRequestDraft draft;
    draft.referral = m_referral;
    draft.patientId = m_patient ? m_patient->value(u"id") : QJsonValue();
    draft.serviceKey = m_serviceKey;
    draft.attachmentIds = m_exams->chosen();
    draft.recordIds = m_records->chosen();
    draft.title = m_title->text();
    draft.quantity = m_quantity->text();
    draft.city = m_city->text();
    draft.state = m_state->text();
    draft.neighborhood = m_neighborhood->text();
    // An empty date field leaves desiredDate untouched instead of storing an invalid date.
    if (m_date->value().isValid())
        draft.desiredDate = m_date->value();
    draft.notes = m_notes->toPlainText();
    draft.indication = m_indication->toPlainText();
    draft.prescription = m_prescription->toPlainText();
    draft.payoutCents = payoutCents();
    draft.targetClinicId = m_targetId;
    return sorvenaRequestBody(draft);
}

void SorvenaRequestDialog::save()
{
    // Field errors come first and scroll into view; the consent notice appears only once the
    // fields pass.
    if (!validateAndScrollToFirstError(fields()))
        return;
    // Consent has no field frame to carry an error, so it is checked separately and reported as a
    // notice. Nothing is sent without it on a referral.
    if (m_referral && !m_consent->isChecked()) {
        AppNotice::error(this, sorvenaConsentNotice);
        return;
    }
    // The body is built once, before the action starts, and the lambda holds its own copy. What is
    // sent is the form as it stood at the click.
    const QJsonObject request = body();
    m_saveAction->run([request]() -> QCoro::Task<> {
        QCoro::Task<QJsonObject> creating = readProvider(networkApiProvider).createSorvenaRequest(request);
        co_await std::move(creating);
    });
}

std::shared_ptr<const bool> SorvenaRequestDialog::answerLost() const { return m_saveAction->answerLost(); }

// The catalogue is taken by value because this is a coroutine: a reference could dangle once it
// suspends, while a parameter held by value lives in its frame.
QCoro::Task<FormDialogEnd> showSorvenaRequestDialog(QWidget* context, QJsonObject catalogue)
{
    auto* dialog = new SorvenaRequestDialog(context, std::move(catalogue));
    // Fetched while the dialog surely exists, then passed along so that the end of the run can
    // tell a lost answer from a plain close.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, SorvenaRequestDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_sorvena_request_dialog.cpp"
