#pragma once

#include <QWidget>

#include <memory>

class QPushButton;

namespace oravela {

class ElidedLabel;
class FloatingSurfaceWatch;
class SupportTicketDraftController;
class TicketDraftBar;
class TicketOverDialogLayer;

// The minimised ticket's bar at the window's bottom-left corner (moved aside, off the page's controls, by the
// kit's floating rule): "Chamado em rascunho" with the number of captures, "Anexar esta tela" (photographs the
// screen now shown into the draft) and "Voltar ao chamado" (reopens the composer). It takes no room while no
// draft waits. The application mounts it above the capture boundary, so it never appears in a capture. The
// dialog on top, which blocks the window, gets its own: "Abrir chamado" while no draft exists, the bar while
// one is minimised (TicketOverDialogLayer).
class SupportTicketOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit SupportTicketOverlay(QWidget* parent = nullptr);
    ~SupportTicketOverlay() override;

    // The draft bar over the window and its parts, null until a draft first waits.
    QWidget* bar() const;
    ElidedLabel* barText() const;
    QPushButton* attachButton() const;
    QPushButton* backButton() const;
    // "Abrir chamado" in the dialog on top, or null.
    QPushButton* overDialogChip() const;
    // The bar in the dialog on top, or null.
    TicketDraftBar* overDialogBar() const;
    TicketOverDialogLayer* overDialog() const { return m_overDialog; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void render();
    void place();
    void attach();
    void back();
    QWidget* rootContext();

    SupportTicketDraftController& m_draft;
    TicketDraftBar* m_bar = nullptr;
    std::unique_ptr<FloatingSurfaceWatch> m_watch;
    TicketOverDialogLayer* m_overDialog;
    bool m_capturing = false;
};

} // namespace oravela
