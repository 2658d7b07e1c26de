/*
 * Builds the card that edits the contacts receiving the outflow code, reads the stored ones and
 * sends the edited ones back. The constructor creates the widgets once and starts load; load and
 * save then record where they are in m_loading, m_loaded and m_saving, and render turns those
 * three flags into what is visible and enabled. Answers from the service reach the fields through
 * fill, whether they come from a read or a save. Both requests are asynchronous, so the card may
 * be destroyed before an answer arrives.
 */
#include "features/payment_settings/widgets/outflow_confirmation_card.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Blank fields are dropped and the order is kept, so a contact typed only in the second field goes
// out as a one-entry list. Two blank fields give an empty list.
QStringList outflowValues(QLineEdit* const (&fields)[2])
{
    QStringList values;
    for (QLineEdit* field : fields) {
        const QString text = formattedFieldValue(field).trimmed();
        if (!text.isEmpty())
            values.append(text);
    }
    return values;
}

} // namespace

OutflowConfirmationCard::OutflowConfirmationCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outflowConfirmationCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const PaymentSettingsCard card = makePaymentSettingsCard(this);
    outer->addWidget(card.card);
    // The card's children are parented to the widget that carries its column, not to this widget.
    QWidget* inside = card.column->parentWidget();
    auto* title = new QWidget(inside);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(paymentIcon(QStringLiteral("shield"), appColors().sage700, 18, title));
    auto* titleText = new QLabel(QStringLiteral("Código para tirar dinheiro da conta"), title);
    titleText->setProperty("textRole", QStringLiteral("subtitle"));
    titleRow->addWidget(titleText, 1);
    card.column->addWidget(title);
    card.column->addWidget(mutedPaymentText(
        QStringLiteral("Sacar, pagar Pix e pagar conta com o saldo só saem com um código de 6 dígitos. Ele vai para "
                       "os contatos abaixo (até 2 e-mails e 2 celulares, por exemplo dono e gestor). Deixando em "
                       "branco, vai para o e-mail de quem está fazendo a operação."),
        13, inside));
    m_whatsappNote
        = mutedPaymentText(QStringLiteral("Por enquanto o código sai por e-mail. Os celulares passam a "
                                          "receber pelo WhatsApp da Oravela assim que esse envio for ligado."),
            12, inside);
    card.column->addWidget(m_whatsappNote);
    // A range of 0 to 0 puts a QProgressBar in its busy state, which suits a read whose progress
    // is unknown.
    m_progress = new QProgressBar(inside);
    m_progress->setRange(0, 0);
    m_progress->setMaximumHeight(4);
    m_progress->setTextVisible(false);
    card.column->addWidget(m_progress);

    m_failure = new QWidget(inside);
    auto* failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    auto* failureText = new QLabel(QStringLiteral("Não foi possível carregar os contatos."), m_failure);
    failureText->setObjectName(QStringLiteral("outflowLoadFailure"));
    failureText->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    failureRow->addWidget(failureText);
    auto* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_failure);
    connect(retry, &QPushButton::clicked, this, &OutflowConfirmationCard::load);
    failureRow->addWidget(retry);
    failureRow->addStretch(1);
    card.column->addWidget(m_failure);

    m_fields = new QWidget(inside);
    auto* flow = new FlowLayout(m_fields, 12, 12);
    // Decided once, while the card is built: -1 leaves the frame's width to the layout, and 280
    // fixes it so that fields can sit side by side.
    const int width = AppBreakpoints::isCompact(parent) ? -1 : 280;
    const auto addField = [this, flow, width](const QString& label, QLineEdit* edit) {
        auto* frame = new AppFieldFrame(label, edit, m_fields);
        if (width > 0)
            frame->setFixedWidth(width);
        flow->addWidget(frame);
    };
    for (int index = 0; index < 2; ++index) {
        m_emails[index] = new QLineEdit;
        m_emails[index]->setObjectName(QStringLiteral("outflowEmail%1").arg(index + 1));
        addField(QStringLiteral("E-mail %1").arg(index + 1), m_emails[index]);
    }
    for (int index = 0; index < 2; ++index) {
        m_phones[index] = new QLineEdit;
        m_phones[index]->setObjectName(QStringLiteral("outflowPhone%1").arg(index + 1));
        m_phones[index]->setPlaceholderText(QStringLiteral("DDD + celular"));
        installInputFormatter(m_phones[index], AppMasks::phone());
        addField(QStringLiteral("Celular %1").arg(index + 1), m_phones[index]);
    }
    card.column->addWidget(m_fields);
    m_save = makeFilledButton(QStringLiteral("Salvar contatos"), inside);
    m_save->setObjectName(QStringLiteral("outflowSave"));
    m_save->setIcon(themedIcon(u"save", appColors().surface));
    connect(m_save, &QPushButton::clicked, this, [this] { whileAlive(this, save(), [] {}); });
    card.column->addWidget(m_save, 0, Qt::AlignLeft);
    // The widget pointers have no initial value in the class, so both calls must stay below the
    // creation of the widgets that render and fill touch.
    render();
    load();
}

