#include "features/payments/card_form_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/secret_redaction.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/own_text_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace oravela {

namespace {

using Message = std::optional<QString>;

const QString kRequired = QStringLiteral("Obrigatório");

Message requiredText(const QLineEdit* edit)
{
    return edit->text().trimmed().isEmpty() ? Message(kRequired) : std::nullopt;
}

int digitCount(const QLineEdit* edit) { return int(AppMasks::strip(edit->text()).size()); }

std::unique_ptr<CharacterFilter> digitsUpTo(int length)
{
    return std::make_unique<CharacterFilter>(
        CharacterFilter::Options { [](QChar c) { return c >= u'0' && c <= u'9'; }, length });
}

const QString kFailureContext = QStringLiteral("Cartão não cadastrado");

QString errorMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, QStringLiteral("Não foi possível salvar o cartão."));
    } catch (const std::exception& other) {
        return QStringLiteral("Erro ao salvar o cartão: ") + QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("Erro ao salvar o cartão: erro desconhecido");
    }
}

// The caller's save with its failure turned into the dialog's text. A service that echoes what it received
// must not put the card into a notice: the typed number and code are cut out of the reason.
QCoro::Task<> saveCard(CardFormDialog::SaveCard save, QJsonObject card)
{
    const QString number = card.value(u"number").toString();
    const QString code = card.value(u"ccv").toString();
    QString reason;
    try {
        co_await save(std::move(card));
        co_return;
    } catch (...) {
        // A lost answer stays one: the card may be stored, and the next press must send it under the same key.
        if (isOutcomeUnknown(std::current_exception()))
            throw;
        reason = errorMessage(std::current_exception());
    }
    for (const QString& secret : { number, code }) {
        if (!secret.isEmpty())
            reason.replace(secret, QStringLiteral("[redacted]"));
    }
    throw PlainFailure(redactSecrets(reason));
}

// setText rather than clear(): it also drops the input's undo history, which would keep the digits.
void wipe(QLineEdit* input) { input->setText(QString()); }

// The failure box: the reason on a light tint of its tone (the error colour, or a warning's for a lost answer).
class FailureBox : public QWidget
{
public:
    explicit FailureBox(QLabel* text)
        : m_text(text)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(text);
    }

    void setTone(const QColor& tone)
    {
        m_tone = tone;
        setOwnTextColor(m_text, tone);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_tone, 0.12));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QLabel* m_text;
    QColor m_tone = appColors().danger;
};

} // namespace

