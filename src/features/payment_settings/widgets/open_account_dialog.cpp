/*
 * Shows the form that opens a payment account and sends it. The constructor builds the fields,
 * fills them from the prefill and only then connects the postcode lookup and the switch between
 * company and person. On submit the texts go to accountOpeningBody, which gives either a body to
 * send or a refusal to show, and SaveAction runs the write. Fields are found by key in one map,
 * shared by the prefill, the submit and the locking during a save. The lost-answer flag is shared
 * with the caller, so it can outlast the dialog.
 */
#include "features/payment_settings/widgets/open_account_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/postcode_autofill.h"
#include "features/payment_settings/models/patient_payments_rules.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace oravela {

namespace {

// Going through QVariant lets a number serve as well as a string: 120 becomes "120". An absent or
// null value becomes empty text, which the prefill loop skips.
QString prefillText(const QJsonObject& prefill, const QString& key)
{
    return prefill.value(key).toVariant().toString().trimmed();
}

// The prefilled income in reais, a number or its text ("50000.00"); none when it reads as neither.
std::optional<qint64> prefillIncomeCents(const QJsonValue& value)
{
    // A JSON number is taken as it is; otherwise ok is set by the text's parse. That parse wants a
    // decimal point: "50000.00" gives 5000000 cents, while "50.000,00" gives none.
    bool ok = value.isDouble();
    const double reais = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
    return ok ? roundedCents(reais * 100) : std::nullopt;
}

// The case is told by the message's wording, not by a code. Opening again cannot help a document
// that already has an account, so the text sends the user to the other way in; other messages pass
// unchanged.
QString openingFailureText(std::exception_ptr error)
{
    const QString text = messageFromError(error, QStringLiteral("Não foi possível abrir a conta."));
    if (saysDocumentHasAccount(text))
        return QStringLiteral("Esse CPF/CNPJ já tem conta no Asaas. Feche esta janela e use \"Conectar minha "
                              "conta\" com a chave de API dela.");
    return text;
}

} // namespace

