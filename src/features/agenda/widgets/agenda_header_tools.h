#pragma once

#include <QWidget>

class QToolButton;

namespace oravela {

// The agenda header's icon strip: report, export, TV call panel, arrival kiosk and settings. It only
// reports the presses; the page decides what each opens.
class AgendaHeaderTools final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaHeaderTools(QWidget* parent = nullptr);

    // By the keys the buttons carry as object names ("agenda-export", …).
    QToolButton* button(const QString& key) const;

protected:
    void changeEvent(QEvent* event) override;

Q_SIGNALS:
    void reportRequested();
    void exportRequested();
    void callPanelRequested();
    void kioskRequested();
    void settingsRequested();

private:
    QToolButton* addTool(const QString& key, const QString& icon, const QString& tooltip);
};

} // namespace oravela
