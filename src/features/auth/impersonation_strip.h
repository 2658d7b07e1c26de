#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

class AuthNotifier;

// The full-width band under the top bar that shows a support session on narrow windows, with "Encerrar".
// Takes no space outside a support session.
class ImpersonationStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int preferredHeight = 44;

    explicit ImpersonationStrip(QWidget* parent = nullptr);
    ~ImpersonationStrip() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void endSession();

    AuthNotifier& m_auth;
    QPushButton* m_end;
    bool m_ending = false;
};

} // namespace oravela
