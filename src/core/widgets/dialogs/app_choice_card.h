#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

class QPainter;

namespace oravela {

// One large card of a choice dialog: an icon on a tinted square, a bold title and a muted description,
// centred, in a box with a 2 px border.
class AppChoiceCard : public QAbstractButton
{
    Q_OBJECT

public:
    AppChoiceCard(AppIconKind icon, const QString& title, const QString& description, QWidget* parent = nullptr);

    QString description() const { return m_description; }
    // A row instead of a card: the icon on the left, the title and description left-aligned beside it.
    void setRowForm(bool row);
    bool isRowForm() const { return m_row; }
    AppIconKind icon() const { return m_icon; }
    // The icon and title in `tone` rather than the accent and ink.
    void setTone(const QColor& tone);
    std::optional<QColor> tone() const { return m_tone; }
    // A choice that cannot be taken now yet still answers a press (to say why): a muted icon and the
    // description in the danger colour.
    void setUnavailable(bool unavailable);
    bool isUnavailable() const { return m_unavailable; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintRow(QPainter& painter, const QColor& primary) const;
    QColor iconColor() const;
    QColor descriptionColor() const;
    QFont titleFont() const;
    QFont descriptionFont() const;

    AppIconKind m_icon;
    QString m_description;
    bool m_hovered = false;
    std::optional<QColor> m_tone;
    bool m_row = false;
    bool m_unavailable = false;
};

} // namespace oravela
