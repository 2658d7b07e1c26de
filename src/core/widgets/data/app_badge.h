#pragma once

#include "core/theme/badge_tone.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

namespace oravela {

// A pill with an optional icon and a one-line label in the tone's colours, as wide as its content; the
// label ends in an ellipsis when the pill is given less room.
class AppBadge : public QWidget
{
    Q_OBJECT

public:
    AppBadge(QString label, BadgeTone tone, QIcon icon = {}, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    void setLabel(const QString& label);
    BadgeTone tone() const { return m_tone; }
    void setTone(BadgeTone tone);
    // The colour the badge stands on, when a tone's own fill could be it (badgeColorsOn).
    void setSurface(const QColor& surface);
    BadgeColors colors() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    BadgeTone m_tone;
    QIcon m_icon;
    QColor m_surface;
};

} // namespace oravela
