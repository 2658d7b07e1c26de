#pragma once

#include "core/json/json_read.h"
#include "core/widgets/board/board_card_painter.h"

namespace oravela {

namespace patientFunnelCardPart {
inline const QString call = QStringLiteral("call");
inline const QString menu = QStringLiteral("menu");
inline const QString resolve = QStringLiteral("__resolve");
// A move entry is this prefix and the target stage's id.
inline const QString movePrefix = QStringLiteral("move:");
} // namespace patientFunnelCardPart

// A patient on the patient funnel: the name ("Paciente" without one) with the menu button, the phone, the
// "Registrar ligação" button and the note written when the patient was added. The menu moves the card to each
// other stage of the board, or resolves it.
class PatientFunnelCardPainter : public BoardCardPainter
{
public:
    void setStages(JsonList stages) { m_stages = std::move(stages); }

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
    struct Layout
    {
        int height = 0;
        QRect title;
        QRect menu;
        QRect phone;
        QRect call;
        QRect notes;
    };
    Layout layoutOf(const QJsonObject& card, int width, const QFont& font) const;

    JsonList m_stages;
};

} // namespace oravela
