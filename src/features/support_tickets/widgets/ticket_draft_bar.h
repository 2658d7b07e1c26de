#pragma once

#include <QFrame>

class QPushButton;

namespace oravela {

class ElidedLabel;

// The minimised ticket's dark bar: "Chamado em rascunho" with the number of captures (cut short when the
// bar is narrow), "Anexar esta tela" and "Voltar ao chamado". The overlay shows it over the window and over
// the dialog on top, which blocks the window.
class TicketDraftBar : public QFrame
{
    Q_OBJECT

public:
    explicit TicketDraftBar(QWidget* parent = nullptr);

    void setShotCount(qsizetype shots);
    ElidedLabel* text() const { return m_text; }
    QPushButton* attachButton() const { return m_attach; }
    QPushButton* backButton() const { return m_back; }

Q_SIGNALS:
    void attachRequested();
    void backRequested();

private:
    ElidedLabel* m_text;
    QPushButton* m_attach;
    QPushButton* m_back;
};

} // namespace oravela
