#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

class AuthNotifier;

// The support-session pill of the top bar: "Suporte", "Chamado" (when there is room) and "Encerrar",
// which ends the support session and brings back the staff member's own. Takes no space outside a
// support session or on windows narrower than 600 (the strip shows there).
class ImpersonationChip : public QWidget
{
    Q_OBJECT

public:
    explicit ImpersonationChip(QWidget* parent = nullptr);
    ~ImpersonationChip() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void endSession();
    void openTicket();

    AuthNotifier& m_auth;
    QPushButton* m_ticket;
    QPushButton* m_end;
    QWidget* m_watchedWindow = nullptr;
    bool m_ending = false;
};

} // namespace oravela
