#pragma once

#include <QFrame>

#include <optional>

class QLabel;
class QPushButton;

namespace oravela {

// "Disponível agora": the balance and the money actions under it ("Receber Pix" always; "Sacar" and "Pagar
// Pix" only when money may move). From 560 px on they are buttons in a row that wraps; narrower, one row of
// the compact "Receber Pix" and two links (the width inside the card's padding decides).
class ReceiptsBalanceCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr int wideWidth = 560;

    explicit ReceiptsBalanceCard(QWidget* parent = nullptr);

    void setBalance(const QString& balance, bool canMoveMoney);
    QString balanceText() const;
    bool isWide() const { return m_wide; }

Q_SIGNALS:
    void receivePixRequested();
    void withdrawRequested();
    void payPixRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    QPushButton* moneyLink(const QString& label, QWidget* parent);
    QPushButton* receivePixButton(QWidget* parent);

    QLabel* m_balance;
    QWidget* m_wideActions;
    QWidget* m_narrowActions;
    QList<QPushButton*> m_moving;
    bool m_canMoveMoney = false;
    bool m_wide = true;
};

} // namespace oravela
