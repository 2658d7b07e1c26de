#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QPushButton;

namespace oravela {

class SupportTicketDraftController;

// "Abrir chamado" at the bottom-left corner of the dialog on top while no draft exists (not on compact
// windows). Dialogs are windows of their own that block the main window, so the chip lives inside the
// dialog; it goes the moment a draft starts, before the capture is taken.
class TicketOverDialogChip : public QObject
{
    Q_OBJECT

public:
    // `root` is the program's window the ticket is opened on.
    TicketOverDialogChip(QWidget* root, SupportTicketDraftController& draft);
    ~TicketOverDialogChip() override;

    // The chip now shown, or null.
    QPushButton* chip() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRender();
    void render();
    void place();

    QWidget* m_root;
    SupportTicketDraftController& m_draft;
    QPointer<QDialog> m_host;
    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_chip;
    bool m_scheduled = false;
};

} // namespace oravela
