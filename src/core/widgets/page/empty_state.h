#pragma once

#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/page/page_state_icon.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

// Shown instead of an empty list, so the page says why it is empty and, when it can, what to do next.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyState(const QString& title, const QString& message = {},
        PageStateIconKind icon = PageStateIconKind::inbox, QWidget* parent = nullptr);

    // Shown under the message (ownership taken).
    void setAction(QWidget* action);
    // One of the kit's line icons instead of the placeholder icon.
    void setIcon(AppIconKind icon);
    // An icon of the registry by name instead.
    void setIconName(const QString& name);
    // Smaller notices inside a tab draw their icon at `pixels` instead of the page's size.
    void setIconSize(int pixels);
    int iconSize() const { return m_iconSize; }

    QString title() const;
    QString message() const;
    QString iconName() const { return m_iconName; }
    QWidget* action() const { return m_action; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintIcon();

    PageStateIconKind m_iconKind;
    std::optional<AppIconKind> m_kitIcon;
    QString m_iconName;
    int m_iconSize;
    QVBoxLayout* m_column;
    QLabel* m_icon;
    QLabel* m_title;
    QWidget* m_messageGap;
    QLabel* m_message;
    QWidget* m_actionGap;
    QVBoxLayout* m_actionSlot;
    QPointer<QWidget> m_action;
};

} // namespace oravela
