/*
 * Lays out one charge as a column of rows, built once from its JSON and the inputs. The
 * constructor adds the first row, then the reservation, guarantee and history rows when the data
 * calls for them. Button clicks go out through the callbacks kept in m_inputs; the tile itself
 * sends no request and changes no state. It has no way to update, so a changed charge or busy flag
 * needs a new tile.
 */
#include "features/payment_account/widgets/charge_tile.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/status_badge.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/widgets/charge_badges.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The charge is read during construction and not kept, whereas the inputs are moved into the tile
// because its buttons use them later. A callback behind a button that can be clicked must be set,
// since calling an empty std::function throws.
ChargeTile::ChargeTile(const QJsonObject& charge, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chargeTile-") + jsonIdAsString(charge.value(u"id")).value_or(QString()));
    m_column->setContentsMargins(0, 4, 0, 4);
    m_column->setSpacing(4);
    addFirstRow(charge);
    // An authorised charge shows the capture row until its status becomes "received"; from then on
    // there is nothing left to capture.
    if (charge.value(u"authorize_only").toBool() && chargeStatus(charge) != u"received")
        addReservationRow(charge);
    if (m_inputs.escrow)
        addGuaranteeRow(*m_inputs.escrow);
    addHistory(charge);
}

// The words take the spare width through their stretch of 1, which pushes the badge and the icon
// buttons to the right edge. An action is added just when the charge carries what it needs, so the
// number of buttons varies.
void ChargeTile::addFirstRow(const QJsonObject& charge)
{
    const AppColorsExt& colors = appColors();
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(chargeIcon(billingIconName(charge.value(u"billing_type")), colors.inkMuted, 20, this));
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    words->addWidget(chargeText(billingLabel(charge.value(u"billing_type")), 14, ChargeTextLook::semiBold, this));
    words->addWidget(chargeText(chargeAmountLine(charge), 12, ChargeTextLook::muted, this));
    row->addLayout(words, 1);
    row->addWidget(makeChargeBadge(chargeStatusBadge(chargeStatus(charge)), this));

    // The text is captured by value, here and in the actions below, because the charge reference
    // is no longer valid when the click comes.
    const QString pix = readText(charge, u"pix_payload");
    if (!pix.isEmpty())
        addIconAction(row, QStringLiteral("content_copy"), QStringLiteral("Copiar Pix"),
            [this, pix] { m_inputs.onCopy(pix, QStringLiteral("Código Pix copiado.")); });
    const QString line = readText(charge, u"boleto_line");
    if (!line.isEmpty())
        addIconAction(row, QStringLiteral("content_copy"), QStringLiteral("Copiar linha do boleto"),
            [this, line] { m_inputs.onCopy(line, QStringLiteral("Linha digitável copiada.")); });
    const QString address = readText(charge, u"hosted_url");
    // An address that fails the web check gets no button, so it never reaches onOpen from here.
    if (isWebAddress(address))
        addIconAction(row, QStringLiteral("open_in_new"), QStringLiteral("Abrir link de pagamento"),
            [this, address] { m_inputs.onOpen(address); });
    // This offers the lookup for a received charge. Once the inputs carry a guarantee, the row
    // from addGuaranteeRow takes its place.
    if (chargeStatus(charge) == u"received" && !m_inputs.escrow)
        addIconAction(row, QStringLiteral("shield"), QStringLiteral("Ver garantia (custódia)"),
            [this] { m_inputs.onViewGuarantee(); });
    // Details need both the "asaas" provider and a non-empty string id; an id that is null,
    // missing or a number gives no button.
    const QJsonValue providerId = charge.value(u"provider_charge_id");
    if (charge.value(u"provider") == QJsonValue(QStringLiteral("asaas")) && providerId.isString()
        && !providerId.toString().isEmpty())
        addIconAction(row, QStringLiteral("receipt"), QStringLiteral("Ver detalhes e parcelas"),
            [this] { m_inputs.onDetails(); });
    m_column->addLayout(row);
}

