/*
 * Maps status strings to a badge's text and colour tone, with a separate function for each kind of
 * status because their vocabularies differ. The functions share no changing state, and each ends
 * in a fallback, so an unknown or empty status still yields a badge. Comparisons are exact and
 * case-sensitive. makeChargeBadge() turns the resulting pair into a widget.
 */
#include "features/payment_account/widgets/charge_badges.h"

#include "core/widgets/data/status_badge.h"
#include "features/payment_account/models/patient_charge_texts.h"

#include <QStringList>

namespace oravela {

// Expects lower-case values and tells "confirmed" apart from "received": the first gives
// "Confirmado" in sage, the second "Pago" in success. Anything unrecognised reads as "Aguardando".
ChargeBadge chargeStatusBadge(const QString& status)
{
    if (status == u"received")
        return { QStringLiteral("Pago"), BadgeTone::success };
    if (status == u"confirmed")
        return { QStringLiteral("Confirmado"), BadgeTone::sage };
    if (status == u"failed")
        return { QStringLiteral("Falhou"), BadgeTone::danger };
    if (status == u"cancelled")
        return { QStringLiteral("Cancelado"), BadgeTone::neutral };
    return { QStringLiteral("Aguardando"), BadgeTone::gold };
}

// Expects upper-case values and folds several into one badge: "CONFIRMED" and "RECEIVED_IN_CASH"
// both give "Pago". A lower-case "confirmed" matches nothing here and falls through to "Pendente".
ChargeBadge installmentPaymentBadge(const QString& status)
{
    // Static, so the lists are built on the first call and reused afterwards.
    static const QStringList paid { "RECEIVED", "CONFIRMED", "RECEIVED_IN_CASH" };
    static const QStringList refunding { "REFUND_REQUESTED", "REFUND_IN_PROGRESS" };
    static const QStringList disputed { "CHARGEBACK_REQUESTED", "CHARGEBACK_DISPUTE", "AWAITING_CHARGEBACK_REVERSAL" };
    if (paid.contains(status))
        return { QStringLiteral("Pago"), BadgeTone::success };
    if (status == u"OVERDUE")
        return { QStringLiteral("Vencido"), BadgeTone::danger };
    if (status == u"REFUNDED")
        return { QStringLiteral("Estornado"), BadgeTone::neutral };
    if (refunding.contains(status))
        return { QStringLiteral("Estorno em andamento"), BadgeTone::gold };
    if (disputed.contains(status))
        return { QStringLiteral("Contestação"), BadgeTone::danger };
    if (status == u"DUNNING_REQUESTED")
        return { QStringLiteral("Em recuperação"), BadgeTone::gold };
    if (status == u"DUNNING_RECEIVED")
        return { QStringLiteral("Recuperado"), BadgeTone::success };
    if (status == u"AWAITING_RISK_ANALYSIS")
        return { QStringLiteral("Em análise"), BadgeTone::gold };
    return { QStringLiteral("Pendente"), BadgeTone::gold };
}

// The input is already the Portuguese label and is shown unchanged; only the tone is chosen here.
// A reworded or differently accented label, such as "Proxima", would keep its text but drop to the
// neutral tone.
ChargeBadge dunningTimelineBadge(const QString& state)
{
    if (state == u"Feito")
        return { state, BadgeTone::success };
    if (state == u"Falhou")
        return { state, BadgeTone::danger };
    if (state == u"Próxima")
        return { state, BadgeTone::sage };
    if (state == u"Agendada")
        return { state, BadgeTone::gold };
    return { state, BadgeTone::neutral };
}

// The wording comes from dunningHistoryStatus() and the tone from the tests below, so a new status
// has to be handled in both places.
ChargeBadge dunningHistoryBadge(const QString& status)
{
    const QString text = dunningHistoryStatus(status);
    if (status == u"success")
        return { text, BadgeTone::success };
    if (status == u"failed")
        return { text, BadgeTone::danger };
    if (status == u"skipped")
        return { text, BadgeTone::neutral };
    return { text, BadgeTone::gold };
}

// An unmatched status counts as a dispute still open, "Aberto" in gold, rather than as a closed
// one.
ChargeBadge chargebackStatusBadge(const QString& status)
{
    if (status == u"IN_DISPUTE")
        return { QStringLiteral("Em disputa"), BadgeTone::gold };
    if (status == u"DISPUTE_LOST")
        return { QStringLiteral("Perdemos"), BadgeTone::danger };
    if (status == u"REVERSED")
        return { QStringLiteral("Revertido"), BadgeTone::success };
    if (status == u"DONE")
        return { QStringLiteral("Encerrado"), BadgeTone::neutral };
    return { QStringLiteral("Aberto"), BadgeTone::gold };
}

// "processing" is the one state shown in gold. The fallback "Pendente" is neutral here, whereas
// installmentPaymentBadge() gives the same word in gold.
ChargeBadge transferStatusBadge(const QString& status)
{
    if (status == u"done")
        return { QStringLiteral("Concluída"), BadgeTone::success };
    if (status == u"failed")
        return { QStringLiteral("Falhou"), BadgeTone::danger };
    if (status == u"cancelled")
        return { QStringLiteral("Cancelada"), BadgeTone::neutral };
    if (status == u"processing")
        return { QStringLiteral("No banco"), BadgeTone::gold };
    return { QStringLiteral("Pendente"), BadgeTone::neutral };
}

// The empty QIcon leaves the badge with text and tone alone.
StatusBadge* makeChargeBadge(const ChargeBadge& badge, QWidget* parent)
{
    return new StatusBadge(badge.text, badge.tone, QIcon(), parent);
}

} // namespace oravela
