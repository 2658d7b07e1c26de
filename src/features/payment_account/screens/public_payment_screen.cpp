/*
 * Draws the page for paying one charge and keeps it in step with the service. Reads, payments and
 * timer ticks all pass through m_state, which decides the view; render() then discards the old
 * content widget and builds a new one from that state, so the builders keep nothing between calls.
 * A read or a payment takes a ticket from m_state before its request and hands it back with the
 * answer. A chosen method goes to pay(), whose answer carries the charge drawn next, while a timer
 * rereads the charge in the background.
 */
#include "features/payment_account/screens/public_payment_screen.h"

#include "core/api/public/public_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/qr_code_image.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payment_account/models/installment_labels.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace oravela {

namespace {

constexpr auto publicPaymentPollInterval = std::chrono::seconds(6);
constexpr int publicPaymentQrSide = 220;

// Hands back the label it was given, so the call can be wrapped around chargeText() inside
// addWidget().
QLabel* publicPaymentCentred(QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QLabel* publicPaymentIcon(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, color, size));
    icon->setAlignment(Qt::AlignHCenter);
    return icon;
}

// The Pix code drawn here from its text, on white with a margin: no image comes from the service.
QLabel* publicPaymentQr(const QString& payload, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("publicPaymentQr"));
    label->setFixedSize(publicPaymentQrSide, publicPaymentQrSide);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));
    const QImage code = qrCodeImage(payload, 4);
    // The style's padding takes 8 px from each side, so 220 - 16 = 204 px are left for the code.
    const int side = publicPaymentQrSide - 16;
    // Fast scaling keeps the edges between dark and light squares hard, where smooth scaling would
    // add greys that are harder to scan. A null image leaves a blank white square of the same
    // size, and the layout does not move.
    if (!code.isNull())
        label->setPixmap(QPixmap::fromImage(code.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation)));
    return label;
}

} // namespace

// Builds the frame that lasts as long as the screen: scroll area, page, card and m_column. Only
// m_content, inside m_column, is replaced afterwards, so the scroll area and the card survive
// every redraw.
PublicPaymentScreen::PublicPaymentScreen(QString token, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
{
    setObjectName(QStringLiteral("publicPaymentScreen"));
    // A QWidget subclass does not paint a style sheet background without this attribute. The
    // selector below names this object, so the colour is not handed down to the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#publicPaymentScreen { background: %1; }").arg(appColors().sage50.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 32, 16, 32);
    m_card = new QFrame(page);
    m_card->setObjectName(QStringLiteral("publicPaymentCard"));
    m_card->setMaximumWidth(440);
    m_card->setStyleSheet(QStringLiteral("QFrame#publicPaymentCard { background: %1; border: 1px solid %2; "
                                         "border-radius: 16px; }")
                              .arg(appColors().surface.name(), appColors().border.name()));
    m_column = new QVBoxLayout(m_card);
    m_column->setContentsMargins(24, 24, 24, 24);
    // Aligned to the top, the card keeps its own height instead of being stretched to the height
    // of the page.
    centre->addWidget(m_card, 0, Qt::AlignTop);
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    // The timer is started once and not stopped when the charge is paid; pollTick() asks the state
    // at each tick whether a read is still wanted.
    m_poll = readProvider(appClockProvider).start(publicPaymentPollInterval, TimerRepeat::periodic, [this] {
        pollTick();
    });
    render();
    // The first read waits for a frame, so the view rendered just above can be painted before the
    // request is made.
    afterNextFrame(this, [this] { load(false); });
}

// Defined here because the header only declares ClockTimer, and the unique_ptr needs the full type
// to delete it.
PublicPaymentScreen::~PublicPaymentScreen() = default;

// Starts one read of the charge. With silent set, nothing is redrawn when the read starts or when
// it fails, so a page in use is left alone; only a charge that differs from the one held redraws
// it.
void PublicPaymentScreen::load(bool silent)
{
    const PublicPaymentState::Ticket ticket = m_state.beginRead();
    if (!silent)
        render();
    whileAlive(
        this, readProvider(publicApiProvider).getPublicPatientCharge(m_token),
        [this, ticket](const QJsonObject& charge) {
            // A copy, taken before readSucceeded() is given the new charge, since the comparison
            // needs the old one. A poll that brings the same charge draws nothing, so the QR code
            // and the buttons are not rebuilt under the patient's hand. With no charge held yet,
            // before is empty and differs from the answer, so the first one is drawn.
            const std::optional<QJsonObject> before = m_state.charge();
            if (m_state.readSucceeded(ticket, charge) && before != charge)
                render();
        },
        [this, ticket, silent](std::exception_ptr error) {
            // A failed poll keeps the charge shown; the next tick reads again.
            if (m_state.readFailed(ticket, failureStatus(error)) && !silent)
                render();
        });
}

void PublicPaymentScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing 400 matters: going from 450 to 420 returns below, and going from 420 to 390
    // sets m_narrow. The flag is kept up to date in the other views too, so a boleto drawn later
    // already has the right buttons.
    const bool narrow = width() < 400;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // Only the boleto's buttons change with the width.
    if (m_state.view() == PublicPaymentState::View::waiting && m_state.charge()
        && readText(*m_state.charge(), u"billing_type") == u"boleto")
        render();
}

