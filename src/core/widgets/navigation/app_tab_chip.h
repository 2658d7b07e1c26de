#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QAbstractButton>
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
    AppTabChip(const QString& label, bool selected, std::optional<AppIconKind> icon, QWidget* parent = nullptr);
    ~AppTabChip() override;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // An icon of the registry by name, drawn when the chip has no kit icon.
    void setIconName(const QString& name);
    // A count badge after the label (a filter's matches); none without one.
    void setCount(std::optional<int> count);
    std::optional<int> count() const { return m_count; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The label shaped once for every paint (nullptr for a text one line cannot show).
    const QTextLayout* laidOutLabel();
    QString countText() const;
    QSize countSize() const;

    bool m_selected;
    std::optional<AppIconKind> m_icon;
    QString m_iconName;
    std::optional<int> m_count;
    bool m_hovered = false;
    std::unique_ptr<QTextLayout> m_label;
    QString m_laidText;
    QFont m_laidFont;
};

} // namespace oravela