// Runs at construction and again from the retry button. A failure leaves m_loaded false, which is
// what makes render show the retry row.
void OutflowConfirmationCard::load()
{
    m_loading = true;
    render();
    whileAlive(
        this, readProvider(paymentAccountApiProvider).getOutflowConfirmation(),
        [this](QJsonObject settings) {
            // The fields are filled before m_loaded is set and render enables them, so editing
            // starts from the stored contacts.
            fill(settings);
            m_loaded = true;
            m_loading = false;
            render();
        },
        [this](std::exception_ptr) {
            m_loading = false;
            render();
        });
}

// QStringList::value gives an empty string past the end, so with one stored e-mail the second
// field is cleared instead of read out of range. Phones go through setMaskedText because their
// fields carry an input mask.
void OutflowConfirmationCard::fill(const QJsonObject& settings)
{
    const QStringList emails = readTexts(settings, u"emails");
    const QStringList phones = readTexts(settings, u"phones");
    for (int index = 0; index < 2; ++index) {
        m_emails[index]->setText(emails.value(index));
        setMaskedText(m_phones[index], phones.value(index));
    }
    // A missing whatsapp_available counts as false, so the note stays until the service says that
    // WhatsApp sending is on.
    m_whatsappNote->setVisible(!settings.value(u"whatsapp_available").toBool(false));
}

// While loading, only the progress bar joins the fixed texts. After a failed read (m_loading and
// m_loaded both false) the retry row appears above fields and a button that are visible but
// disabled. During a save everything stays visible and is locked.
void OutflowConfirmationCard::render()
{
    m_progress->setVisible(m_loading);
    m_failure->setVisible(!m_loading && !m_loaded);
    m_fields->setVisible(!m_loading);
    m_save->setVisible(!m_loading);
    // Saving before the stored contacts were read would replace them with empty fields.
    m_save->setEnabled(m_loaded && !m_saving);
    for (QLineEdit* field : { m_emails[0], m_emails[1], m_phones[0], m_phones[1] })
        field->setEnabled(m_loaded && !m_saving);
}

QCoro::Task<> OutflowConfirmationCard::save()
{
    // The card can be deleted while the request or the code dialog is pending, so members are
    // touched after the await only if this pointer is still set.
    QPointer self(this);
    if (m_saving || !m_loaded)
        co_return;
    // Set before the first suspension, so a second click during the save returns at the guard
    // above.
    m_saving = true;
    render();
    const QStringList emails = outflowValues(m_emails);
    const QStringList phones = outflowValues(m_phones);
    // The lists are captured by value: whatever confirmation the call is given, it sends the
    // contacts as they were when the button was clicked.
    const OutflowCall call = [emails, phones](QJsonObject confirmation) -> QCoro::Task<QJsonObject> {
        return readProvider(paymentAccountApiProvider).updateOutflowConfirmation(emails, phones, confirmation);
    };
    try {
        auto sending = withOutflowCode(this, call, nullptr);
        const std::optional<QJsonObject> answer = co_await std::move(sending);
        // An empty answer changes nothing: the typed contacts stay in the fields and no notice is
        // shown. Otherwise the fields are rewritten with the contacts in the reply.
        if (self && answer) {
            fill(*answer);
            AppNotice::info(this, readText(*answer, u"message", QStringLiteral("Contatos salvos.")));
        }
    } catch (...) {
        // fill is not called on this path, so what the user typed is still there for another try.
        if (self)
            AppNotice::info(this,
                writeFailureText(std::current_exception(), QStringLiteral("Não foi possível salvar os contatos.")));
    }
    if (!self)
        co_return;
    // Reached after success, an empty answer and a failure alike; without it the fields and the
    // button would stay locked.
    m_saving = false;
    render();
}

} // namespace oravela

#include "moc_outflow_confirmation_card.cpp"
