/*
 * Builds a column of action boxes and one shared send form that moves under the WhatsApp or the
 * e-mail box, then sends the document over the chosen channel. State lives in the members, and
 * refresh() derives visibility and enabled state from them, so code that changes a flag calls it
 * afterwards. Opening a section through toggle() starts load(), which fills the number list,
 * recipient, address and message; send() later reads those same fields. Both are coroutines that
 * can outlive the widget, so they check a QPointer after waiting and before touching members. Text
 * typed by the user is tracked by flags and survives a repeated read.
 */
#include "features/patient_documents/ready_document_side_panel.h"

#include "core/api/document/document_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_documents/configure_send_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravela {

namespace {

// Plain text format keeps record data such as the recipient line from being interpreted as rich
// text.
QLabel* smallLine(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

// The resting tint is the accent colour at low opacity, so paintBoxTint() has to preserve the
// alpha channel.
QColor boxTint(bool highlighted)
{
    return highlighted ? currentAccent().primaryContainer : withOpacity(currentAccent().primary, 0.06);
}

// The tint is also stored as a property because highlightBox() reads it back as the starting
// colour of the next fade. HexArgb writes the alpha into the style sheet; the default colour name
// would drop it and show the faint resting tint as a solid colour. The selector matches the object
// name that addBox() sets.
void paintBoxTint(QPushButton* box, const QColor& tint)
{
    box->setProperty("tint", tint);
    box->setStyleSheet(QStringLiteral("QPushButton#readyDocBox { background: %1; }").arg(tint.name(QColor::HexArgb)));
}

// A send box's tint follows its section, eased over 200 ms.
void highlightBox(QPushButton* box, bool on)
{
    // refresh() calls this on each text change in the e-mail field, so an unchanged state must
    // return early or the fade would keep restarting. A box without the property yet reads as
    // false, which matches the resting tint addBox() painted.
    if (box->property("highlighted").toBool() == on)
        return;
    box->setProperty("highlighted", on);
    // The animation is a child of the box, so it is created on the first change, found again on
    // later ones, and destroyed with the box.
    auto* fade = box->findChild<QVariantAnimation*>();
    if (!fade) {
        fade = new QVariantAnimation(box);
        fade->setDuration(200);
        QObject::connect(fade, &QVariantAnimation::valueChanged, box,
            [box](const QVariant& tint) { paintBoxTint(box, tint.value<QColor>()); });
    }
    fade->stop();
    // Starting from the tint painted last, not from a fixed colour, lets a fade reversed halfway
    // continue without a jump.
    fade->setStartValue(box->property("tint").value<QColor>());
    fade->setEndValue(boxTint(on));
    fade->start();
}

// Takes the first non-blank of name and phone, and formats only the phone. An instance with a
// blank name and a phone is listed by its number; one with neither gets the generic label.
QString instanceLabel(const QJsonObject& instance)
{
    for (const char16_t* key : { u"name", u"phone" }) {
        const QString text = readText(instance, QStringView(key)).trimmed();
        if (!text.isEmpty())
            return key == std::u16string_view(u"phone") ? AppMasks::formatPhone(text) : text;
    }
    return QStringLiteral("Número");
}

} // namespace

// Only a route that names one of the given instances counts, so a route to a number left out of
// the list is passed over. With ids "3" and "7", kind "receitas" routed to "9" and "default"
// routed to "7", the first lookup misses and "7" is returned; without a usable route it would be
// "3". The result is none for an empty list, or when the first instance has no readable id.
std::optional<QString> preferredInstanceId(const JsonList& instances, const QJsonValue& routes, const QString& kind)
{
    QList<std::optional<QString>> ids;
    for (const QJsonObject& instance : instances)
        ids.append(jsonIdAsString(instance.value(u"id")));
    if (routes.isObject()) {
        for (const QString& key : { kind, QStringLiteral("default") }) {
            const std::optional<QString> routed = jsonIdAsString(routes.toObject().value(key));
            if (routed && ids.contains(routed))
                return routed;
        }
    }
    return ids.isEmpty() ? std::nullopt : ids.first();
}

// The boxes are added before the section is built, and refresh() comes last because it
// dereferences widgets from both steps. The print and save callbacks are tested at the click,
// since calling an empty std::function throws.
ReadyDocSidePanel::ReadyDocSidePanel(ReadyDocumentInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("readyDocSidePanel"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    QPushButton* print = addBox(QStringLiteral("Imprimir"), QStringLiteral("print"));
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_inputs.onPrint)
            m_inputs.onPrint();
    });
    QPushButton* save = addBox(QStringLiteral("Salvar"), QStringLiteral("download"));
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_inputs.onSave)
            m_inputs.onSave();
    });
    m_whatsappBox = addBox(QStringLiteral("WhatsApp"), QStringLiteral("chat"));
    connect(m_whatsappBox, &QPushButton::clicked, this, [this] { toggle(Section::whatsapp); });
    m_emailBox = addBox(QStringLiteral("E-mail"), QStringLiteral("mail"));
    connect(m_emailBox, &QPushButton::clicked, this, [this] { toggle(Section::email); });
    buildSection();
    // The stretch stays last and absorbs spare height, keeping the boxes at the top; toggle()
    // inserts the section before it.
    m_column->addStretch(1);
    refresh();
}