CardFormDialog::CardFormDialog(QWidget* context, SaveCard save, const QString& note)
    : AppFormDialog(context, QStringLiteral("Cadastrar cartão"), FormDialogSizing { 760, 1100 })
    , m_save(std::move(save))
    , m_failure(new QLabel)
    , m_saveButton(makeFilledButton(QStringLiteral("Salvar cartão")))
    , m_cancelButton(makeTextButton(QStringLiteral("Cancelar")))
    , m_saveAction(new SaveAction(this, m_saveButton, kFailureContext))
{
    setObjectName(QStringLiteral("cardFormDialog"));
    auto* noteLabel = new QLabel(note);
    noteLabel->setWordWrap(true);
    noteLabel->setProperty("textRole", QStringLiteral("muted"));
    QFont small = noteLabel->font();
    small.setPixelSize(13);
    noteLabel->setFont(small);
    fields()->addFullWidthField(noteLabel);

    m_number = addInput(QStringLiteral("Número do cartão"), "cardNumber", true);
    installInputFormatter(m_number, digitsUpTo(19));
    m_printedName = addInput(QStringLiteral("Nome impresso no cartão"), "cardPrintedName");
    installInputFormatter(m_printedName,
        std::make_unique<CharacterFilter>(CharacterFilter::Options { [](QChar) { return true; }, -1, true }));
    m_expiry = addInput(QStringLiteral("Validade"), "cardExpiry");
    m_expiry->setPlaceholderText(QStringLiteral("MM/AAAA"));
    installInputFormatter(m_expiry, std::make_unique<PatternMask>(QStringLiteral("00/0000")));
    m_cvv = addInput(QStringLiteral("Código de segurança (CVV)"), "cardCvv");
    installInputFormatter(m_cvv, digitsUpTo(4));

    auto* section = new QLabel(QStringLiteral("Dados do titular do cartão"));
    section->setProperty("textRole", QStringLiteral("subtitle"));
    fields()->addFullWidthField(section);

    m_fullName = addInput(QStringLiteral("Nome completo"), "cardFullName");
    m_document = addInput(QStringLiteral("CPF ou CNPJ"), "cardDocument");
    installInputFormatter(m_document, AppMasks::cpfCnpj());
    m_email = addInput(QStringLiteral("E-mail"), "cardEmail");
    m_phone = addInput(QStringLiteral("Telefone"), "cardPhone");
    installInputFormatter(m_phone, std::make_unique<PatternMask>(AppMasks::mobilePattern));
    m_postcode = addInput(QStringLiteral("CEP"), "cardPostcode");
    installInputFormatter(m_postcode, AppMasks::newCep());
    m_addressNumber = addInput(QStringLiteral("Número do endereço"), "cardAddressNumber");
    m_addressNumber->setMaxLength(10);
    frameOf(m_addressNumber)->setHelperText(QStringLiteral("Só o número, sem complemento"));

    const auto validator = [this](QLineEdit* edit, std::function<Message(const QLineEdit*)> rule) {
        frameOf(edit)->setValidator([edit, rule] { return rule(edit); });
    };
    validator(m_number, [](const QLineEdit* e) { return numberError(e->text()); });
    validator(m_printedName, requiredText);
    validator(m_expiry, [](const QLineEdit* e) { return expiryError(e->text(), QDate::currentDate()); });
    validator(m_cvv,
        [](const QLineEdit* e) { return digitCount(e) <= 2 ? Message(QStringLiteral("CVV inválido")) : std::nullopt; });
    validator(m_fullName, requiredText);
    validator(m_document, [](const QLineEdit* e) {
        return digitCount(e) != 11 && digitCount(e) != 14 ? Message(QStringLiteral("CPF ou CNPJ inválido"))
                                                          : std::nullopt;
    });
    validator(m_email, [](const QLineEdit* e) {
        return e->text().contains(u'@') ? std::nullopt : Message(QStringLiteral("E-mail inválido"));
    });
    validator(m_phone, [](const QLineEdit* e) {
        return digitCount(e) <= 9 ? Message(QStringLiteral("Telefone inválido")) : std::nullopt;
    });
    validator(m_postcode,
        [](const QLineEdit* e) { return digitCount(e) != 8 ? Message(QStringLiteral("CEP inválido")) : std::nullopt; });
    validator(m_addressNumber, requiredText);

    m_failure->setObjectName(QStringLiteral("cardFailureBox"));
    // The service's reason, shown as it came.
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failureBox = new FailureBox(m_failure);
    m_failureBox->hide();
    fields()->addFullWidthField(m_failureBox);

    for (QLineEdit* secret : { m_number, m_cvv })
        secret->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &CardFormDialog::save);
    setActions({ m_cancelButton, m_saveButton });
    // The save action also refuses every way out while the card is being stored, so the caller is never
    // told "not saved" about a card the service keeps.
    m_saveAction->lockWhileSaving({ m_cancelButton, static_cast<QWidget*>(dialogTitle()) });
    // The notice tells the reason alone; the box in the form names what failed.
    m_saveAction->setFailureWording([](std::exception_ptr error) { return messageFromError(error); });
    connect(m_saveAction, &SaveAction::failed, this, &CardFormDialog::showFailure);
    connect(this, &QDialog::finished, this, &CardFormDialog::wipeCardInputs);
    QTimer::singleShot(0, m_number, [number = m_number] { number->setFocus(Qt::OtherFocusReason); });
}