// A caller that passes no flag gets a fresh one, so submit always has a flag to hand on.
OpenAccountDialog::OpenAccountDialog(QWidget* context, const QJsonObject& prefill, std::shared_ptr<bool> lost)
    : AppFormDialog(context, QStringLiteral("Abrir conta de recebimento"))
    , m_companyType(new AppSelectField(QStringLiteral("Tipo de empresa")))
    , m_lost(lost ? std::move(lost) : std::make_shared<bool>(false))
{
    setObjectName(QStringLiteral("openAccountDialog"));
    auto* intro = mutedPaymentText(QStringLiteral("A conta é aberta no nome da clínica e o dinheiro dos pacientes cai "
                                                  "direto nela. Os dados abaixo são exigidos pelo Banco Central para "
                                                  "abrir conta de pagamento."),
        13, this);
    fields()->addFullWidthField(intro);
    addText(QStringLiteral("name"), QStringLiteral("Razão social ou nome da clínica"), {}, false);
    QLineEdit* document = addText(QStringLiteral("document"), QStringLiteral("CNPJ ou CPF"), {}, false);
    installInputFormatter(document, AppMasks::cpfCnpj());
    m_companyType->setObjectName(QStringLiteral("openAccountCompanyType"));
    m_companyType->setPlaceholder(QStringLiteral("Selecione"));
    m_companyType->setOptions({ { QStringLiteral("MEI"), QStringLiteral("MEI") },
        { QStringLiteral("LIMITED"), QStringLiteral("Sociedade limitada (LTDA)") },
        { QStringLiteral("INDIVIDUAL"), QStringLiteral("Empresário individual") },
        { QStringLiteral("ASSOCIATION"), QStringLiteral("Associação / entidade sem fins lucrativos") } });
    // The company type or the holder's birth date, by the document: one place in the grid, beside the e-mail.
    auto* kindSlot = new QWidget;
    kindSlot->setObjectName(QStringLiteral("openAccountKindSlot"));
    auto* kindColumn = new QVBoxLayout(kindSlot);
    kindColumn->setContentsMargins(0, 0, 0, 0);
    kindColumn->addWidget(m_companyType);
    auto* birth = new QLineEdit;
    birth->setObjectName(QStringLiteral("openAccount_birth_date"));
    birth->setPlaceholderText(QStringLiteral("DD/MM/AAAA"));
    m_birthFrame = new AppFieldFrame(QStringLiteral("Data de nascimento do titular"), birth);
    kindColumn->addWidget(m_birthFrame);
    // This field shares a slot with the company type and so is not made by addText. It has to be
    // registered by hand, or the prefill, submit and the locking would not find it.
    m_fields.insert(QStringLiteral("birth_date"), birth);
    m_frames.insert(QStringLiteral("birth_date"), m_birthFrame);
    fields()->addField(kindSlot);
    installInputFormatter(birth, AppMasks::newDate());
    addText(QStringLiteral("email"), QStringLiteral("E-mail da conta"), {}, false);
    installInputFormatter(
        addText(QStringLiteral("mobile_phone"), QStringLiteral("Celular"), QStringLiteral("(27) 99999-0000"), false),
        AppMasks::phone());
    installInputFormatter(addText(QStringLiteral("income_value"), QStringLiteral("Faturamento mensal"),
                              QStringLiteral("R$ 50.000,00"), false),
        AppMasks::currency());
    QLineEdit* cep = addText(QStringLiteral("postal_code"), QStringLiteral("CEP"), QStringLiteral("00000-000"), false);
    installInputFormatter(cep, AppMasks::newCep());
    addText(QStringLiteral("address"), QStringLiteral("Rua"), {}, true);
    addText(QStringLiteral("address_number"), QStringLiteral("Número"), {}, false);
    addText(QStringLiteral("province"), QStringLiteral("Bairro"), {}, false);
    addText(QStringLiteral("complement"), QStringLiteral("Complemento (opcional)"), {}, true);

    // The prefill as the masks would show it typed.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // The prefill uses the same keys as the fields. The company type is not in this map, so it
        // is not prefilled.
        const QString text = prefillText(prefill, it.key());
        if (text.isEmpty())
            continue;
        if (it.key() == u"document")
            setMaskedText(*it, AppMasks::strip(text));
        else if (it.key() == u"mobile_phone")
            setMaskedText(*it, AppMasks::strip(AppMasks::formatPhone(AppMasks::strip(text))));
        else if (it.key() == u"postal_code")
            setMaskedText(*it, AppMasks::strip(text));
        else if (it.key() == u"income_value") {
            // The mask is given the amount as bare digits in cents: a prefill of "50000.00" goes
            // in as "5000000". A value that can't be read leaves the field empty.
            if (const std::optional<qint64> cents = prefillIncomeCents(prefill.value(it.key())))
                setMaskedText(*it, QString::number(*cents));
        } else {
            (*it)->setText(text);
        }
    }
    // Created after the prefill, so it hears no change signal from the postcode filled in above.
    m_postcode = new PostcodeAutofill(
        cep, { .street = field(QStringLiteral("address")), .neighbourhood = field(QStringLiteral("province")) }, this);
    m_postcode->setOncePerPostcode(true);
    connect(m_postcode, &PostcodeAutofill::lookupFailed, this,
        [this](const QString& message) { AppNotice::info(this, message); });
    // A small spinner at the field's end while the address is looked up.
    auto* spinner = new BusySpinner(16, currentAccent().primary);
    spinner->setObjectName(QStringLiteral("openAccountCepLookup"));
    // A layout set on the line edit itself puts the spinner inside the field, and the stretch
    // pushes it to the right end.
    auto* cepEnd = new QHBoxLayout(cep);
    cepEnd->setContentsMargins(0, 0, 10, 0);
    cepEnd->addStretch(1);
    cepEnd->addWidget(spinner, 0, Qt::AlignVCenter);
    // Keeps a long text from running under the spinner.
    cep->setTextMargins(0, 0, 24, 0);
    spinner->hide();
    connect(m_postcode, &PostcodeAutofill::lookingUpChanged, spinner, &QWidget::setVisible);
    connect(document, &QLineEdit::textChanged, this, &OpenAccountDialog::showDocumentKind);
    // The prefill was set before the connection above, so the first state has to be worked out
    // here; without this call both fields would show until the document changed.
    showDocumentKind();

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* open = makeFilledButton(QStringLiteral("Abrir conta"));
    open->setObjectName(QStringLiteral("openAccountSubmit"));
    // The false given here is what showOpenAccountDialog returns to its caller.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(open, &QPushButton::clicked, this, &OpenAccountDialog::submit);
    setActions({ cancel, open });
    m_save = new SaveAction(this, open, QStringLiteral("Erro"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording(openingFailureText);
    // The company type is not in m_fields, so it is listed by hand beside the cancel button; the
    // loop adds each text field. The values on screen can't then drift from those being sent.
    QList<QWidget*> locked { cancel, m_companyType };
    for (QLineEdit* edit : std::as_const(m_fields))
        locked.append(edit);
    m_save->lockWhileSaving(locked);
}

// The key ties the field together: it names the widget, matches the prefill and is how submit
// reads the text back. A key used twice would replace the earlier entry. The edit is returned so
// that the caller can put a mask on it.
QLineEdit* OpenAccountDialog::addText(const QString& key, const QString& label, const QString& hint, bool fullRow)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("openAccount_") + key);
    edit->setPlaceholderText(hint);
    auto* frame = new AppFieldFrame(label, edit);
    if (fullRow)
        fields()->addFullWidthField(frame);
    else
        fields()->addField(frame);
    m_fields.insert(key, edit);
    m_frames.insert(key, frame);
    return edit;
}

