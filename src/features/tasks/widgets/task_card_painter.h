#pragma once

#include "core/widgets/board/board_card_painter.h"
#include "features/tasks/models/task_due_status.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class TaskCardMetrics;

// Facts of the column a card is shown in.
struct TaskCardPlace
{
    bool inDoneColumn = false;
    bool canMoveLeft = false;
    bool canMoveRight = false;
    bool operator==(const TaskCardPlace&) const = default;
};

// The parts of a task card a click can hit (the card itself is the empty part).
namespace taskCardPart {
inline const QString moveLeft = QStringLiteral("move_left");
inline const QString moveRight = QStringLiteral("move_right");
inline const QString forward = QStringLiteral("forward");
inline const QString edit = QStringLiteral("edit");
inline const QString remove = QStringLiteral("remove");
inline const QString patient = QStringLiteral("patient");
inline const QString whatsApp = QStringLiteral("whatsapp");
inline const QString origin = QStringLiteral("origin");
} // namespace taskCardPart

// The card colour of a priority: the alert red for "high", the green for "low", the gold accent for any
// other value; 16 % opaque.
QColor taskPriorityColor(const std::optional<QString>& priority);

// Paints the card of a task on the board: coloured by priority (grey once finished), bordered by its
// deadline (red overdue, today or tomorrow; gold in two or three days), with the title and the deadline
// label, two lines of description, the patient with the WhatsApp button, who forwarded it, and a footer
// of moves, priority badge, assignee, checklist and comment counters and the actions.
class TaskCardPainter : public BoardCardPainter
{
public:
    TaskCardPainter();
    ~TaskCardPainter() override;

    // Whether the patient line offers the WhatsApp button (the user may use the module).
    void setShowWhatsApp(bool show);
    // The owner of the member pipe shown (none on a thematic pipe): that member's own tasks show no avatar.
    void setPipeOwnerId(std::optional<QString> ownerId);
    // Today on the clinic's calendar (the deadline labels count from it).
    void setToday(QDate today);
    // Where each card is shown, by task id; a card not listed has no column facts. Kept beside the cards
    // rather than written into each one: a copy of every card of a board costs more than its whole paint.
    void setPlaces(QHash<QString, TaskCardPlace> placesById);
    TaskCardPlace placeOf(const QJsonObject& card) const;

    int cardHeight(const QJsonObject& card, int width, const QFont& font) const override;
    void paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card, const BoardCardPaintState& state,
        const QFont& font) const override;
    QString partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const override;
    QString toolTipOf(const QJsonObject& card, const QString& part) const override;
    QList<BoardCardMenuEntry> menuEntries(const QJsonObject& card) const override;

    // Whether the card's footer takes two lines at this width.
    bool footerWraps(const QJsonObject& card, int width, const QFont& font) const;
    // The deadline the card shows, finished or not: a board holds many cards due on the same few days, each
    // date read and labelled once per day.
    std::optional<TaskDueStatus> dueStatusOf(const QJsonObject& card, bool done) const;

private:
    struct Facts;
    // A card's facts as last measured, kept while the card is the same object: a column is measured again
    // at each width it takes (the scroll bar showing is one), and only the layout depends on the width.
    struct MeasuredFacts
    {
        QJsonObject card;
        std::shared_ptr<const Facts> facts;
    };
    std::shared_ptr<const Facts> measuredFactsOf(const QJsonObject& card) const;
    struct Layout;
    Facts factsOf(const QJsonObject& card) const;
    Layout layoutOf(const Facts& facts, int width, TaskCardMetrics& metrics) const;
    int heightOf(const Facts& facts, int width, TaskCardMetrics& metrics) const;
    // The room the footer's parts want on one line; more than the card's inner width wraps it.
    static int footerEstimate(const Facts& facts);
    // The fonts and text widths of cards in this base font (kept while the font stays).
    TaskCardMetrics& metricsFor(const QFont& font) const;

    mutable std::unique_ptr<TaskCardMetrics> m_metrics;
    mutable QFont m_metricsFont;
    // Labels by due date as stored, done ones apart, for the day in m_dueDay.
    mutable QHash<QString, std::optional<TaskDueStatus>> m_dues;
    mutable QHash<QString, std::optional<TaskDueStatus>> m_doneDues;
    mutable QDate m_dueDay;
    mutable QHash<QString, MeasuredFacts> m_measured;
    // The few icons the cards show, as drawn: the registry builds a key text for each one asked.
    struct IconKey
    {
        QString name;
        QRgb color = 0;
        int size = 0;
        qreal ratio = 1;
        bool operator==(const IconKey&) const = default;
        friend size_t qHash(const IconKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.name, key.color, key.size, key.ratio);
        }
    };
    void paintIcon(QPainter& painter, const QRect& rect, const QString& icon, const QColor& color, int size) const;
    mutable QHash<IconKey, QPixmap> m_icons;
    // A card's shape on the column's surface (its rounded fill and deadline border), by what it looks like:
    // cards of a board share a few sizes and colours, and two antialiased shapes cost more than a copy.
    struct ShapeKey
    {
        QSize size;
        QRgb surface = 0;
        QRgb fill = 0;
        std::optional<QRgb> accent;
        qreal ratio = 1;
        bool operator==(const ShapeKey&) const = default;
        friend size_t qHash(const ShapeKey& key, size_t seed = 0)
        {
            return qHashMulti(
                seed, key.size, key.surface, key.fill, key.accent.value_or(0), key.accent.has_value(), key.ratio);
        }
    };
    void paintShape(QPainter& painter, const QRectF& shape, const QColor& fill, const std::optional<QColor>& accent,
        bool focused) const;
    const QPixmap& shapeOnSurface(const ShapeKey& key, const QColor& fill, const std::optional<QColor>& accent) const;
    mutable QHash<ShapeKey, QPixmap> m_shapes;
    // What a badge or an avatar's initials show on a card's fill.
    struct StampLook
    {
        QString text;
        QRgb fill = 0;
        QRgb back = 0;
        QRgb ink = 0;
        bool avatar = false;
        bool operator==(const StampLook&) const = default;
    };
    struct StampKey
    {
        StampLook look;
        QSize size;
        QFont font;
        qreal ratio = 1;
        bool operator==(const StampKey&) const = default;
        friend size_t qHash(const StampKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.look.text, key.look.fill, key.look.back, key.size);
        }
    };
    // Paints what `paint` draws into `rect` from a copy kept by its look, drawn on the card's fill once; only on
    // an image of the card at rest, whose fill lies under the whole rectangle.
    void paintStamp(QPainter& painter, const QRect& rect, StampLook look,
        const std::function<void(QPainter&, const QRect&)>& paint) const;
    mutable QHash<StampKey, QPixmap> m_stamps;
    bool m_showWhatsApp = false;
    std::optional<QString> m_pipeOwnerId;
    QDate m_today;
    QHash<QString, TaskCardPlace> m_places;
};

} // namespace oravela
