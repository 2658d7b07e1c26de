#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// How a request of the partner network reads on its card, from the request record alone.
struct SorvenaBadge
{
    QString label;
    BadgeTone tone;
};

enum class SorvenaButtonLook { filled, tonal, text };

// One button of a card. `action` is the screen's action key ("accept", "complete", "rate", "cancel") or one
// of the card's own: "rating_link", "records", "open_patient".
struct SorvenaCardAction
{
    QString action;
    QString label;
    QString icon;
    SorvenaButtonLook look;
    bool offWhileBusy;
};

bool sorvenaIsMine(const QJsonObject& request);
bool sorvenaAcceptedByMe(const QJsonObject& request);
QString sorvenaStatus(const QJsonObject& request);
bool sorvenaIsReferral(const QJsonObject& request);
QString sorvenaRequestId(const QJsonObject& request);

SorvenaBadge sorvenaKindBadge(const QJsonObject& request);
SorvenaBadge sorvenaStatusBadge(const QJsonObject& request);
QString sorvenaMoneyLine(const QJsonObject& request);
QStringList sorvenaDetailLines(const QJsonObject& request);
// The small line about exams or record entries that open once accepted; empty when there is none.
QString sorvenaSharedExamsLine(const QJsonObject& request);
QString sorvenaSharedRecordsLine(const QJsonObject& request);
QString sorvenaSettlementLine(const QJsonObject& request);
QString sorvenaContactLine(const QJsonObject& request);
QString sorvenaRatingsLine(const QJsonObject& request);
QList<SorvenaCardAction> sorvenaCardActions(const QJsonObject& request);

// The patient's WhatsApp address asking for the rating, or empty when the patient has no phone (the bare
// rating link is copied instead).
QString sorvenaRatingWhatsAppLink(const QJsonObject& patient, const QString& ratingUrl);

// The accept question's text.
QString sorvenaAcceptMessage(const QJsonObject& request);

// A partner clinic's line under its name: where it is and how it was rated as a helper and as a partner.
QString sorvenaClinicSubtitle(const QJsonObject& clinic);

} // namespace oravela