CardFormDialog::~CardFormDialog() { wipeCardInputs(); }

bool CardFormDialog::isSaving() const { return m_saveAction->isSaving(); }

QLineEdit* CardFormDialog::addInput(const QString& label, const char* name, bool fullRow)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    auto* frame = new AppFieldFrame(label, edit);
    m_frames.insert(edit, frame);
    if (fullRow)
        fields()->addFullWidthField(frame);
    else
        fields()->addField(frame);
    return edit;
}

QString CardFormDialog::failureText() const { return m_failureBox->isHidden() ? QString() : m_failure->text(); }

std::optional<QString> CardFormDialog::numberError(const QString& text)
{
    const QString digits = AppMasks::strip(text);
    if (digits.size() < 13 || digits.size() > 19)
        return QStringLiteral("Número do cartão inválido");
    return std::nullopt;
}

std::optional<QString> CardFormDialog::expiryError(const QString& text, QDate today)
{
    const QStringList parts = text.split(u'/');
    bool monthOk = false;
    bool yearOk = false;
    const int month = parts.value(0).toInt(&monthOk);
    const int year = parts.size() > 1 ? parts.at(1).toInt(&yearOk) : 0;
    if (!monthOk || !yearOk || month < 1 || month > 12)
        return QStringLiteral("Use MM/AAAA");
    if (year < today.year() || (year == today.year() && month < today.month()))
        return QStringLiteral("Cartão vencido");
    return std::nullopt;
}

QJsonObject CardFormDialog::cardMap() const
{
    const QStringList expiry = m_expiry->text().split(u'/');
    return QJsonObject {
        { QStringLiteral("holder_name"), m_printedName->text().trimmed() },
        { QStringLiteral("number"), AppMasks::strip(m_number->text()) },
        { QStringLiteral("expiry_month"), expiry.value(0).toInt() },
        { QStringLiteral("expiry_year"), expiry.value(1).toInt() },
        { QStringLiteral("ccv"), m_cvv->text().trimmed() },
        { QStringLiteral("holder"),
            QJsonObject {
                { QStringLiteral("name"), m_fullName->text().trimmed() },
                { QStringLiteral("email"), m_email->text().trimmed() },
                { QStringLiteral("cpf_cnpj"), AppMasks::strip(m_document->text()) },
                { QStringLiteral("postal_code"), AppMasks::strip(m_postcode->text()) },
                { QStringLiteral("address_number"), m_addressNumber->text().trimmed() },
                { QStringLiteral("phone"), AppMasks::strip(m_phone->text()) },
            } },
    };
}

void CardFormDialog::showFailure(const QString& reason)
{
    // A lost answer is no refusal: the card may well be stored.
    const bool lost = tellsOfLostAnswer(reason);
    m_failure->setText(lost ? reason : kFailureContext + QStringLiteral(": ") + reason);
    static_cast<FailureBox*>(m_failureBox)->setTone(lost ? appColors().gold600 : appColors().danger);
    m_failureBox->show();
}

void CardFormDialog::wipeCardInputs()
{
    wipe(m_number);
    wipe(m_cvv);
}

void CardFormDialog::save()
{
    if (isSaving() || !validateAndScrollToFirstError(scrollArea()->widget()))
        return;
    m_failureBox->hide();
    m_saveAction->run(
        [save = m_save, card = cardMap(), lost = m_lost] { return notingLostAnswer(saveCard(save, card), lost); });
}

QCoro::Task<std::optional<bool>> showCardFormDialog(
    QWidget* context, CardFormDialog::SaveCard save, QString note, std::shared_ptr<bool> answerLost)
{
    // The dialog's arguments live in this frame, not in the awaited expression.
    auto* dialog = new CardFormDialog(context, std::move(save), note);
    if (answerLost)
        dialog->noteLostAnswersIn(std::move(answerLost));
    QCoro::Task<std::optional<QVariant>> showing = runAppDialog(dialog, CardFormDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(showing);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_card_form_dialog.cpp"
