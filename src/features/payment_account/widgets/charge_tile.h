#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

// One charge of the entry under "Cobranças geradas": its type, amount and status, the copy and open
// actions, the capture of a reserved amount, the guarantee line and the history of its collection.
class ChargeTile : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        // The guarantee looked up for this charge, when it was.
        std::optional<QJsonObject> escrow;
        // Some capture (or release) runs, and whether it is this charge's.
        bool captureBusy = false;
        bool capturingThis = false;
        bool releaseBusy = false;
        bool releasingThis = false;
        std::function<void(const QString& text, const QString& done)> onCopy;
        std::function<void(const QString& address)> onOpen;
        std::function<void()> onViewGuarantee;
        std::function<void()> onReleaseGuarantee;
        std::function<void()> onCapture;
        std::function<void()> onDetails;
    };

    ChargeTile(const QJsonObject& charge, Inputs inputs, QWidget* parent = nullptr);

private:
    void addFirstRow(const QJsonObject& charge);
    void addIconAction(QLayout* row, const QString& icon, const QString& tooltip, std::function<void()> run);
    void addReservationRow(const QJsonObject& charge);
    void addGuaranteeRow(const QJsonObject& escrow);
    void addHistory(const QJsonObject& charge);
    QWidget* historyLine(const QJsonObject& log);

    Inputs m_inputs;
    QVBoxLayout* m_column;
};

} // namespace oravela
