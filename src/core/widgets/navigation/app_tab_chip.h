#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <memory>
#include <optional>

class QTextLayout;

namespace oravela {

// A tab drawn as a chip (module sub-navigation): outlined when not selected, tinted when selected, with
// its own icon in front when it has one. It keeps the width of its label either way, so choosing a chip
// moves neither its label nor its neighbours.
class AppTabChip : public QAbstractButton
{
    Q_OBJECT

public:
    // How much room the chip takes: "compact" pads its label less; "stacked" shows the label over its caption
    // in smaller type, for rows that would not fit on one line otherwise.
    enum class Density { regular, compact, stacked };

    AppTabChip(const QString& label, bool selected, std::optional<AppIconKind> icon, QWidget* parent = nullptr);
    ~AppTabChip() override;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // An icon of the registry by name, drawn when the chip has no kit icon.
    void setIconName(const QString& name);
    // The icon's own colour while selected (a gold warning mark); the label's colour when invalid.
    void setSelectedIconColor(const QColor& color);
    void setDensity(Density density);
    Density density() const { return m_density; }
    // The second line of a stacked chip (a count under its label); none when empty.
    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    // A check mark before the label while the chip is selected (not on a stacked chip).
    void setShowsCheck(bool shows);
    // A count badge after the label (a filter's matches); none without one.
    void setCount(std::optional<int> count);
    std::optional<int> count() const { return m_count; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The label shaped once for every paint (nullptr for a text one line cannot show).
    const QTextLayout* laidOutLabel();
    void paintStacked(QPainter& painter, const QColor& foreground);
    QString countText() const;
    QSize countSize() const;
    int padding() const;
    bool drawsCheck() const;

    bool m_selected;
    Density m_density = Density::regular;
    QString m_caption;
    bool m_showsCheck = false;
    std::optional<int> m_count;
    std::optional<AppIconKind> m_icon;
    QString m_iconName;
    QColor m_selectedIconColor;
    bool m_hovered = false;
    std::unique_ptr<QTextLayout> m_label;
    QString m_laidText;
    QFont m_laidFont;
};

} // namespace oravela
