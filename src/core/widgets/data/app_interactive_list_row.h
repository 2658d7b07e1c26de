#pragma once

#include "core/widgets/foundation/pressable_widget.h"

#include <QMargins>

class QHBoxLayout;
class QVariantAnimation;
class QVBoxLayout;

namespace oravela {

// A list row that lights up under the mouse: leading widget, title and subtitle, trailing widget. Only a
// clickable row shows the hand cursor and the hover fill (180 ms) and takes the keyboard focus; a click, or
// Enter or Space while it has the focus, gives clicked().
class AppInteractiveListRow : public PressableWidget
{
    Q_OBJECT

public:
    AppInteractiveListRow(QWidget* title, QWidget* trailing, QWidget* parent = nullptr);

    void setLeading(QWidget* leading);
    void setSubtitle(QWidget* subtitle);
    void setPadding(const QMargins& padding);
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool takesPresses() const override { return m_clickable; }
    void hoverChanged() override;

private:
    QHBoxLayout* m_row;
    QVBoxLayout* m_text;
    QWidget* m_leading = nullptr;
    bool m_clickable = false;
    double m_fill = 0;
    QVariantAnimation* m_animation;
};

} // namespace oravela