// Counts the characters without the mask: a CPF has 11 and a CNPJ 14, so the company type appears
// from the 12th on, and an empty document counts as a person. Only visibility changes; a value in
// the hidden field stays and is still passed on by submit.
void OpenAccountDialog::showDocumentKind()
{
    const bool company = AppMasks::strip(field(QStringLiteral("document"))->text()).size() > 11;
    m_companyType->setVisible(company);
    m_birthFrame->setVisible(!company);
}

void OpenAccountDialog::submit()
{
    // A second call during a save is dropped, so one form does not start two openings at once.
    if (m_save->isSaving())
        return;
    const auto text = [this](const char* key) { return field(QLatin1String(key))->text(); };
    const QVariant companyType = m_companyType->value();
    // The values are matched by position, and nearly all are plain strings, so two swapped entries
    // would still compile. Keep the order of AccountOpeningForm. With no company type chosen the
    // last one is empty, not an empty string.
    const AccountOpeningForm form { text("name"), text("email"), text("document"), text("mobile_phone"),
        text("birth_date"), text("income_value"), text("postal_code"), text("address"), text("address_number"),
        text("complement"), text("province"),
        companyType.isValid() ? std::optional<QString>(companyType.toString()) : std::nullopt };
    const AccountOpeningBody opening = accountOpeningBody(form);
    // On a refusal nothing is sent and the dialog stays open with what was typed.
    if (!opening.body) {
        AppNotice::info(this, opening.refusal);
        return;
    }
    // The body and the flag are captured by value because opening ends with this method, while the
    // write can still be running. The reply's content is dropped; only success or failure counts,
    // and a lost answer is noted in the shared flag.
    m_save->run([body = *opening.body, lost = m_lost] {
        return notingLostAnswer(
            discardValue(readProvider(patientPaymentSettingsApiProvider).openPatientPaymentAccount(body)), lost);
    });
}

// The context is used only before the wait, to build the dialog. A dialog that ends without an
// answer counts as false, the same as a cancel.
QCoro::Task<bool> showOpenAccountDialog(QWidget* context, QJsonObject prefill, std::shared_ptr<bool> lost)
{
    const QString key = QStringLiteral("open_account");
    auto running = runAppDialog(new OpenAccountDialog(context, prefill, std::move(lost)), key);
    const std::optional<QVariant> answer = co_await std::move(running);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_open_account_dialog.cpp"
