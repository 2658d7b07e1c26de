#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace oravela {

class ElidedLabel;

// The recurrence of a plan item as a coloured pill ("Semanal", "Mensal", …). Takes no space without a key.
class FrequencyBadge : public QWidget
{
    Q_OBJECT

public:
    // `serviceLabel`, when given, wins over the built-in label.
    FrequencyBadge(
        const std::optional<QString>& frequency, const std::optional<QString>& serviceLabel, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QColor color() const { return m_color; }

    // The built-in label and colour of a key; an unknown key gives itself in the muted ink.
    static QString labelFor(const QString& frequency);
    static QColor colorFor(const QString& frequency);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QColor m_color;
};

} // namespace oravela
