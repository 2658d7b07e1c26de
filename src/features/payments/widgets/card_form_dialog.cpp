/*
 * Collects a card and its holder's data, checks them and passes them as JSON to the save function
 * given by the opener. Each input is created through addInput, which pairs it with the frame that
 * shows its error; masks limit what can be typed and validators judge the result on saving. save()
 * runs the checks, builds the map and starts the task, and m_saving then blocks both a second save
 * and leaving. Success closes the dialog with true, while a failure unlocks it and leaves the
 * typed values in place.
 */
#include "features/payments/widgets/card_form_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/state/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"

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

// An empty Message means valid, here and in the other rules. Text made only of spaces counts as
// missing.
Message requiredText(const QLineEdit* edit)
{
    return edit->text().trimmed().isEmpty() ? Message(kRequired) : std::nullopt;
}

// Counts what AppMasks::strip leaves, the same form that cardMap sends for these fields, so mask
// characters such as dots and slashes do not add to the length.
int digitCount(const QLineEdit* edit) { return int(AppMasks::strip(edit->text()).size()); }

// Compares with '0' to '9' instead of using QChar::isDigit, which would also accept the digits of
// other scripts.
std::unique_ptr<CharacterFilter> digitsUpTo(int length)
{
    return std::make_unique<CharacterFilter>(
        CharacterFilter::Options { [](QChar c) { return c >= u'0' && c <= u'9'; }, length });
}

// Catch clauses are tried in order, so the specific RequestFailure has to stand before
// std::exception and the catch-all last. The text of what() is read as UTF-8, and the pointer must
// not be null.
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

// The failure box: the reason on a light tint of the error colour.
class FailureBox : public QWidget
{
public:
    explicit FailureBox(QLabel* text)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        // Adding the label to the layout makes this box its parent, so hiding the box hides the
        // text and destroying it destroys the label.
        layout->addWidget(text);
    }

protected:
    // The colour is looked up at each paint, so a changed palette shows at the next repaint. The
    // label is a child widget and is drawn afterwards, on top of the tint.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(appColors().danger, 0.12));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// m_spinner is a child of m_saveButton, so the button has to be initialised before it. The order