// The button is made with the copy kind whatever the action, and setIconName then gives it its own
// icon. The tooltip doubles as the accessible name, since the button shows no words.
void ChargeTile::addIconAction(QLayout* row, const QString& icon, const QString& tooltip, std::function<void()> run)
{
    auto* button = new AppIconButton(AppIconKind::copy, tooltip, this, 18, 36);
    button->setIconName(icon);
    button->setAccessibleName(tooltip);
    connect(button, &QAbstractButton::clicked, this, [run = std::move(run)] { run(); });
    row->addWidget(button);
}

void ChargeTile::addReservationRow(const QJsonObject&)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(chargeIcon(QStringLiteral("lock_clock"), appColors().gold600, 16, this));
    row->addWidget(chargeText(QStringLiteral("Valor reservado no cartão. O dinheiro só sai na captura."), 11,
                       ChargeTextLook::muted, this),
        1);
    // The two flags do different work: capturingThis picks the words and captureBusy locks the
    // button. While another charge is being captured, this one still reads "Capturar" but cannot
    // be clicked.
    QPushButton* capture
        = makeTextButton(m_inputs.capturingThis ? QStringLiteral("Capturando...") : QStringLiteral("Capturar"), this);
    capture->setEnabled(!m_inputs.captureBusy);
    connect(capture, &QPushButton::clicked, this, [this] { m_inputs.onCapture(); });
    row->addWidget(capture);
    m_column->addLayout(row);
}

void ChargeTile::addGuaranteeRow(const QJsonObject& escrow)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(chargeIcon(QStringLiteral("shield"), appColors().inkMuted, 14, this));
    // The label falls back to "Garantia" when the guarantee has no status_label to read.
    QLabel* label
        = chargeText(readText(escrow, u"status_label", QStringLiteral("Garantia")), 11, ChargeTextLook::muted, this);
    label->setObjectName(QStringLiteral("chargeGuaranteeLabel"));
    row->addWidget(label, 1);
    // A missing or non-boolean releasable reads as false and leaves out the button. Its two flags
    // work as in the reservation row: one for the words, one for the lock.
    if (escrow.value(u"releasable").toBool()) {
        QPushButton* release = makeTextButton(
            m_inputs.releasingThis ? QStringLiteral("Liberando...") : QStringLiteral("Liberar garantia"), this);
        release->setEnabled(!m_inputs.releaseBusy);
        connect(release, &QPushButton::clicked, this, [this] { m_inputs.onReleaseGuarantee(); });
        row->addWidget(release);
    }
    m_column->addLayout(row);
}

void ChargeTile::addHistory(const QJsonObject& charge)
{
    const JsonList logs = readList(charge, u"dunning_logs");
    // Returning before the heading is added keeps an empty history from showing a title with
    // nothing under it.
    if (logs.isEmpty())
        return;
    m_column->addWidget(chargeText(QStringLiteral("Histórico de recobrança"), 12, ChargeTextLook::muted, this));
    for (const QJsonObject& log : logs)
        m_column->addWidget(historyLine(log));
}

// The left margin of 16 sets the entry in under its heading. The action and status are shown for
// each entry, while the message and the time are added when they can be read.
QWidget* ChargeTile::historyLine(const QJsonObject& log)
{
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("chargeHistoryLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(6);
    // Top alignment keeps the icon beside the action's name when the message wraps over several
    // lines.
    row->addWidget(chargeIcon(QStringLiteral("history"), appColors().inkMuted, 14, line), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(chargeText(dunningHistoryAction(readText(log, u"action")), 12, ChargeTextLook::semiBold, line));
    heading->addWidget(makeChargeBadge(dunningHistoryBadge(readText(log, u"status")), line));
    heading->addStretch(1);
    column->addLayout(heading);
    if (const QString message = readText(log, u"message"); !message.isEmpty())
        column->addWidget(chargeText(message, 11, ChargeTextLook::muted, line));
    // An entry without a usable created_at shows no time line; otherwise 5 March 2024 at 14:07
    // reads "05/03/2024 14:07".
    if (const std::optional<QDateTime> at = serviceClinicTime(log.value(u"created_at")))
        column->addWidget(
            chargeText(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")), 11, ChargeTextLook::muted, line));
    row->addLayout(column, 1);
    return line;
}

} // namespace oravela

#include "moc_charge_tile.cpp"
