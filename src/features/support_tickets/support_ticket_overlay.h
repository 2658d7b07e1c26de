#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class SupportTicketDraftController;
class TicketOverDialogChip;

// The minimised ticket's bar at the window's bottom-left corner: "Chamado em rascunho" with the number of
// captures, "Anexar esta tela" (photographs the screen now shown into the draft) and "Voltar ao chamado"
// (reopens the composer). It takes no room while no draft waits. The application mounts it above the
// capture boundary, so it never appears in a capture. While no draft exists, the dialog on top offers
// "Abrir chamado" (TicketOverDialogChip).
class SupportTicketOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit SupportTicketOverlay(QWidget* parent = nullptr);

    // The draft bar and its parts, null until a draft first waits.
    QWidget* bar() const { return m_bar; }
    QLabel* barText() const { return m_text; }
    QPushButton* attachButton() const { return m_attach; }
    QPushButton* backButton() const { return m_back; }
    // "Abrir chamado" in the dialog on top, or null.
    QPushButton* overDialogChip() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void render();
    void place();
    QWidget* rootContext();

    SupportTicketDraftController& m_draft;
    QWidget* m_bar = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_attach = nullptr;
    QPushButton* m_back = nullptr;
    TicketOverDialogChip* m_overDialog;
};

} // namespace oravela
