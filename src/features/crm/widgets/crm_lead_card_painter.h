#pragma once

#include "core/widgets/board/board_card_painter.h"

namespace oravela {

// The parts of a lead card a click can hit (the card itself is the empty part); the menu's entries are parts
// too, named by the values the funnel acts on.
namespace crmLeadCardPart {
inline const QString call = QStringLiteral("call");
inline const QString edit = QStringLiteral("edit");
inline const QString suggest = QStringLiteral("suggest");
inline const QString interactions = QStringLiteral("interactions");
inline const QString more = QStringLiteral("more");
inline const QString conversation = QStringLiteral("conversation");
inline const QString whatsApp = QStringLiteral("whatsapp");
inline const QString convert = QStringLiteral("convert");
inline const QString won = QStringLiteral("won");
inline const QString lost = QStringLiteral("lost");
inline const QString reopen = QStringLiteral("open");
inline const QString remove = QStringLiteral("delete");
} // namespace crmLeadCardPart

// A lead on the funnel board: its name and status, value, contacts (masked for users who may not see them),
// origin, responsible, tags and WhatsApp conversation, the "Registrar ligação" button and a row of tools
// under a drag handle. "Mais ações" lists what suits the lead's status and whether it was converted.
class CrmLeadCardPainter : public BoardCardPainter
{
public:
    CrmLeadCardPainter();
    ~CrmLeadCardPainter() override;

    void setMasked(bool masked) { m_masked = masked; }
    bool isMasked() const { return m_masked; }

    int cardHeight(const QJsonObject& card, int width, const QFont& font) const override;
    void paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card, const BoardCardPaintState& state,
        const QFont& font) const override;
    QString partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const override;
    QRect partRect(const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const override;
    QString toolTipOf(const QJsonObject& card, const QString& part) const override;
    QList<BoardCardMenuEntry> menuEntries(const QJsonObject& card) const override;
    QList<BoardCardMenuEntry> partEntries(const QJsonObject& card) const override;
    QString cardTitle(const QJsonObject& card) const override;

    // The texts of the lines under the name, top to bottom, as the card shows them.
    QStringList detailLines(const QJsonObject& card) const;

private:
    struct Layout;
    Layout layoutOf(const QJsonObject& card, int width, const QFont& font) const;

    bool m_masked = false;
};

} // namespace oravela
