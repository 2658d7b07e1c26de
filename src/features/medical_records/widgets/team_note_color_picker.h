#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QToolButton;

namespace oravela {

// The five note colours as round swatches. A tap chooses a colour; a second tap on the chosen one clears it.
class TeamNoteColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit TeamNoteColorPicker(QWidget* parent = nullptr);

    const std::optional<QString>& color() const { return m_color; }
    void setColor(std::optional<QString> color);
    QToolButton* swatch(const QString& key) const;

signals:
    void colorChanged();

private:
    void redraw();

    std::optional<QString> m_color;
    std::vector<QToolButton*> m_swatches;
};

} // namespace oravela