// The object name is set before the first paint because the tint's style sheet selects by it.
QPushButton* ReadyDocSidePanel::addBox(const QString& label, const QString& icon)
{
    auto* box = new QPushButton(label, this);
    box->setObjectName(QStringLiteral("readyDocBox"));
    box->setIcon(themedIcon(icon, currentAccent().primary));
    box->setIconSize(QSize(20, 20));
    box->setCursor(Qt::PointingHandCursor);
    box->setMinimumHeight(44);
    paintBoxTint(box, boxTint(false));
    m_column->addWidget(box);
    return box;
}

// Creates the form for both channels once; refresh() shows the parts that belong to the open one.
// The box is not put in the column here, as toggle() places it.
void ReadyDocSidePanel::buildSection()
{
    m_sectionBox = new QWidget(this);
    m_sectionBox->setObjectName(QStringLiteral("readyDocSection"));
    auto* column = new QVBoxLayout(m_sectionBox);
    column->setContentsMargins(4, 0, 4, 4);
    column->setSpacing(6);
    m_loader = new BusySpinner(20, currentAccent().primary, m_sectionBox);
    column->addWidget(m_loader, 0, Qt::AlignHCenter);
    m_from = smallLine(QStringLiteral("Enviar de"), m_sectionBox);
    column->addWidget(m_from);
    m_instance = new AppSelectField(QString(), m_sectionBox);
    m_instance->setObjectName(QStringLiteral("readyDocInstance"));
    // Until a read brings connected numbers (or after a failed one) the service picks the number.
    m_instance->setOptions({ AppSelectOption { QVariant(), QStringLiteral("Automático") } });
    m_instance->setValue(QVariant());
    // A null value stands for the automatic choice and is kept as no instance, so send() then
    // passes none.
    connect(m_instance, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_selectedInstance = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    column->addWidget(m_instance);
    m_recipient = smallLine(QString(), m_sectionBox);
    column->addWidget(m_recipient);
    m_to = smallLine(QStringLiteral("Para"), m_sectionBox);
    column->addWidget(m_to);
    m_email = new QLineEdit(m_sectionBox);
    m_email->setObjectName(QStringLiteral("readyDocEmail"));
    m_email->setPlaceholderText(QStringLiteral("paciente@exemplo.com.br"));
    // textChanged also fires for setText(), so the send button is re-evaluated when load() fills
    // the address. textEdited fires only for the user's own edits, which makes it the right signal
    // for the edited flag.
    connect(m_email, &QLineEdit::textChanged, this, &ReadyDocSidePanel::refresh);
    connect(m_email, &QLineEdit::textEdited, this, [this] { m_emailEdited = true; });
    column->addWidget(m_email);
    m_message = new QPlainTextEdit(m_sectionBox);
    m_message->setObjectName(QStringLiteral("readyDocMessage"));
    m_message->setPlaceholderText(QStringLiteral("Mensagem que vai junto do documento"));
    m_message->setMaximumHeight(m_message->fontMetrics().lineSpacing() * 3 + 16);
    // QPlainTextEdit has no signal limited to user edits, so fillMessage() raises a flag around
    // its own change to keep it from counting as typed.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_fillingMessage)
            m_messageEdited = true;
    });
    column->addWidget(m_message);
    m_help = smallLine(QStringLiteral("Padrão: Configurações do prontuário, aba Envios."), m_sectionBox);
    column->addWidget(m_help);
    m_send = makeFilledButton(QStringLiteral("Enviar"), m_sectionBox);
    m_send->setObjectName(QStringLiteral("readyDocSend"));
    m_send->setIcon(themedIcon(u"send", appColors().surface));
    m_sendBusy = new BusyButtonIcon(m_send, appColors().surface);
    connect(m_send, &QPushButton::clicked, this, [this] { whileAlive(this, send(), [] {}); });
    column->addWidget(m_send);
}