// of the addInput calls below sets the order of the fields in the form.
CardFormDialog::CardFormDialog(QWidget* context, SaveAction save, const QString& note)
    : AppFormDialog(context, QStringLiteral("Cadastrar cartão"), FormDialogSizing { 760, 1100 })
    , m_save(std::move(save))
    , m_failure(new QLabel)
    , m_saveButton(makeFilledButton(QStringLiteral("Salvar cartão")))
    , m_cancelButton(makeTextButton(QStringLiteral("Cancelar")))
    , m_spinner(new BusySpinner(18, currentAccent().onSecondary, m_saveButton))
{
    setObjectName(QStringLiteral("cardFormDialog"));
    auto* noteLabel = new QLabel(note);
    noteLabel->setWordWrap(true);
    noteLabel->setProperty("textRole", QStringLiteral("muted"));
    QFont small = noteLabel->font();
    small.setPixelSize(13);
    noteLabel->setFont(small);
    fields()->addFullWidthField(noteLabel);

    m_number = addInput(QStringLiteral("Número do cartão"), true);
    installInputFormatter(m_number, digitsUpTo(19));
    m_printedName = addInput(QStringLiteral("Nome impresso no cartão"));
    installInputFormatter(m_printedName,
        std::make_unique<CharacterFilter>(CharacterFilter::Options { [](QChar) { return true; }, -1, true }));
    m_expiry = addInput(QStringLiteral("Validade"));
    m_expiry->setPlaceholderText(QStringLiteral("MM/AAAA"));
    // The mask supplies the slash that expiryError and cardMap split on, so a different separator
    // here would break both.
    installInputFormatter(m_expiry, std::make_unique<PatternMask>(QStringLiteral("00/0000")));
    m_cvv = addInput(QStringLiteral("Código de segurança (CVV)"));
    installInputFormatter(m_cvv, digitsUpTo(4));

    auto* section = new QLabel(QStringLiteral("Dados do titular do cartão"));
    section->setProperty("textRole", QStringLiteral("subtitle"));
    fields()->addFullWidthField(section);

    m_fullName = addInput(QStringLiteral("Nome completo"));
    m_document = addInput(QStringLiteral("CPF ou CNPJ"));
    installInputFormatter(m_document, AppMasks::cpfCnpj());
    m_email = addInput(QStringLiteral("E-mail"));
    m_phone = addInput(QStringLiteral("Telefone"));
    installInputFormatter(m_phone, std::make_unique<PatternMask>(AppMasks::mobilePattern));
    m_postcode = addInput(QStringLiteral("CEP"));
    installInputFormatter(m_postcode, AppMasks::newCep());
    m_addressNumber = addInput(QStringLiteral("Número do endereço"));
    m_addressNumber->setMaxLength(10);
    frameOf(m_addressNumber)->setHelperText(QStringLiteral("Só o número, sem complemento"));

    // Ties a rule to the frame of its field and hands it the edit on each check, so one rule such
    // as requiredText can serve several fields.
    const auto validator = [this](QLineEdit* edit, std::function<Message(const QLineEdit*)> rule) {
        frameOf(edit)->setValidator([edit, rule] { return rule(edit); });
    };
    // Accepts 13 to 19 digits; the input filter already stops at 19. Only the length is checked,
    // not the check digit.
    validator(m_number, [](const QLineEdit* e) {
        return digitCount(e) < 13 || digitCount(e) > 19 ? Message(QStringLiteral("Número do cartão inválido"))
                                                        : std::nullopt;
    });
    validator(m_printedName, requiredText);
    // The current date is read when the rule runs, not when the dialog opens, so a form left open
    // past the end of a month is judged by the new one.
    validator(m_expiry, [](const QLineEdit* e) { return expiryError(e->text(), QDate::currentDate()); });
    // Together with the input limit of 4 this accepts three or four digits: 12 is refused, while
    // 123 and 1234 pass.
    validator(m_cvv,
        [](const QLineEdit* e) { return digitCount(e) <= 2 ? Message(QStringLiteral("CVV inválido")) : std::nullopt; });
    validator(m_fullName, requiredText);
    // A CPF has 11 digits and a CNPJ has 14; 12 or 13 mean a CNPJ that is not fully typed.
    validator(m_document, [](const QLineEdit* e) {
        return digitCount(e) != 11 && digitCount(e) != 14 ? Message(QStringLiteral("CPF ou CNPJ inválido"))
                                                          : std::nullopt;
    });
    // Only the presence of an @ is tested, so this catches a wrong kind of text and not a mistyped
    // address.
    validator(m_email, [](const QLineEdit* e) {
        return e->text().contains(u'@') ? std::nullopt : Message(QStringLiteral("E-mail inválido"));
    });
    // Ten digits are the least accepted, enough for a two-digit area code and an eight-digit
    // number. Nine digits, a mobile number without its area code, are refused.
    validator(m_phone, [](const QLineEdit* e) {
        return digitCount(e) <= 9 ? Message(QStringLiteral("Telefone inválido")) : std::nullopt;
    });
    validator(m_postcode,
        [](const QLineEdit* e) { return digitCount(e) != 8 ? Message(QStringLiteral("CEP inválido")) : std::nullopt; });
    validator(m_addressNumber, requiredText);

    m_failure->setObjectName(QStringLiteral("cardFailureBox"));
    m_failure->setWordWrap(true);
    m_failure->setProperty("textRole", QStringLiteral("danger"));
    m_failureBox = new FailureBox(m_failure);
    m_failureBox->hide();
    fields()->addFullWidthField(m_failureBox);

    m_spinner->hide();
    // The spinner sits in a layout inside the button and is centred over it, which is why
    // setSaving empties the button's text while it shows.
    auto* spinnerLayout = new QHBoxLayout(m_saveButton);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &CardFormDialog::save);
    setActions({ m_cancelButton, m_saveButton });
    // A save in flight keeps the dialog open: the typed card must not vanish before the answer.
    setLeaveGuard([this] { return !m_saving; }, {});
    QTimer::singleShot(0, m_number, [number = m_number] { number->setFocus(Qt::OtherFocusReason); });
}

