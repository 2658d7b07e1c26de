#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/board/board_card_painter.h"

#include <QDate>
#include <QHash>

namespace oravela {

// The parts of a custom funnel's card; the card itself is the empty part.
namespace crmFunnelCardPart {
inline const QString edit = QStringLiteral("edit");
inline const QString call = QStringLiteral("call");
inline const QString suggest = QStringLiteral("suggest");
inline const QString interactions = QStringLiteral("interactions");
inline const QString patient = QStringLiteral("patient");
inline const QString conversation = QStringLiteral("conversation");
inline const QString more = QStringLiteral("more");
inline const QString advance = QStringLiteral("advance");
inline const QString remove = QStringLiteral("remove");
} // namespace crmFunnelCardPart

// A card of one of the clinic's own funnels, holding a lead or a patient: the name (with the lead's status),
// the note and the return date (both open the card's editor), the lead's value, the phone, the tags, the call
// button, the lead's conversation, then the tools under a drag handle and "Avançar" towards the next column.
class CrmFunnelCardPainter : public BoardCardPainter
{
public:
    // The stages of the board, for each card's next column, and the clinic's day the return dates compare to.
    void setStages(const JsonList& stages);
    void setToday(QDate today) { m_today = today; }

    // The name of the column after the card's; empty for the last one.
    QString nextStageName(const QJsonObject& card) const;
    std::optional<QString> nextStageId(const QJsonObject& card) const;

    int cardHeight(const QJsonObject& card, int width, const QFont& font) const override;
    void paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card, const BoardCardPaintState& state,
        const QFont& font) const override;
    QString partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const override;
    QRect partRect(const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const override;
    QString toolTipOf(const QJsonObject& card, const QString& part) const override;
    QList<BoardCardMenuEntry> menuEntries(const QJsonObject& card) const override;
    QList<BoardCardMenuEntry> partEntries(const QJsonObject& card) const override;
    QString cardTitle(const QJsonObject& card) const override;

private:
    struct Layout;
    Layout layoutOf(const QJsonObject& card, int width, const QFont& font) const;

    // Stage id → the id and name of the stage after it.
    QHash<QString, QPair<QString, QString>> m_next;
    QDate m_today;
};

// The lead a card holds (a map), else none.
std::optional<QJsonObject> crmFunnelCardLead(const QJsonObject& card);
// The return badge's tone: past days are overdue, today is gold, later days are information.
BadgeTone crmFunnelReturnTone(QDate due, QDate today);
// The lead's tag names, or the patient's.
QStringList crmFunnelCardTags(const QJsonObject& card);

} // namespace oravela