// Pressing the box of the open section closes it; pressing the other box switches channel while
// the form keeps its contents.
void ReadyDocSidePanel::toggle(Section section)
{
    m_section = m_section == section ? Section::none : section;
    // The section moves under its own box.
    m_column->removeWidget(m_sectionBox);
    // The section is taken out first so that it does not shift the index. The boxes sit at 0 to 3,
    // so WhatsApp at 2 puts the section at 3, and e-mail at 3 puts it at 4. When closing, it lands
    // under WhatsApp, hidden.
    const int at = m_column->indexOf(m_section == Section::email ? m_emailBox : m_whatsappBox) + 1;
    m_column->insertWidget(at, m_sectionBox);
    // m_loaded is set only by a complete read, so a failed one is retried at the next opening,
    // while the loading flag prevents two reads at once.
    if (m_section != Section::none && !m_loaded && !m_loading)
        whileAlive(this, load(), [] {});
    refresh();
}

// Safe to repeat at any time once the widgets exist: it sets everything from the current state and
// changes no state of its own. While loading, only the spinner remains visible in an open section.
void ReadyDocSidePanel::refresh()
{
    const bool whatsapp = m_section == Section::whatsapp;
    m_sectionBox->setVisible(m_section != Section::none);
    highlightBox(m_whatsappBox, whatsapp);
    highlightBox(m_emailBox, m_section == Section::email);
    m_loader->setVisible(m_loading);
    for (QWidget* part : { static_cast<QWidget*>(m_from), static_cast<QWidget*>(m_instance) })
        part->setVisible(whatsapp && !m_loading);
    m_recipient->setVisible(whatsapp && !m_loading);
    m_to->setVisible(m_section == Section::email && !m_loading);
    m_email->setVisible(m_section == Section::email && !m_loading);
    m_message->setVisible(!m_loading);
    m_help->setVisible(!m_loading);
    m_send->setVisible(!m_loading);
    m_sendBusy->setBusy(m_sending);
    m_recipient->setText(m_patientWhatsapp.isEmpty()
            ? QStringLiteral("Paciente sem WhatsApp na ficha")
            : QStringLiteral("Para: ") + m_patientWhatsapp + QStringLiteral(" (da ficha)"));
    // WhatsApp needs a number on the patient's record. E-mail needs only an "@" in the trimmed
    // text, which is a minimal check and not a validation of the address.
    const bool ready = whatsapp ? !m_patientWhatsapp.isEmpty() : m_email->text().trimmed().contains(u'@');
    m_send->setEnabled(ready && !m_sending);
}

