#pragma once

#include <QWidget>

#include <optional>

class QToolButton;

namespace oravela {

// The agenda header's icon strip of wide windows: the status menu, report, export, TV call panel and arrival kiosk.
// It only reports the presses and the status chosen; the page decides what each does.
class AgendaHeaderTools final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaHeaderTools(QWidget* parent = nullptr);

    // By the keys the buttons carry as object names ("agenda-export", …).
    QToolButton* button(const QString& key) const;
    // The status the agenda is filtered by: the menu's icon takes the primary colour and a dot, and its
    // tooltip names the status.
    void setStatusFilter(const std::optional<QString>& status);

protected:
    void changeEvent(QEvent* event) override;

Q_SIGNALS:
    // A status of the menu chosen; none for "Todos status".
    void statusChosen(const std::optional<QString>& status);
    void reportRequested();
    void exportRequested();
    void callPanelRequested();
    void kioskRequested();

private:
    QToolButton* addTool(const QString& key, const QString& icon, const QString& tooltip);
    void openStatusMenu();
    void paintStatusIcon();

    std::optional<QString> m_status;
};

} // namespace oravela
