#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace oravela {

// An appointment's status as a coloured pill; changeable ones open the status menu when clicked.
class AgendaStatusChip final : public QWidget
{
    Q_OBJECT

public:
    AgendaStatusChip(const std::optional<QString>& status, QWidget* parent);

    void setCompact(bool compact);
    void setShowArrow(bool showArrow);
    // A display-only chip opens nothing.
    void setChangeable(bool changeable);
    QString text() const;
    bool showsArrow() const;

    QSize sizeHint() const override;

signals:
    void statusChanged(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A changeable chip takes the focus: Space or Enter opens its menu.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openMenu();

    std::optional<QString> m_status;
    bool m_compact = false;
    bool m_showArrow = false;
    bool m_changeable = false;
};

// The width a pill needs to show all of `label` in `font`'s family and size.
int agendaStatusPillWidth(const QFont& font, const QString& label, bool arrow);
// Paints the pill of `status` in `rect` (text centred, semi-bold); shared by the chip and painted rows.
void paintAgendaStatusPill(QPainter& painter, const QRectF& rect, const QString& label, QColor color, bool arrow);
// The pill's text colour: the status colour, lightened on a dark surface until it reads (7:1 against the
// surface under the pill's tint, so a tinted row keeps it readable).
QColor agendaStatusPillText(const QColor& color, const QColor& surface);

} // namespace oravela