void PublicPaymentScreen::pollTick()
{
    if (m_state.pollWanted())
        load(true);
}

// Starts a payment with the given method code and takes the charge in the answer as the new state.
// The page is redrawn twice: at once, with the choices disabled, and again when the request ends
// either way.
void PublicPaymentScreen::pay(const QString& method)
{
    // Has to come before beginPay(), so that a second click while a payment is under way starts
    // nothing.
    if (m_state.isPaying())
        return;
    const PublicPaymentState::Ticket ticket = m_state.beginPay();
    render();
    // Stays empty for the other methods, so a number picked in the card field is not sent with
    // them.
    std::optional<qint64> installments;
    if (method == u"credit_card")
        installments = m_state.installments();
    // Names the request for m_pays. Card in 3 instalments gives "credit_card:3", and a method
    // without instalments ends in ":1". Changing the number of instalments therefore makes another
    // attempt, not a repeat of the last one.
    const QString attempt = method + u':' + QString::number(installments.value_or(1));
    std::optional<QCoro::Task<QJsonObject>> paying;
    {
        // The guard covers only the making of the request and is gone before the answer is waited
        // for. The task sits in the optional outside this block so that it outlives the guard.
        const WriteActionGuard keys(m_pays.begin(attempt));
        paying.emplace(readProvider(publicApiProvider).payPublicPatientCharge(m_token, method, installments));
    }
    whileAlive(
        this, std::move(*paying),
        [this, ticket, method](const QJsonObject& charge) {
            // On both paths payEnded() comes before render(), because the method buttons are drawn
            // disabled while isPaying() holds.
            m_state.payEnded();
            m_state.paySucceeded(ticket, charge);
            render();
            const QString address = readText(charge, u"hosted_url");
            // Only the card choice leaves for another page by itself; a boleto's address waits for
            // its button. The page is already redrawn by now, and addCardState() offers the same
            // address as a button should the patient need it again.
            if (method == u"credit_card" && isWebAddress(address))
                openLinkOrNotice(this, address);
        },
        [this, attempt](std::exception_ptr error) {
            m_state.payEnded();
            render();
            m_pays.failed(attempt, error);
            if (!isOutcomeUnknown(error)) {
                AppNotice::show(this, QStringLiteral("Não foi possível iniciar o pagamento. Tente de novo."));
                return;
            }
            // The payment may have started: the page shows what the service holds, and the same choice again
            // is the same request.
            AppNotice::show(this, unconfirmedSaveText(error), AppNoticeType::warning);
            // Silent, so the choices stay in place while the charge is read, and also if that read
            // fails.
            load(true);
        });
}

