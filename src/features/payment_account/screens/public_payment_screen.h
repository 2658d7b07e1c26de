#pragma once

#include "core/api/retried_write.h"
#include "features/payment_account/models/public_payment_state.h"

#include <QWidget>

#include <memory>

class QFrame;
class QVBoxLayout;

namespace oravela {

class ClockTimer;

// The page a patient opens from a charge's payment link, without signing in: the clinic, the charge and
// its amount; the choice of how to pay while the charge allows it; then what paying needs (the Pix QR code
// and code, the boleto's line and document, the card payment page), read again every 6 s until the charge
// is paid.
class PublicPaymentScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PublicPaymentScreen(QString token, QWidget* parent = nullptr);
    ~PublicPaymentScreen() override;

    const PublicPaymentState& state() const { return m_state; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load(bool silent);
    void pay(const QString& method);
    void pollTick();
    void render();
    QWidget* buildMessage(const QString& icon, const QString& text, bool retry);
    QWidget* buildCharge();
    void addPicker(QWidget* card, QVBoxLayout* column);
    QWidget* methodButton(const PublicPaymentMethod& method, QWidget* parent);
    void addPixState(QWidget* card, QVBoxLayout* column);
    void addBoletoState(QWidget* card, QVBoxLayout* column);
    void addCardState(QWidget* card, QVBoxLayout* column);
    void copy(const QString& text, const QString& done);

    QString m_token;
    PublicPaymentState m_state;
    // The method asked for: asked again after a lost answer, it is the same request.
    RetriedWrite<QString> m_pays;
    std::unique_ptr<ClockTimer> m_poll;
    QVBoxLayout* m_column;
    QFrame* m_card;
    QWidget* m_content = nullptr;
    // Below 400 wide the boleto's two buttons take less inner room.
    bool m_narrow = false;
};

} // namespace oravela