QCoro::Task<> ReadyDocSidePanel::load()
{
    const QPointer<ReadyDocSidePanel> self(this);
    m_loading = true;
    refresh();
    // QCoro tasks start when they are called, so the four requests run side by side and the awaits
    // below merely collect their results.
    QCoro::Task<JsonList> instances = readProvider(whatsAppApiProvider).getWhatsAppInstances();
    QCoro::Task<QJsonObject> patient = readProvider(patientApiProvider).getPatient(m_inputs.patientId);
    QCoro::Task<QJsonObject> outreach = readProvider(patientApiProvider).getPatientOutreachSettings();
    QCoro::Task<QJsonObject> routing = readProvider(whatsAppApiProvider).getWhatsAppDispatchRoutes();
    JsonList readInstances;
    QJsonObject readPatient;
    QJsonObject settings;
    bool failed = false;
    // Instances, patient and settings are required together: if one fails, the whole read counts
    // as failed. Results go into locals, so nothing of the widget is touched before the check that
    // it still exists.
    try {
        auto awaitedReadInstances = co_await std::move(instances);
        readInstances = std::move(awaitedReadInstances);
        auto awaitedReadPatient = co_await std::move(patient);
        readPatient = std::move(awaitedReadPatient);
        auto awaitedSettings = co_await std::move(outreach);
        settings = std::move(awaitedSettings);
    } catch (...) {
        failed = true;
    }
    QJsonObject routes;
    try {
        auto awaitedRoutes = co_await std::move(routing);
        routes = std::move(awaitedRoutes);
    } catch (...) {
        // Without the routing the first connected number sends.
    }
    if (!self)
        co_return;
    m_loading = false;
    if (failed) {
        // The next opening reads again; meanwhile the built-in message with its placeholders.
        fillMessage(builtInDocumentMessage());
        refresh();
        co_return;
    }
    m_instances.clear();
    for (const QJsonObject& instance : readInstances) {
        if (readText(instance, u"status") == u"connected")
            m_instances.append(instance);
    }
    // Only connected numbers are candidates here, so a route to a disconnected one falls through
    // to the default route or the first connected number.
    m_selectedInstance = preferredInstanceId(m_instances, routes.value(u"routes"),
        m_inputs.isPrescription ? QStringLiteral("receitas") : QStringLiteral("prontuario"));
    const QJsonValue whatsapp = readPatient.value(u"whatsapp");
    // No WhatsApp on the record (absent or null) falls back to the phone; an empty one is none.
    m_patientWhatsapp = whatsapp.isUndefined() || whatsapp.isNull() ? readText(readPatient, u"phone")
                                                                    : whatsapp.toVariant().toString();
    // A read that comes after a failed one keeps what was typed meanwhile.
    if (!m_emailEdited)
        m_email->setText(readText(readPatient, u"email"));
    // Variables handed in by the caller take precedence; otherwise they are built from the clinic,
    // the user, the patient just read and the clinic clock's time.
    if (!m_inputs.variableTokens) {
        const std::optional<QJsonObject>& user = readProvider(authProvider).user();
        std::optional<QJsonObject> clinic;
        if (user && user->value(u"tenant").isObject())
            clinic = user->value(u"tenant").toObject();
        m_builtVariables
            = document_variables::buildTokens(clinic, user, readPatient, readProvider(clinicClockProvider).now());
    }
    // This must follow the building of the variables, because messageVariables() reads them.
    fillMessage(document_variables::applyToText(documentSendMessage(settings), messageVariables()));
    QList<AppSelectOption> options;
    // The automatic entry is offered only when no number is connected; otherwise the user picks
    // among real numbers.
    if (m_instances.isEmpty())
        options.append({ QVariant(), QStringLiteral("Automático") });
    for (const QJsonObject& instance : std::as_const(m_instances))
        options.append({ jsonIdAsString(instance.value(u"id")).value_or(QString()), instanceLabel(instance) });
    m_instance->setOptions(options);
    m_instance->setValue(m_selectedInstance ? QVariant(*m_selectedInstance) : QVariant());
    m_loaded = true;
    refresh();
}

// The message read from the clinic's settings, unless the user already wrote their own.
void ReadyDocSidePanel::fillMessage(const QString& text)
{
    if (m_messageEdited)
        return;
    // Without the flag, the built-in text set after a failed read would count as typed, and the
    // next successful read could not replace it with the clinic's message.
    m_fillingMessage = true;
    m_message->setPlainText(text);
    m_fillingMessage = false;
}

