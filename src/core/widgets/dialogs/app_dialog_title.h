#pragma once

#include "core/widgets/foundation/app_icons.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oravela {

class AppIconButton;

// The title row of the kit's dialogs: an optional 22 px icon, the title, and a close button ("Fechar")
// that runs the given close action or else asks the dialog to leave (which an unsaved-changes guard may
// refuse).
class AppDialogTitle : public QWidget
{
    Q_OBJECT

public:
    struct Icon
    {
        AppIconKind kind;
        QColor color;
    };

    explicit AppDialogTitle(const QString& title, QWidget* parent = nullptr);
    // A ready title widget instead of a text (ownership taken).
    explicit AppDialogTitle(QWidget* titleWidget, QWidget* parent = nullptr);

    void setIcon(const std::optional<Icon>& icon);
    // An icon of the registry by name (22 px); an empty name shows none.
    void setNamedIcon(const QString& name, const QColor& color);
    void setShowCloseButton(bool show);
    void setCloseAction(std::function<void()> action);

    QString text() const;
    // A new title text (a count that changes, a form that moves from creating to editing).
    void setText(const QString& text);
    AppIconButton* closeButton() const { return m_close; }

private:
    void build(QWidget* titleWidget);
    void close();

    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    AppIconButton* m_close = nullptr;
    std::function<void()> m_closeAction;
};

// An AppDialogTitle with an icon and a close button.
AppDialogTitle* dialogTitleWithIcon(
    AppIconKind icon, const QString& title, const QColor& color = {}, QWidget* parent = nullptr);

} // namespace oravela