// The frame is recorded in m_frames because validators and helper texts are set on the frame,
// while the callers keep only the edit. An input made without this method would have no entry
// there.
QLineEdit* CardFormDialog::addInput(const QString& label, bool fullRow)
{
    auto* edit = new QLineEdit;
    auto* frame = new AppFieldFrame(label, edit);
    m_frames.insert(edit, frame);
    if (fullRow)
        fields()->addFullWidthField(frame);
    else
        fields()->addField(frame);
    return edit;
}

QList<QLineEdit*> CardFormDialog::inputs() const
{
    return { m_number, m_printedName, m_expiry, m_cvv, m_fullName, m_document, m_email, m_phone, m_postcode,
        m_addressNumber };
}

// isHidden looks only at the box's own state, so the message can be read even while the dialog
// itself is not on screen.
QString CardFormDialog::failureText() const { return m_failureBox->isHidden() ? QString() : m_failure->text(); }

// The date comes in as a parameter, so the result depends only on the arguments. A card is good
// through its whole month: with today in June 2030, 06/2030 passes, 05/2030 is expired and 13/2030
// gets the format message.
std::optional<QString> CardFormDialog::expiryError(const QString& text, QDate today)
{
    const QStringList parts = text.split(u'/');
    bool monthOk = false;
    bool yearOk = false;
    const int month = parts.value(0).toInt(&monthOk);
    // Text without a slash leaves yearOk false and so gets the format message. A two-digit year
    // does parse: 06/30 is read as year 30 and reported as expired.
    const int year = parts.size() > 1 ? parts.at(1).toInt(&yearOk) : 0;
    if (!monthOk || !yearOk || month < 1 || month > 12)
        return QStringLiteral("Use MM/AAAA");
    if (year < today.year() || (year == today.year() && month < today.month()))
        return QStringLiteral("Cartão vencido");
    return std::nullopt;
}

// Meant to be called after validation, since an expiry that cannot be read would silently become 0
// here. Month and year go out as numbers, so 07/2030 becomes 7 and 2030, while masked fields go
// out stripped.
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

// The flag is what save() and the leave guard look at; the rest is its display. Both buttons, the
// text and the spinner change together, so each path out of a save has to call this with false.
void CardFormDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setEnabled(!saving);
    m_cancelButton->setEnabled(!saving);
    m_saveButton->setText(saving ? QString() : QStringLiteral("Salvar cartão"));
    m_spinner->setVisible(saving);
}

// The notice passes, while the box stays in the form until the next valid attempt hides it.
void CardFormDialog::fail(const QString& message)
{
    m_failure->setText(QStringLiteral("Cartão não cadastrado: ") + message);
    m_failureBox->show();
    AppNotice::error(this, message);
}

void CardFormDialog::save()
{
    // The saving test comes first, so a repeated click does not validate or scroll. An invalid
    // form stops here, before any card data is gathered.
    if (m_saving || !validateAndScrollToFirstError(scrollArea()->widget()))
        return;
    const QJsonObject card = cardMap();
    m_failureBox->hide();
    // Set before m_save is called: the task may finish at once, and a later call would lock the
    // dialog again after its callback had unlocked it.
    setSaving(true);
    // The callbacks are bound to this dialog's lifetime through whileAlive, since both of them use
    // its members.
    whileAlive(
        this, m_save(card),
        [this] {
            // Cleared before closing, because the leave guard answers no for as long as m_saving
            // is set.
            setSaving(false);
            closeWith(true);
        },
        [this](std::exception_ptr error) {
            setSaving(false);
            fail(errorMessage(error));
        });
}

// Has three results: true when the card was saved, false when the user pressed cancel, and empty
// when the dialog ended without an answer. The save function and the note are taken by value, so
// the coroutine holds its own copies.
QCoro::Task<std::optional<bool>> showCardFormDialog(QWidget* context, CardFormDialog::SaveAction save, QString note)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new CardFormDialog(context, std::move(save), note), CardFormDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela
