#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QDialog;
class QPushButton;

namespace oravela {

class FloatingSurfaceWatch;
class SupportTicketDraftController;
class TicketDraftBar;

// What the support overlay shows inside the dialog on top (dialogs are windows of their own that block the
// main window, so nothing on the window could be clicked): "Abrir chamado" while no draft exists, the draft
// bar while one is minimised; nothing on compact windows, while the composer is open or while a capture is
// taken. It sits at the dialog's bottom-left corner; when a control of the dialog lies there, the dialog
// keeps a strip of its own at its bottom for it until it goes, so the dialog's controls stay uncovered.
class TicketOverDialogLayer : public QObject
{
    Q_OBJECT

public:
    static constexpr int gap = 12;

    // `root` is the program's window the ticket is opened on.
    TicketOverDialogLayer(QWidget* root, SupportTicketDraftController& draft);
    ~TicketOverDialogLayer() override;

    // The chip or bar now shown, or null.
    QPushButton* chip() const;
    TicketDraftBar* bar() const;
    // Whether the dialog on top keeps the strip at its bottom.
    bool reservesRoom() const { return m_saved.has_value(); }
    // Nothing shows while a capture is taken and marked.
    void setCapturing(bool capturing);

Q_SIGNALS:
    void attachRequested();
    void backRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { none, chip, bar };

    Kind wanted(const QDialog* top) const;
    void scheduleRender();
    void render();
    void take();
    QWidget* build(Kind kind);
    void place();
    void watchWindow();

    QWidget* m_root;
    SupportTicketDraftController& m_draft;
    QPointer<QDialog> m_host;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_shown;
    Kind m_kind = Kind::none;
    std::unique_ptr<FloatingSurfaceWatch> m_watch;
    // The host's own margins while it keeps the strip.
    std::optional<QMargins> m_saved;
    bool m_capturing = false;
    bool m_scheduled = false;
};

} // namespace oravela