// Replaces the whole content instead of updating it. The old widget leaves the layout and is
// hidden at once, because deleteLater() acts only when control is back in the event loop and both
// contents would be seen until then.
void PublicPaymentScreen::render()
{
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        // Must not be a plain delete: render() is often called from a click on a button inside
        // this very widget. In pay(), the method argument even refers to a string kept by that
        // button's click handler, and it is read after the redraw.
        m_content->deleteLater();
    }
    // Every case has to set a new m_content. A view added without one would put the widget just
    // discarded back into the column.
    switch (m_state.view()) {
    case PublicPaymentState::View::loading: {
        m_content = new QWidget(m_card);
        auto* line = new QHBoxLayout(m_content);
        line->addStretch(1);
        line->addWidget(new BusySpinner(32, appColors().sage600, m_content));
        line->addStretch(1);
        break;
    }
    case PublicPaymentState::View::notFound:
        m_content = buildMessage(
            QStringLiteral("link_off"), QStringLiteral("Cobrança não encontrada ou link inválido."), false);
        break;
    case PublicPaymentState::View::failed:
        m_content = buildMessage(QStringLiteral("cloud_off"),
            QStringLiteral("Não foi possível carregar a cobrança. Confira a conexão e tente de novo."), true);
        break;
    case PublicPaymentState::View::paid:
    case PublicPaymentState::View::choosing:
    case PublicPaymentState::View::waiting:
        m_content = buildCharge();
        break;
    }
    m_column->addWidget(m_content);
    // Qt does not show a child added to a parent that is already visible until it is told to.
    m_content->show();
}

// The retry button is left out for a charge that was not found and offered for a failed read,
// where the same request may yet succeed.
QWidget* PublicPaymentScreen::buildMessage(const QString& icon, const QString& text, bool retry)
{
    auto* box = new QWidget(m_card);
    box->setObjectName(QStringLiteral("publicPaymentMessage"));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    column->addWidget(publicPaymentIcon(icon, appColors().inkMuted, 48, box));
    column->addWidget(publicPaymentCentred(chargeText(text, 15, ChargeTextLook::plain, box)));
    if (retry) {
        QPushButton* again = makeOutlinedButton(QStringLiteral("Tentar de novo"), box);
        connect(again, &QPushButton::clicked, this, [this] { load(false); });
        column->addWidget(again, 0, Qt::AlignHCenter);
    }
    return box;
}

