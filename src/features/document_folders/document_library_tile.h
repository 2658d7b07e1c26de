#pragma once

#include "core/widgets/foundation/pressable_widget.h"
#include "features/document_folders/document_drag.h"

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace oravela {

class ElidedLabel;

// One line of a template library: an icon, a title cut with "…" (and a subtitle under it), the caller's
// buttons at the end. Clicking the line gives clicked(); a selected line is tinted. A line that takes drops
// is outlined while something it accepts hovers over it.
class DocumentLibraryTile : public PressableWidget
{
    Q_OBJECT

public:
    DocumentLibraryTile(const QString& iconName, const QColor& iconColor, const QString& title, QWidget* parent);

    void setSubtitle(const QString& subtitle);
    // A small icon right after the title (the lock of a restricted folder).
    void addTitleMark(const QString& iconName);
    // A control in place of the icon (the checkbox of a selection).
    void setLeading(QWidget* widget);
    void addTrailing(QWidget* widget);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setClickable(bool clickable);
    // Drops of what `accepts` takes are handed to `drop`.
    void acceptDrops(std::function<bool(const DocumentDragItem&)> accepts, std::function<void(DocumentDragItem)> drop);
    bool isDropHighlighted() const { return m_dropHighlight; }

    ElidedLabel* titleLabel() const { return m_title; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool takesPresses() const override { return m_clickable; }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropHighlight(bool on);

    QHBoxLayout* m_row;
    QLabel* m_icon = nullptr;
    QVBoxLayout* m_text;
    QHBoxLayout* m_titleRow;
    ElidedLabel* m_title;
    QLabel* m_subtitle = nullptr;
    bool m_selected = false;
    bool m_clickable = true;
    bool m_dropHighlight = false;
    std::function<bool(const DocumentDragItem&)> m_accepts;
    std::function<void(DocumentDragItem)> m_drop;
};

} // namespace oravela
