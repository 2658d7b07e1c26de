#pragma once

#include <QFrame>
#include <QJsonObject>

#include <functional>

namespace oravela {

// The banner over an item (or kit) with an open deletion request: who asked, for what and why, and either
// the decision buttons ("Negar", "Aprovar exclusão") for a user who may decide, or the sentence saying
// that what the request names stays frozen until someone decides.
class StockPendingDeletionBanner : public QFrame
{
    Q_OBJECT

public:
    // Runs the decision: true approves the deletion, false denies it. The buttons stay disabled from the
    // click on; `failed` gives them back when the service refused (a success builds the banner again).
    using Decide = std::function<void(bool approve, std::function<void()> failed)>;

    StockPendingDeletionBanner(const QJsonObject& request, bool canDecide, Decide onDecide, QWidget* parent = nullptr);

    // The request in one sentence (also the items table's tooltip).
    static QString describe(const QJsonObject& request);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