// Draws the clinic, description and amount common to the three views that have a charge, then the
// part that differs. The default branch stands for the waiting view, as render() calls this for
// paid, choosing and waiting only.
QWidget* PublicPaymentScreen::buildCharge()
{
    // Needs a charge in the state, as the optional is not tested here. The reference is for use
    // during this call only: a later read can replace the charge, so the click handlers capture
    // copies of the texts they need.
    const QJsonObject& charge = *m_state.charge();
    auto* box = new QWidget(m_card);
    box->setObjectName(QStringLiteral("publicPaymentCharge"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(publicPaymentCentred(
        chargeText(readText(charge, u"clinic_name", QStringLiteral("Pagamento")), 22, ChargeTextLook::bold, box)));
    if (const QString description = readText(charge, u"description"); !description.isEmpty())
        column->addWidget(publicPaymentCentred(chargeText(description, 14, ChargeTextLook::muted, box)));
    QLabel* amount = chargeText(formatCents(m_state.amountCents()), 30, ChargeTextLook::bold, box);
    amount->setObjectName(QStringLiteral("publicPaymentAmount"));
    column->addWidget(publicPaymentCentred(amount));
    switch (m_state.view()) {
    case PublicPaymentState::View::paid:
        column->addWidget(publicPaymentIcon(QStringLiteral("check_circle"), appColors().success, 48, box));
        column->addWidget(publicPaymentCentred(
            chargeText(QStringLiteral("Pagamento confirmado. Obrigado!"), 16, ChargeTextLook::semiBold, box)));
        break;
    case PublicPaymentState::View::choosing:
        addPicker(box, column);
        break;
    default: {
        const QString type = readText(charge, u"billing_type");
        if (type == u"pix" && !readText(charge, u"pix_payload").isEmpty())
            addPixState(box, column);
        else if (type == u"boleto")
            addBoletoState(box, column);
        else
            addCardState(box, column);
        break;
    }
    }
    return box;
}

void PublicPaymentScreen::addPicker(QWidget* card, QVBoxLayout* column)
{
    column->addWidget(chargeText(QStringLiteral("Como você prefere pagar?"), 14, ChargeTextLook::muted, card));
    const int max = m_state.maxInstallments();
    for (const PublicPaymentMethod& method : m_state.methods()) {
        column->addWidget(methodButton(method, card));
        // The instalment field goes right under the card button, and only if there is a choice to
        // make: a maximum of 1 adds no field. With a maximum of 3 the options hold the values 1, 2
        // and 3.
        if (method.code != u"credit_card" || max < 2)
            continue;
        auto* installments = new AppSelectField(QStringLiteral("Parcelas (cartão)"), card);
        installments->setObjectName(QStringLiteral("publicPaymentInstallments"));
        QList<AppSelectOption> options;
        for (int count = 1; count <= max; ++count)
            options.append({ count, installmentOptionLabel(m_state.amountCents(), count) });
        installments->setOptions(options);
        installments->setValue(m_state.installments());
        installments->setEnabled(!m_state.isPaying());
        // The choice is kept in m_state because the field is rebuilt by every render(), including
        // the one pay() does before it reads the number. A cleared field counts as one instalment.
        connect(installments, &AppSelectField::valueChanged, this,
            [this](const QVariant& value) { m_state.setInstallments(value.isValid() ? value.toInt() : 1); });
        column->addWidget(installments);
    }
    if (m_state.isPaying()) {
        auto* bar = new QProgressBar(card);
        // An empty range makes Qt show a moving bar without a percentage, as there is no progress
        // to measure.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        column->addWidget(bar);
    }
}

// Makes a button without text of its own and lays icon, title and subtitle over it. The accessible
// name is set by hand because a screen reader would find no button text to read.
QWidget* PublicPaymentScreen::methodButton(const PublicPaymentMethod& method, QWidget* parent)
{
    QPushButton* button = makeOutlinedButton(QString(), parent);
    button->setObjectName(QStringLiteral("publicPaymentMethod-") + method.code);
    button->setAccessibleName(method.title);
    button->setEnabled(!m_state.isPaying());
    // Two lines of text inside: taller than the style's one-line buttons.
    button->setStyleSheet(QStringLiteral("QPushButton { min-height: 56px; }"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(12);
    QLabel* icon = chargeIcon(method.icon, appColors().sage700, 22, button);
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    QLabel* title = chargeText(method.title, 15, ChargeTextLook::semiBold, button);
    QLabel* subtitle = chargeText(method.subtitle, 12, ChargeTextLook::muted, button);
    words->addWidget(title);
    words->addWidget(subtitle);
    QLabel* chevron = chargeIcon(QStringLiteral("chevron_right"), appColors().inkMuted, 20, button);
    // Without this the labels would lie between the pointer and the button; now presses and
    // hovering reach the button wherever it is touched.
    for (QLabel* part : { icon, title, subtitle, chevron })
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addLayout(words, 1);
    row->addWidget(chevron);
    // Copied for the handler, which runs long after the loop in addPicker() has let go of the
    // method.
    const QString code = method.code;
    connect(button, &QPushButton::clicked, this, [this, code] { pay(code); });
    return button;
}

void PublicPaymentScreen::addPixState(QWidget* card, QVBoxLayout* column)
{
    // The QR code and the copy button are given the same text, so scanning and pasting lead to the
    // same payment.
    const QString payload = readText(*m_state.charge(), u"pix_payload");
    column->addWidget(chargeText(
        QStringLiteral("Aponte a câmera para o QR Code ou copie o código:"), 14, ChargeTextLook::plain, card));
    column->addWidget(publicPaymentQr(payload, card), 0, Qt::AlignHCenter);
    QPushButton* copyCode = makeFilledButton(QStringLiteral("Copiar código Pix"), card);
    copyCode->setIcon(themedIcon(u"content_copy", appColors().surface));
    connect(copyCode, &QPushButton::clicked, this,
        [this, payload] { copy(payload, QStringLiteral("Código Pix copiado. Cole no app do seu banco.")); });
    column->addWidget(copyCode);
    column->addWidget(chargeText(
        QStringLiteral("Assim que o pagamento cair, esta página confirma sozinha."), 12, ChargeTextLook::muted, card));
}

// Lays out what the charge has: a line with or without a document, or the document alone. With a
// line, copying is the filled button and opening the lesser one; without it, opening becomes the
// filled button.
void PublicPaymentScreen::addBoletoState(QWidget* card, QVBoxLayout* column)
{
    const QString line = readText(*m_state.charge(), u"boleto_line");
    const QString address = readText(*m_state.charge(), u"hosted_url");
    column->addWidget(chargeText(QStringLiteral("Boleto gerado:"), 14, ChargeTextLook::plain, card));
    const bool opens = isWebAddress(address);
    // Read once, while the buttons are built, which is why resizeEvent() redraws this view when
    // the flag changes.
    const QString narrow = m_narrow ? QStringLiteral("padding: 0 8px;") : QString();
    if (!line.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QPushButton* copyLine = makeFilledButton(QStringLiteral("Copiar linha"), card);
        copyLine->setIcon(themedIcon(u"content_copy", appColors().surface));
        copyLine->setStyleSheet(narrow);
        connect(copyLine, &QPushButton::clicked, this,
            [this, line] { copy(line, QStringLiteral("Linha digitável copiada.")); });
        row->addWidget(copyLine, 1);
        if (opens) {
            QPushButton* open = makeTextButton(QStringLiteral("Abrir boleto"), card);
            open->setIcon(themedIcon(u"open_in_new", appColors().sage700));
            open->setStyleSheet(narrow);
            connect(open, &QPushButton::clicked, this, [this, address] { openLinkOrNotice(this, address); });
            row->addWidget(open);
        }
        column->addLayout(row);
        return;
    }
    if (opens) {
        QPushButton* open = makeFilledButton(QStringLiteral("Abrir boleto"), card);
        connect(open, &QPushButton::clicked, this, [this, address] { openLinkOrNotice(this, address); });
        column->addWidget(open);
    }
}

void PublicPaymentScreen::addCardState(QWidget* card, QVBoxLayout* column)
{
    const QString address = readText(*m_state.charge(), u"hosted_url");
    column->addWidget(chargeText(QStringLiteral("Pagamento no cartão:"), 14, ChargeTextLook::plain, card));
    // Without a usable web address the button is left out and the texts remain; a later poll that
    // brings the address redraws the view with it.
    if (isWebAddress(address)) {
        QPushButton* open = makeFilledButton(QStringLiteral("Pagar com cartão"), card);
        open->setIcon(themedIcon(u"credit_card", appColors().surface));
        connect(open, &QPushButton::clicked, this, [this, address] { openLinkOrNotice(this, address); });
        column->addWidget(open);
    }
    column->addWidget(chargeText(QStringLiteral("Você digita os dados do cartão na página segura do pagamento."), 12,
        ChargeTextLook::muted, card));
}

void PublicPaymentScreen::copy(const QString& text, const QString& done)
{
    // The confirmation depends on the result, so the patient is not told to paste a code that was
    // not copied.
    if (copyToClipboard(text, this))
        AppNotice::show(this, done);
}

} // namespace oravela

#include "moc_public_payment_screen.cpp"