// Uses the caller's variables, else the built ones, else an empty set, as after a failed read. The
// document title is added in each case.
VariableValues ReadyDocSidePanel::messageVariables() const
{
    VariableValues values = m_inputs.variableTokens.value_or(m_builtVariables.value_or(VariableValues {}));
    values.insert(QStringLiteral("titulo_documento"), m_inputs.documentTitle);
    return values;
}

QCoro::Task<> ReadyDocSidePanel::send()
{
    // The flag is tested and set before the first suspension, so a second press during a send does
    // nothing.
    if (m_sending)
        co_return;
    const QPointer<ReadyDocSidePanel> self(this);
    m_sending = true;
    refresh();
    // The channel is fixed at the press, so opening the other section during the wait does not
    // change what is sent or which notice appears.
    const bool email = m_section == Section::email;
    const QString channel = email ? QStringLiteral("email") : QStringLiteral("whatsapp");
    const QString typed = m_message->toPlainText().trimmed();
    DeliveryOptions options;
    // Placeholders the user typed, or that remain from the built-in message, are filled in here. A
    // blank message is left unset rather than sent as an empty string.
    if (!typed.isEmpty())
        options.message = document_variables::applyToText(typed, messageVariables());
    if (m_inputs.resolvePrintTemplateId)
        options.printTemplateId = m_inputs.resolvePrintTemplateId();
    if (!email)
        options.whatsappInstanceId = m_selectedInstance;
    const std::optional<QString> address = email ? std::optional<QString>(m_email->text().trimmed()) : std::nullopt;
    // A fingerprint of what the user can vary between presses. A WhatsApp send of "Oi" from
    // instance "7" without a print template gives "whatsapp", an empty part, "Oi", "7" and an
    // empty part, joined by line breaks.
    const QString attempt = QStringList { channel, address.value_or(QString()), options.message.value_or(QString()),
        options.whatsappInstanceId.value_or(QString()), options.printTemplateId.value_or(QString()) }
                                .join(u'\n');
    // Anything changed since the lost answer makes it another send.
    if (attempt != m_lostSend)
        m_sendWrites.renew();
    std::exception_ptr failure;
    try {
        if (m_inputs.isPrescription) {
            std::optional<QCoro::Task<>> sending;
            {
                // The guard covers only the making of the call and is gone before the coroutine
                // suspends. The optional carries the started task out of that block so it can be
                // awaited afterwards.
                const WriteActionGuard keys(m_sendWrites);
                sending.emplace(
                    readProvider(prescriptionApiProvider)
                        .sendPrescription(m_inputs.patientId, m_inputs.documentId, channel, address, options));
            }
            co_await std::move(*sending);
        } else {
            std::optional<QCoro::Task<QString>> sending;
            {
                // Same scoping as for a prescription: the guard ends before the await. The string
                // this call yields is not used.
                const WriteActionGuard keys(m_sendWrites);
                sending.emplace(
                    readProvider(documentApiProvider).sendDocument(m_inputs.documentId, channel, address, options));
            }
            co_await std::move(*sending);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_sending = false;
    // Remembered only when the outcome is unknown. After a success or a definite failure it is
    // empty, which never equals an attempt since the channel is always present, so the next press
    // renews the keys.
    m_lostSend = failure && isOutcomeUnknown(failure) ? attempt : QString();
    // A lost answer is no failure: the send may have gone, and pressing again repeats nothing.
    if (failure && isOutcomeUnknown(failure)) {
        AppNotice::warning(this, unconfirmedSaveText(failure));
    } else if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível enviar"), failure));
    } else {
        AppNotice::info(this,
            email ? QStringLiteral("Documento enviado por e-mail.")
                  : QStringLiteral("Documento enviado por WhatsApp."));
        // Only a confirmed send closes the section. After an error or a lost answer it is left as
        // it is, with the text intact for another press.
        m_section = Section::none;
    }
    refresh();
}

} // namespace oravela

#include "moc_ready_document_side_panel.cpp"
