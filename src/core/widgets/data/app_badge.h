#pragma once

#include "core/theme/badge_tone.h"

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    BadgeTone m_tone;
    QIcon m_icon;
};

} // namespace oravela
